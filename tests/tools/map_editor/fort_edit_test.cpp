// The fort property editor and fort, object and player start placement:
// the twelfth fort, a fort with routes, docks and rewards through the map
// file, the exit point's correction, the route clicks and limit, the dock
// and HP buttons, names; objects placed, copied and refused; player starts
// placed twice, freed by range and their markers on and off the screen.

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <vector>

#include "battle/forts/battle_object.h"
#include "battle/forts/fort.h"
#include "battle/terrain/map_file.h"
#include "platform/draw3d.h"
#include "tests/tools/map_editor/map_props_support.h"
#include "tools/map_editor/edit_names.h"
#include "tools/map_editor/fort_edit.h"
#include "tools/map_editor/map_edit_place.h"
#include "tools/map_editor/map_edit_players.h"
#include "tools/map_editor/object_edit.h"
#include "tools/map_editor/prop_edit_frame.h"

namespace {

enum : int { kName = 0, kId = 1, kModel = 2, kSide = 3, kDir = 4, kHp = 5, kDocks = 6 };
enum : int { kSupply = 7, kFunds = 8, kSoldiers = 9, kMedals = 10, kRoute = 11, kReset = 12 };
enum : int { kReinforcements = 13, kReinforceType = 14, kLevel = 15, kSpeed = 16 };

// Each test starts from MapPropsTest's setup with the FORT_EDIT_BUTTONS property buttons built
// into b_, which FortEditButton and FortEditLabels then read and relabel.
class FortEditTest : public MapPropsTest {
 protected:
  void SetUp() override {
    MapPropsTest::SetUp();
    Buttons(b_, FORT_EDIT_BUTTONS);
  }
  // One whole click: the button (9 by default, 10 for the right one) and, with shift, action 14
  // are pressed for a single FortEditMouse call, then both are released, so no held state carries
  // into the next click.
  static void Click(FortEditState& st, bool shift, int button = 9) {
    Press(button);
    if (shift) Press(14);
    FortEditMouse(st);
    Release(button);
    Release(14);
  }
  EditBtn b_[FORT_EDIT_BUTTONS];
};

TEST_F(FortEditTest, TheTwelfthFortIsRefused) {
  // Fort i goes to cell (i, 0, 2), and its position is that cell's centre: for i = 3, x = 3.5 *
  // 200 = 700 and z = 2.5 * 200 = 500. New forts start on side 3 with hpMax 1000 and a model set.
  for (int i = 0; i < FORT_COUNT; i++) {
    FortRecord* f = MapEditFortPlace(i, 0, 2);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->index, i);
    EXPECT_FLOAT_EQ(f->pos.x, (i + 0.5f) * 200);
    EXPECT_FLOAT_EQ(f->pos.y, 100);
    EXPECT_FLOAT_EQ(f->pos.z, 500);
    EXPECT_EQ(f->side, 3);
    EXPECT_FLOAT_EQ(f->hpMax, 1000);
    EXPECT_NE(f->model, -1);
  }
  // A byte-for-byte copy of every row, so the refusal is shown to change no fort at all.
  std::vector<FortRecord> before(FortTable, FortTable + FORT_COUNT);
  EXPECT_EQ(MapEditFortPlace(20, 0, 20), nullptr);
  EXPECT_EQ(Messages("拠点をコレ以上設置できません"), 1);
  for (int i = 0; i < FORT_COUNT; i++)
    EXPECT_EQ(std::memcmp(&before[i], &FortTable[i], sizeof before[i]), 0) << i;
  // A freed row is the one the next fort takes.
  FortDelete(&FortTable[4]);
  FortRecord* again = MapEditFortPlace(30, 0, 30);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->index, 4);
}

TEST_F(FortEditTest, AFortWithRoutesDocksAndRewardsSurvivesTheMapFile) {
  FortRecord* target = MapEditFortPlace(30, 0, 30);
  FortRecord* f = MapEditFortPlace(5, 0, 5);
  ASSERT_TRUE(f && target);
  // The second field is the route the clicks edit (st.route).
  FortEditState st{f, 0};
  ToolFake.text = {{1, "北の 砦"}, {1, "north_fort"}};
  // The boxes take these answers in button order, the two text answers going to kName and kId:
  // model 1, dir 90, HP 2500, funds 5000, soldiers 12, medals 2, route 3, reinforcements 4, type
  // 17, level 2, speed 150. Speed 150 comes back as reinforceSpeed 1.5.
  ToolFake.number = {1, 90, 2500, 5000, 12, 2, 3, 4, 17, 2, 150};
  for (int i :
       std::initializer_list<int>{kName, kId, kModel, kDir, kHp, kFunds, kSoldiers, kMedals, kRoute,
                                  kReinforcements, kReinforceType, kLevel, kSpeed}) {
    FortEditButton(st, b_, i);
  }
  FortEditButton(st, b_, kSide);  // 3 -> 1
  FortEditButton(st, b_, kSide);  // -> 2
  // Two presses move the dock count shown from 1 to 3, which is stored as lastDock 2.
  for (int k = 0; k < 2; k++) FortEditButton(st, b_, kDocks);
  FortEditButton(st, b_, kSupply);
  ASSERT_EQ(st.route, 3);
  // Route 3: two nodes and the target; route 0: one node.
  PointGround(1300, 1500);
  Click(st, true);
  PointGround(2100, 2500);
  Click(st, true);
  PointFort(target->index);
  Click(st, true);
  st.route = 0;
  PointGround(900, 700);
  Click(st, true);
  f->dockExit = Vec3{1100, 100, 500};

  // The ASCII blank in the answer is stored as the full-width blank.
  EXPECT_STREQ(f->name, "北の　砦");
  EXPECT_EQ(f->modelNumber, 1);
  EXPECT_FLOAT_EQ(f->hp, 2500);
  EXPECT_FLOAT_EQ(f->hpMax, 2500);
  EXPECT_NEAR(f->reinforceSpeed, 1.5f, 1e-6);
  // A copy taken before the round trip; after the load, the same row index must hold the same
  // values.
  const FortRecord saved = *f;
  ASSERT_EQ(BlockSave("battle\\map\\test.blo"), 1);
  ASSERT_EQ(BlockLoad("battle\\map\\test.blo"), 1);
  const FortRecord& r = FortTable[saved.index];
  ASSERT_TRUE(r.inUse);
  EXPECT_STREQ(r.name, "北の　砦");
  EXPECT_STREQ(r.id, "north_fort");
  EXPECT_EQ(r.modelNumber, 1);
  EXPECT_EQ(r.side, 2);
  EXPECT_NEAR(r.dir, saved.dir, 1e-5);
  EXPECT_FLOAT_EQ(r.hpMax, 2500);
  EXPECT_FLOAT_EQ(r.hp, 2500);
  EXPECT_EQ(r.lastDock, 2);
  EXPECT_FLOAT_EQ(r.dockExit.x, 1100);
  EXPECT_EQ(r.supplyLevel, 1);
  EXPECT_EQ(r.captureFunds, 5000);
  EXPECT_EQ(r.captureSoldiers, 12);
  EXPECT_EQ(r.captureMedals, 2);
  EXPECT_EQ(r.reinforcements, 4);
  EXPECT_EQ(r.reinforceType, 17);
  EXPECT_EQ(r.reinforceLevel, 2);
  EXPECT_NEAR(r.reinforceSpeed, 1.5f, 1e-6);
  for (int route = 0; route < FORT_ROUTES; route++) {
    SCOPED_TRACE(route);
    EXPECT_EQ(r.routeLast[route], saved.routeLast[route]);
    EXPECT_EQ(r.routeFort[route], saved.routeFort[route]);
    for (int k = 0; k <= saved.routeLast[route]; k++) {
      EXPECT_FLOAT_EQ(r.routeNodes[route][k].x, saved.routeNodes[route][k].x);
      EXPECT_FLOAT_EQ(r.routeNodes[route][k].y, saved.routeNodes[route][k].y);
      EXPECT_FLOAT_EQ(r.routeNodes[route][k].z, saved.routeNodes[route][k].z);
    }
  }
  EXPECT_EQ(r.routeLast[3], 1);
  EXPECT_EQ(r.routeFort[3], target->index);
  EXPECT_FLOAT_EQ(r.routeNodes[3][1].x, 2100);
  EXPECT_FLOAT_EQ(r.routeNodes[3][1].y, 150);  // half a level over the cell's top
  EXPECT_EQ(r.routeLast[0], 0);
  EXPECT_EQ(r.routeFort[0], 0);  // never chosen: fort 0
}

TEST_F(FortEditTest, RouteClicksAndTheirLimits) {
  FortRecord* other = MapEditFortPlace(30, 0, 30);
  FortRecord* f = MapEditFortPlace(5, 0, 5);
  ASSERT_TRUE(f && other);
  FortEditState st{f, 2};
  // FORT_ROUTE_NODES clicks at x 100, 300, ... fill route 2, and routeLast ends at index 9.
  for (int k = 0; k < FORT_ROUTE_NODES; k++) {
    PointGround(200.0f * k + 100, 900);
    Click(st, true);
  }
  EXPECT_EQ(f->routeLast[2], 9);
  // The next node is refused with a message, and the last node stays at 200 * 9 + 100 = 1900.
  PointGround(3900, 3900);
  Click(st, true);
  EXPECT_EQ(Messages("これ以上ノードを設置できません"), 1);
  EXPECT_EQ(f->routeLast[2], 9);
  EXPECT_FLOAT_EQ(f->routeNodes[2][9].x, 1900);
  // The fort itself is no target; another one with Shift is; without Shift nothing.
  PointFort(f->index);
  Click(st, true);
  EXPECT_EQ(f->routeFort[2], 0);
  PointFort(other->index);
  Click(st, false);
  EXPECT_EQ(f->routeFort[2], 0);
  Click(st, true);
  EXPECT_EQ(f->routeFort[2], other->index);
  // Shift + right click removes from the end; an empty route stays empty.
  for (int k = 0; k < 12; k++) {
    // Shift with the right button drops the last node and FortEditMouse returns false. Twelve
    // presses are more than the ten nodes, so the extra ones meet an empty route, which stays at
    // -1.
    Press(10);
    Press(14);
    EXPECT_FALSE(FortEditMouse(st));
    Release(10);
    Release(14);
  }
  EXPECT_EQ(f->routeLast[2], -1);
  // A right click without Shift makes FortEditMouse return true instead.
  Press(10);
  EXPECT_TRUE(FortEditMouse(st));
  Release(10);
  // A plain click moves the fort onto the cell's top.
  PointGround(2500, 2300);
  Click(st, false);
  EXPECT_FLOAT_EQ(f->pos.x, 2500);
  EXPECT_FLOAT_EQ(f->pos.y, 100);
  EXPECT_FLOAT_EQ(f->pos.z, 2300);
  // Route 4 is filled by hand so that kReset can be seen clearing only st.route's count, target
  // and nodes.
  f->routeLast[4] = 3;
  f->routeFort[4] = 7;
  f->routeNodes[4][2] = Vec3{5, 6, 7};
  st.route = 4;
  FortEditButton(st, b_, kReset);
  EXPECT_EQ(f->routeLast[4], -1);
  EXPECT_EQ(f->routeFort[4], 0);
  EXPECT_FLOAT_EQ(f->routeNodes[4][2].x, 0);
}

TEST_F(FortEditTest, UWithAClickSetsTheExitEvenWithShift) {
  FortRecord* f = MapEditFortPlace(5, 0, 5);
  ASSERT_NE(f, nullptr);
  // The kit is restarted under a script that holds key 22 from frame 0, so the click below sees it
  // held.
  KitEnd();
  std::string error;
  ASSERT_TRUE(ScriptDriverStartText("0 key down 22\n", -1, &error)) << error;
  ASSERT_EQ(KitStart(), 0);
  MessageStep();  // the keyboard as frame 0 has it
  FortEditState st{f, 0};
  PointGround(1500, 1700);
  // With that key held, a Shift click sets the exit at the cell's top. It adds no route node and
  // leaves the fort at its placed x of 5.5 * 200 = 1100.
  Click(st, true);
  EXPECT_FLOAT_EQ(f->dockExit.x, 1500);
  EXPECT_FLOAT_EQ(f->dockExit.y, 100);
  EXPECT_FLOAT_EQ(f->dockExit.z, 1700);
  EXPECT_EQ(f->routeLast[0], -1);
  EXPECT_FLOAT_EQ(f->pos.x, 1100);
}

TEST_F(FortEditTest, ExitPointsFarOnBothAxesComeBack) {
  FortRecord* a = MapEditFortPlace(5, 0, 5);
  FortRecord* b = MapEditFortPlace(20, 0, 5);
  ASSERT_TRUE(a && b);
  // Fort a's exit is 2000 off on both x and z, while b's is 2000 off on z alone.
  a->dockExit = Vec3{a->pos.x + 2000, 100, a->pos.z + 2000};  // 10 east, 10 north
  b->dockExit = Vec3{b->pos.x, 100, b->pos.z + 2000};         // 10 north only
  // Only a's exit is moved, to the fort's own x and y and 600 toward -z. FortEditExitsCheck
  // returns 1 here.
  EXPECT_EQ(FortEditExitsCheck(), 1);
  EXPECT_FLOAT_EQ(a->dockExit.x, a->pos.x);
  EXPECT_FLOAT_EQ(a->dockExit.y, a->pos.y);
  EXPECT_FLOAT_EQ(a->dockExit.z, a->pos.z - 600);
  EXPECT_FLOAT_EQ(b->dockExit.z, b->pos.z + 2000);
}

TEST_F(FortEditTest, ButtonsAndLabels) {
  FortRecord* f = MapEditFortPlace(5, 0, 5);
  ASSERT_NE(f, nullptr);
  FortEditState st{f, 0};
  // Each press steps the dock count up by one, and from 4 it goes back to 1. Labels change only
  // when FortEditLabels runs.
  const int docks[] = {2, 3, 4, 1, 2};
  for (int want : docks) {
    FortEditButton(st, b_, kDocks);
    FortEditLabels(st, b_);
    EXPECT_EQ(b_[kDocks].label, "ドック数:" + std::to_string(want));
  }
  // The answers go to kHp, kDir and kRoute in that order. The HP answer sets hp and hpMax
  // together.
  ToolFake.number = {500, 45, 7};
  FortEditButton(st, b_, kHp);
  FortEditButton(st, b_, kDir);
  FortEditButton(st, b_, kRoute);
  FortEditLabels(st, b_);
  EXPECT_FLOAT_EQ(f->hp, 500);
  EXPECT_FLOAT_EQ(f->hpMax, 500);
  EXPECT_STREQ(b_[kHp].label, "HP:500");
  EXPECT_STREQ(b_[kDir].label, "DIR:45");
  EXPECT_STREQ(b_[kRoute].label, "ノード:7");
  // Speed was never set, and its label shows reinforceSpeed times 100, as 150 became 1.5 above.
  EXPECT_STREQ(b_[kSpeed].label, "生産速度:100");
  // Cancelled boxes keep every value.
  const FortRecord before = *f;
  for (int i : std::initializer_list<int>{kModel, kDir, kHp, kFunds, kSoldiers, kMedals,
                                          kReinforcements, kReinforceType, kLevel, kSpeed})
    FortEditButton(st, b_, i);
  EXPECT_EQ(std::memcmp(&before, f, sizeof before), 0);
  EXPECT_EQ(st.route, 7);
  // Index 17 lies past the property buttons, and the call returns true.
  EXPECT_TRUE(FortEditButton(st, b_, 17));
}

TEST_F(FortEditTest, DecidedHpAndSpeedAreSetEvenWhenTheyEqualTheShownValue) {
  FortRecord* f = MapEditFortPlace(5, 0, 5);
  ASSERT_NE(f, nullptr);
  FortEditState st{f, 0};
  struct Case {
    float hp, hpMax, speed;  // as a map file left them
    int hpAnswer, speedAnswer;
    float hpWant, speedWant;
  };
  // A value outside the box's range shows clamped; deciding that shown
  // value must still store it.
  const Case cases[] = {
      {50, 50, 5.0f, 100, 300, 100, 3.0f},
      {30, 500, 1.0f, 500, 100, 500, 1.0f},
      {200000, 200000, 0.004f, 100000, 1, 100000, 0.01f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hpMax);
    f->hp = c.hp;
    f->hpMax = c.hpMax;
    f->reinforceSpeed = c.speed;
    ToolFake.number = {c.hpAnswer, c.speedAnswer};
    FortEditButton(st, b_, kHp);
    FortEditButton(st, b_, kSpeed);
    EXPECT_FLOAT_EQ(f->hp, c.hpWant);
    EXPECT_FLOAT_EQ(f->hpMax, c.hpWant);
    EXPECT_NEAR(f->reinforceSpeed, c.speedWant, 1e-6);
  }
  // Cancelled, they stay as the file had them.
  f->hp = f->hpMax = 50;
  f->reinforceSpeed = 5.0f;
  FortEditButton(st, b_, kHp);
  FortEditButton(st, b_, kSpeed);
  EXPECT_FLOAT_EQ(f->hpMax, 50);
  EXPECT_FLOAT_EQ(f->reinforceSpeed, 5.0f);
}

TEST_F(FortEditTest, NamesAndIds) {
  // A token must be non-empty with no blank or tab in it; non-ASCII characters count.
  EXPECT_TRUE(EditIdIsToken("ft_01"));
  EXPECT_TRUE(EditIdIsToken("拠点"));
  EXPECT_FALSE(EditIdIsToken(""));
  EXPECT_FALSE(EditIdIsToken("a b"));
  EXPECT_FALSE(EditIdIsToken("a\tb"));
  EXPECT_EQ(EditNameToken("a b", 31), "a　b");
  // Cut on a whole character once the blanks have grown.
  EXPECT_EQ(EditNameToken("abc d", 4), "abc");
  FortRecord* f = MapEditFortPlace(5, 0, 5);
  ASSERT_NE(f, nullptr);
  FortEditState st{f, 0};
  const std::string name = f->name;
  // The empty name is refused with a message, and "bad id" is no token, so the id stays at the
  // first fort's default.
  ToolFake.text = {{1, ""}, {1, "bad id"}};
  FortEditButton(st, b_, kName);
  FortEditButton(st, b_, kId);
  EXPECT_EQ(f->name, name);
  EXPECT_STREQ(f->id, "ft00");
  EXPECT_EQ(Messages("名前が空です"), 1);
}

class ObjectEditTest : public MapPropsTest {};

TEST_F(ObjectEditTest, PlacedEditedCopiedAndRefused) {
  state_.objectNumber = kObject;
  state_.objectSide = 2;
  std::snprintf(state_.objectId, sizeof state_.objectId, "%s", "tower");
  PointGround(1500, 1700);
  ObjectRecord* a = MapEditObjectPlace(state_);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->side, 2);
  EXPECT_STREQ(a->id, "tower");
  EXPECT_FLOAT_EQ(a->pos.x, 1500);
  EXPECT_FLOAT_EQ(a->pos.y, 100 + 50);  // the ground plus the half height of its row
  state_.objectNumber = kScenery;
  state_.objectSide = 3;
  std::snprintf(state_.objectId, sizeof state_.objectId, "%s", "rock");
  // The scenery row is resized here so that copying it can be seen to bring the new half height
  // along.
  ObjectStatus[kScenery].size = Vec3{70, 30, 70};
  PointGround(3000, 3000);
  ObjectRecord* b = MapEditObjectPlace(state_);
  ASSERT_NE(b, nullptr);
  b->dir = 2.0f;
  b->active = 0;

  EditBtn buttons[OBJECT_EDIT_BUTTONS];
  Buttons(buttons, OBJECT_EDIT_BUTTONS);
  // The answer 270 for the direction button is shown as -90°. Button 4 toggles the object's state
  // label, and button 2 shows the side.
  ToolFake.number = {270};
  ObjectEditButton(a, buttons, 3);
  ObjectEditButton(a, buttons, 4);
  ObjectEditLabels(a, buttons);
  EXPECT_STREQ(buttons[3].label, "-90°");
  EXPECT_STREQ(buttons[4].label, "修理中");
  EXPECT_STREQ(buttons[2].label, "敵軍");

  // Copy from b: id, side, type with its sizes, direction; not the place or state.
  const Vec3 pos = a->pos;
  // A left click on another object copies from it, and ObjectEditMouse returns false.
  PointObject(b->index);
  Press(9);
  EXPECT_FALSE(ObjectEditMouse(a));
  Release(9);
  EXPECT_STREQ(a->id, "rock");
  EXPECT_EQ(a->side, 3);
  EXPECT_EQ(a->type, kScenery);
  EXPECT_FLOAT_EQ(a->half.y, 30);
  EXPECT_FLOAT_EQ(a->dir, 2.0f);
  EXPECT_FLOAT_EQ(a->pos.x, pos.x);
  EXPECT_EQ(a->active, 0);
  // A left click on the ground moves a. Its height is the ground plus the half height copied from
  // b: 100 + 30.
  PointGround(800, 900);
  Press(9);
  ObjectEditMouse(a);
  Release(9);
  EXPECT_FLOAT_EQ(a->pos.y, 100 + 30);
  Press(10);
  EXPECT_TRUE(ObjectEditMouse(a));
  Release(10);

  // With every row standing, no row is free and the placement is refused. Afterwards the rows with
  // no model (model -1) are freed again.
  for (ObjectRecord& o : ObjectTable) o.state = OBJECT_STANDING;
  EXPECT_EQ(MapEditObjectPlace(state_), nullptr);
  EXPECT_EQ(Messages("オブジェクトをコレ以上設置できません"), 1);
  for (ObjectRecord& o : ObjectTable)
    if (o.model == -1) o.state = OBJECT_FREE;
}

TEST_F(ObjectEditTest, TheBalloonOfTheFirstHoveredButtonInListOrder) {
  EditBtn buttons[3];
  Buttons(buttons, 3);
  const PropEditBtnDesc table[3] = {{"a", 0, 0, "one"}, {"b", 0, 0, "two"}, {"c", 0, 0, "three"}};
  PropEditScreen screen;
  PropEditOpen(screen, buttons, table, 3, "");
  // Buttons 1 and 2 are both hovered; the balloon belongs to the first in list order.
  buttons[2].hover = buttons[1].hover = 1;
  int first = 0;
  for (int f = 1; f <= 45 && !first; f++)
    if (PropEditTooltip(screen) >= 0) first = f;
  EXPECT_EQ(first, 40);  // from 60 down to 20
  EXPECT_EQ(PropEditTooltip(screen), 1);
  // Once nothing is hovered, the call returns -1 and tipTimer is back at 0. Even so, the next
  // balloon below comes after 20 calls, not 40.
  buttons[1].hover = buttons[2].hover = 0;
  EXPECT_EQ(PropEditTooltip(screen), -1);
  EXPECT_EQ(screen.tipTimer, 0);
  buttons[0].hover = 1;
  first = 0;
  for (int f = 1; f <= 25 && !first; f++)
    if (PropEditTooltip(screen) >= 0) first = f;
  EXPECT_EQ(first, 20);
  // These buttons were built by the test itself, so it frees them.
  for (EditBtn& b : buttons) EditBtnFree(b);
}

class PlayerStartTest : public MapPropsTest {};

TEST_F(PlayerStartTest, OneStartPerMemberAndRightClicksFreeTheLowestInRange) {
  MapEditPlayerSlotsClear(state_);
  state_.playerDir = 1.0f;
  // The three starts take entries 1, 2 and 3 in placing order, with members 2, 3 and 4.
  const float xs[] = {1000, 1300, 5000};
  for (int m = 0; m < 3; m++) {
    state_.playerMember = m + 2;
    PointGround(xs[m], 1000);
    EXPECT_TRUE(MapEditPlayerPlace(state_));
  }
  EXPECT_EQ(state_.playerSlots[0].member, -1);  // entry 0 is never used
  EXPECT_EQ(state_.playerSlots[1].member, 2);
  EXPECT_FLOAT_EQ(state_.playerSlots[1].pos.y, 200);
  EXPECT_FLOAT_EQ(state_.playerSlots[1].dir, 1.0f);
  // The same member again, elsewhere: refused.
  state_.playerMember = 3;
  PointGround(7000, 7000);
  EXPECT_FALSE(MapEditPlayerPlace(state_));
  EXPECT_EQ(Messages("同じプレイヤーユニットがすでに設置されています"), 1);
  EXPECT_EQ(state_.playerSlots[4].member, -1);
  // Both 1 and 2 lie within 500 of 1200: only entry 1 goes.
  EXPECT_EQ(MapEditPlayerFree(state_.playerSlots, Vec3{1200, 200, 1000}), 1);
  EXPECT_EQ(state_.playerSlots[1].member, -1);
  EXPECT_EQ(state_.playerSlots[2].member, 3);
  EXPECT_EQ(MapEditPlayerFree(state_.playerSlots, Vec3{1200, 200, 1000}), 2);
  EXPECT_EQ(MapEditPlayerFree(state_.playerSlots, Vec3{1200, 200, 1000}), 0);
  // Entry 3 is at x 5000, but a point 600 above it is out of range, so height counts toward the
  // distance.
  EXPECT_EQ(MapEditPlayerFree(state_.playerSlots, Vec3{5000, 800, 1000}), 0);  // 600 above
  // Ten starts fill the table; the eleventh member finds no entry.
  MapEditPlayerSlotsClear(state_);
  for (int m = 0; m < 10; m++) {
    state_.playerMember = m;
    EXPECT_TRUE(MapEditPlayerPlace(state_));
  }
  // Members 0..9 were accepted; member 12 is refused with a different message from the duplicate
  // one.
  state_.playerMember = 12;
  EXPECT_FALSE(MapEditPlayerPlace(state_));
  EXPECT_EQ(Messages("これ以上設置できません"), 1);
}

TEST_F(PlayerStartTest, TheModeInputPlacesFreesAndWheels) {
  MapEditPlayerSlotsClear(state_);
  state_.mode = MAP_EDIT_PLAYER;
  state_.playerMember = 15;
  // The wheel wraps the member number: down from 15 gives 0, and up from 0 gives 15.
  Press(11);
  MapEditPlaceInput(state_);
  EXPECT_EQ(state_.playerMember, 0);
  Release(11);
  Press(12);
  MapEditPlaceInput(state_);
  EXPECT_EQ(state_.playerMember, 15);
  Release(12);
  PointGround(1000, 1000);
  Press(9);
  MapEditPlaceInput(state_);
  Release(9);
  EXPECT_EQ(state_.playerSlots[1].member, 15);
  // A click that places nothing ends the mode's input: the right click of
  // the same frame frees nothing.
  Press(9);
  Press(10);
  MapEditPlaceInput(state_);
  EXPECT_EQ(state_.playerSlots[1].member, 15);
  Release(9);
  // With only the right button held, the start at the point is freed.
  MapEditPlaceInput(state_);
  EXPECT_EQ(state_.playerSlots[1].member, -1);
  Release(10);
  // In the unit mode the wheel steps the unit number through 0..255.
  state_.mode = MAP_EDIT_UNIT;
  state_.unitNumber = 0;
  Press(12);
  MapEditPlaceInput(state_);
  EXPECT_EQ(state_.unitNumber, 255);
}

TEST_F(PlayerStartTest, MarkersOnlyForStartsOnTheScreen) {
  MapEditPlayerSlotsClear(state_);
  CameraSetView(2000, 1500, 0, 0.6f, 0, 0);
  // The view looks along +z from z 1500, so z 2000 lies ahead, z -3000 lies behind, and x 30000
  // lies far off to the side.
  const Vec3 ahead{2000, 200, 2000}, behind{2000, 200, -3000}, aside{30000, 200, 2000};
  ASSERT_TRUE(WorldToScreen(ahead.x, ahead.y, ahead.z).z < 1);
  ASSERT_TRUE(WorldToScreen(behind.x, behind.y, behind.z).z > 1);
  state_.playerSlots[2] = PlayerSlotRecord{1, ahead, 0};
  state_.playerSlots[5] = PlayerSlotRecord{2, behind, 0};
  state_.playerSlots[7] = PlayerSlotRecord{3, aside, 0};
  state_.playerSlots[0] = PlayerSlotRecord{4, ahead, 0};  // entry 0 is not a start
  // Of the three starts, only the one ahead is drawn; the call returns 1.
  EXPECT_EQ(MapEditPlayerMarkersDraw(state_.playerSlots), 1);
}

}  // namespace
