// The unit property editor and unit placement: the editor's unit saved and
// read back whole, a type change, the copy rule, orders laid and removed
// with Shift, the squad slot limit, cancelled entries, and a full table.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "battle/infantry/infantry.h"
#include "battle/units/unit.h"
#include "battle/units/unit_file.h"
#include "battle/units/unit_order.h"
#include "tests/tools/map_editor/map_props_support.h"
#include "tools/map_editor/map_edit_players.h"
#include "tools/map_editor/unit_edit.h"

namespace {

// The button indexes the tests hand to UnitEditButton and read back from b_; squad slot s is
// button kBtnSlot0 + s.
enum : int { kBtnType = 0, kBtnSide = 1, kBtnId = 2, kBtnDir = 3, kBtnCredit = 4, kBtnMedal = 5 };
enum : int { kBtnSlot0 = 6, kBtnAi = 15, kBtnFace = 16, kBtnAuto = 17, kBtnLeave = 18 };

class UnitEditTest : public MapPropsTest {
 protected:
  void SetUp() override {
    MapPropsTest::SetUp();
    // Every one of the UNIT_EDIT_BUTTONS becomes a text button at x 500, y 20 + 20 * i, so
    // UnitEditButton and UnitEditLabels have entries to act on without the screen's pictures.
    Buttons(b_, UNIT_EDIT_BUTTONS);
  }
  // A unit placed the way unit mode does, at (x, z).
  UnitDataRecord* Place(float x, float z, int side = 2, const char* id = "tank") {
    // MapEditUnitPlace takes the type, side and id from state_ and the spot from PointedThing, so
    // all of them are set before the call; it returns nullptr when nothing is placed.
    state_.unitNumber = kType;
    state_.unitSide = side;
    std::snprintf(state_.unitId, sizeof state_.unitId, "%s", id);
    PointGround(x, z);
    return MapEditUnitPlace(state_);
  }
  // A left click (with Shift) on what the pointer points at.
  static bool Click(UnitDataRecord* u, bool shift) {
    // As these tests use them, action 9 is the left button, 10 the right and 14 Shift; all are
    // released afterwards so the next call starts with nothing held.
    Press(9);
    if (shift) Press(14);
    const bool leave = UnitEditMouse(u);
    Release(9);
    Release(14);
    return leave;
  }
  static bool RightClick(UnitDataRecord* u, bool shift) {
    Press(10);
    if (shift) Press(14);
    const bool leave = UnitEditMouse(u);
    Release(10);
    Release(14);
    return leave;
  }
  bool Button(UnitDataRecord* u, int i) { return UnitEditButton(u, b_, i); }
  // UnitOrderGetLast gives the index of the last order, so adding one makes a count: three orders
  // give 2 + 1 = 3, and none gives 0.
  static int Orders(const UnitDataRecord* u) { return UnitOrderGetLast(u) + 1; }
  EditBtn b_[UNIT_EDIT_BUTTONS];
};

TEST_F(UnitEditTest, EveryFieldSurvivesTheUnitFile) {
  UnitDataRecord* u = Place(1000, 1200, 2, "tank_a");
  ASSERT_NE(u, nullptr);
  // The floor's top at 100 plus the unit's half height 50.
  EXPECT_FLOAT_EQ(u->body.pos.y, 100 + 50);  // on the floor
  // The number boxes are answered in the order they are asked: 90 for the direction, 1234 credit,
  // medal 2, then rows 3 and 5 for slots 0 and 2. The AI button pressed twice steps aiType from 0
  // to 2; face and auto are toggled once each.
  ToolFake.number = {90, 1234, 2, 3, 5};
  Button(u, kBtnDir);
  Button(u, kBtnCredit);
  Button(u, kBtnMedal);
  Button(u, kBtnSlot0);
  Button(u, kBtnSlot0 + 2);
  Button(u, kBtnAi);
  Button(u, kBtnAi);
  Button(u, kBtnFace);
  Button(u, kBtnAuto);
  const float xs[] = {1400, 1800, 2200};
  for (float x : xs) {
    PointGround(x, 1600);
    Click(u, true);
  }
  ASSERT_EQ(Orders(u), 3);
  state_.playerSlots[1] = PlayerSlotRecord{4, Vec3{600, 200, 600}, 1.5f};
  state_.playerSlots[3] = PlayerSlotRecord{7, Vec3{800, 200, 400}, 0.25f};

  // A copy is taken first, because UnitDeleteAll below clears the record u points into.
  const UnitDataRecord saved = *u;
  ASSERT_EQ(UnitSaveSave("battle\\map\\test.uni", state_.playerSlots), 1);
  // The unit table and the player slots are emptied before the load, so every value checked
  // afterwards can only have come from the file.
  UnitDeleteAll();
  UnitInit();
  MapEditPlayerSlotsClear(state_);
  ASSERT_EQ(UnitLoadEdit("battle\\map\\test.uni", state_.playerSlots), 1);

  ASSERT_EQ(LiveUnits(), 1);
  const UnitDataRecord& r = *Units()[0];
  EXPECT_EQ(r.statusRow, kType);
  EXPECT_STREQ(r.id, "tank_a");
  EXPECT_EQ(r.side, 2);
  EXPECT_FLOAT_EQ(r.body.pos.x, saved.body.pos.x);
  EXPECT_FLOAT_EQ(r.body.pos.y, saved.body.pos.y);
  EXPECT_FLOAT_EQ(r.body.pos.z, saved.body.pos.z);
  EXPECT_NEAR(r.facing, saved.facing, 1e-5);
  EXPECT_NEAR(r.lowerYaw, saved.facing, 1e-5);
  EXPECT_EQ(r.credit, 1234);
  EXPECT_EQ(r.medal, 2);
  // The file keeps the rows in slot order, not the slots: the hole closes.
  EXPECT_EQ(r.infantry[0].statusRow, 3);
  // The row from slot 2 comes back in slot 1.
  EXPECT_EQ(r.infantry[1].statusRow, 5);
  for (int s = 2; s < UNIT_SQUADS; s++) EXPECT_EQ(r.infantry[s].statusRow, -1) << s;
  // UnitLoadEdit stores only the rows; no squad is brought into play.
  for (const InfantryData& squad : r.infantry) EXPECT_EQ(squad.state, SQUAD_FREE);
  EXPECT_EQ(r.aiType, 2);
  EXPECT_EQ(r.face, 1);
  EXPECT_EQ(r.autoMode, 1);
  ASSERT_EQ(Orders(&r), 3);
  for (int k = 0; k < 3; k++) {
    EXPECT_EQ(r.orders[k].kind, ORDER_MOVE);
    EXPECT_FLOAT_EQ(r.orders[k].target.point.x, xs[k]);
    EXPECT_FLOAT_EQ(r.orders[k].target.point.y, 100 + 50);  // the ground plus the half height
    EXPECT_FLOAT_EQ(r.orders[k].target.point.z, 1600);
  }
  EXPECT_EQ(state_.playerSlots[1].member, 4);
  EXPECT_FLOAT_EQ(state_.playerSlots[1].pos.z, 600);
  EXPECT_FLOAT_EQ(state_.playerSlots[1].dir, 1.5f);
  EXPECT_EQ(state_.playerSlots[3].member, 7);
  // Slot 2 was never set, so after the clear and the load it stays -1.
  EXPECT_EQ(state_.playerSlots[2].member, -1);
}

TEST_F(UnitEditTest, TypeChangeKeepsPlaceAndOrdersAndDropsSlotsBeyondTheType) {
  UnitDataRecord* u = Place(1000, 1000, 2, "keep_me");
  ASSERT_NE(u, nullptr);
  UnitOrderAddMove(u, 3000, 150, 3000);
  // Rows 10 to 13 fill slots 0 to 3, so the change has slots beyond the new type to drop.
  for (int s = 0; s <= 3; s++) u->infantry[s].statusRow = 10 + s;
  const Vec3 pos = u->body.pos;
  const int oldModel = u->model;
  // kSmallType has infantryMax 1, which acts as the highest allowed slot: slots 0 and 1 keep their
  // rows, while 2 and 3 go back to -1.
  ToolFake.number = {kSmallType};
  Button(u, kBtnType);
  EXPECT_EQ(u->statusRow, kSmallType);
  EXPECT_NE(u->model, -1);
  EXPECT_NE(u->model, oldModel);
  // Scale, draw offset and body come from the new type's row: size y 90 gives half.y 90.
  EXPECT_FLOAT_EQ(u->scale.x, 2);
  EXPECT_FLOAT_EQ(u->drawOffset.y, -80);
  EXPECT_FLOAT_EQ(u->body.half.y, 90);
  EXPECT_FLOAT_EQ(u->body.pos.x, pos.x);
  EXPECT_FLOAT_EQ(u->body.pos.y, pos.y);
  EXPECT_EQ(u->side, 2);
  EXPECT_STREQ(u->id, "keep_me");
  EXPECT_EQ(Orders(u), 1);
  EXPECT_EQ(u->infantry[0].statusRow, 10);
  EXPECT_EQ(u->infantry[1].statusRow, 11);
  EXPECT_EQ(u->infantry[2].statusRow, -1);
  EXPECT_EQ(u->infantry[3].statusRow, -1);

  // Slot 2 lies beyond the new type's highest slot 1: the message, no box.
  ToolFakeTrace.clear();
  // No box is asked for slot 2, so the answer 7 is still waiting and is taken by slot 1.
  ToolFake.number = {7};
  Button(u, kBtnSlot0 + 2);
  EXPECT_EQ(Messages("歩兵最大数以上の場所に@n歩兵を随伴させようとしています"), 1);
  EXPECT_EQ(Asked(), 0);
  EXPECT_EQ(u->infantry[2].statusRow, -1);
  Button(u, kBtnSlot0 + 1);
  EXPECT_EQ(u->infantry[1].statusRow, 7);
  EXPECT_EQ(Messages("歩兵最大数以上の場所に@n歩兵を随伴させようとしています"), 1);
}

TEST_F(UnitEditTest, TheSlotsOfferedAreTheOnesTheBattleFillsForTheTablesTypes) {
  // unitstatus.csv counts the squads of a type: 迅雷 carries two, 疾風 one.
  WriteLines(
      "status/unitstatus.csv",
      {"0,ソウマ・カイ,0,迅雷,0,0,二足,400,14,6,12,10,10,12,10,100,100,100,150,80,100,100,"
       "60,80,80,キャノン,交互,2,0_3_4,0_1_-1_-1,1_1_1,0_-65_0,60_65_60,0.83,0.65,-1,30",
       "1,ミナセ・ユイ,1,疾風,1,0,精密,300,10,4,16,10,14,16,8,120,100,90,100,60,110,100,"
       "70,90,90,マシンガン,単発,1,1_5_20,-1_-1_-1_-1,1_1_1,0_-30_0,58_30_66,0.8,0.7,-1,30"});
  // UnitStatusInit reads the rows just written, so the squad counts come from the file rather than
  // from the fixture's rows.
  ASSERT_EQ(UnitStatusInit(), 1);
  UnitDataRecord* full = Place(3000, 3000, 2, "full");
  ASSERT_NE(full, nullptr);
  // A source unit with a row in every slot; copying from it shows which slots the copy keeps for
  // each type.
  for (InfantryData& squad : full->infantry) squad.statusRow = 4;
  const std::pair<int, int> types[] = {{0, 2}, {1, 1}};  // row, squads
  for (const auto& [type, squads] : types) {
    SCOPED_TRACE(UnitStatus[type].unitName);
    UnitDataRecord* u = Place(1000, 1000 + 600 * type);
    ASSERT_NE(u, nullptr);
    ASSERT_TRUE(UnitEditTypeSet(u, type));
    for (int s = 0; s < UNIT_SQUADS; s++) {
      ToolFakeTrace.clear();
      // Each slot gets a fresh trace and the answer 3. A slot beyond the type asks nothing, so 3
      // stays unused and the slot keeps -1.
      ToolFake.number = {3};
      Button(u, kBtnSlot0 + s);
      EXPECT_EQ(u->infantry[s].statusRow, s < squads ? 3 : -1) << s;
      EXPECT_EQ(Messages("歩兵最大数以上の場所に@n歩兵を随伴させようとしています"),
                s < squads ? 0 : 1)
          << s;
    }
    UnitEditCopy(u, full);
    for (int s = 0; s < UNIT_SQUADS; s++)
      EXPECT_EQ(u->infantry[s].statusRow, s < squads ? 4 : -1) << s;
    // The battle gives a unit of the type as many squads, in the same slots.
    InfantryDeleteAll(u);
    int taken = 0;
    // InfantrySet is called once per slot and counts as taken when it returns 0 or more. The
    // number taken must equal the type's squads, and the filled slots must be the same low ones
    // the editor offered.
    for (int k = 0; k < UNIT_SQUADS; k++) taken += InfantrySet(u, kSquad) >= 0;
    EXPECT_EQ(taken, squads);
    for (int s = 0; s < UNIT_SQUADS; s++)
      EXPECT_EQ(u->infantry[s].state != SQUAD_FREE, s < squads) << s;
  }
}

TEST_F(UnitEditTest, CancelledEntriesKeepTheValues) {
  UnitDataRecord* u = Place(1000, 1000);
  ASSERT_NE(u, nullptr);
  u->facing = u->moveYaw = 0.3f;
  u->credit = 55;
  u->infantry[1].statusRow = 9;
  const int model = u->model;
  // No answers: every box is cancelled.
  const int cancelled[] = {kBtnType, kBtnDir, kBtnCredit, kBtnMedal, kBtnSlot0 + 1};
  // ToolFake has no answers, so each of the five boxes is asked (Asked counts the number and text
  // traces) and each comes back cancelled.
  for (int i : cancelled) Button(u, i);
  EXPECT_EQ(Asked(), 5);
  EXPECT_EQ(u->statusRow, kType);
  EXPECT_EQ(u->model, model);
  EXPECT_FLOAT_EQ(u->facing, 0.3f);
  EXPECT_EQ(u->credit, 55);
  // The medal was never set, so it keeps the 0 it got at placement.
  EXPECT_EQ(u->medal, 0);
  EXPECT_EQ(u->infantry[1].statusRow, 9);
}

TEST_F(UnitEditTest, CopyTakesExactlyTheListedFields) {
  UnitDataRecord* a = Place(1000, 1000, 1, "first");
  UnitDataRecord* b = Place(3000, 3000, 2, "second");
  ASSERT_TRUE(a && b);
  UnitOrderAddMove(a, 500, 150, 500);
  UnitEditDirSet(b, 1.25f);
  b->credit = 700;
  b->medal = 3;
  b->infantry[0].statusRow = 4;
  b->infantry[3].statusRow = 6;
  b->aiType = 3;
  b->face = 1;
  b->autoMode = 1;
  UnitOrderAddMove(b, 900, 150, 900);
  UnitOrderAddMove(b, 950, 150, 950);
  const UnitDataRecord before = *a;

  PointUnit(a->index);  // the edited unit itself: nothing
  Click(a, false);
  // The whole record is compared byte for byte, so no field may change when the pointed unit is
  // the edited one.
  EXPECT_EQ(std::memcmp(&before, a, sizeof before), 0);

  PointUnit(b->index);
  Click(a, true);  // Shift makes no difference on a unit
  EXPECT_FLOAT_EQ(a->facing, 1.25f);
  EXPECT_FLOAT_EQ(a->moveYaw, 1.25f);
  EXPECT_FLOAT_EQ(a->upperYaw, 1.25f);
  EXPECT_FLOAT_EQ(a->lowerYaw, 1.25f);
  EXPECT_EQ(a->credit, 700);
  EXPECT_EQ(a->medal, 3);
  EXPECT_EQ(a->infantry[0].statusRow, 4);
  EXPECT_EQ(a->infantry[3].statusRow, 6);
  EXPECT_EQ(a->aiType, 3);
  EXPECT_EQ(a->face, 1);
  EXPECT_EQ(a->autoMode, 1);
  // Not copied: type, side, id, position, orders.
  EXPECT_EQ(a->statusRow, before.statusRow);
  EXPECT_EQ(a->side, 1);
  EXPECT_STREQ(a->id, "first");
  EXPECT_FLOAT_EQ(a->body.pos.x, before.body.pos.x);
  EXPECT_EQ(Orders(a), 1);
  EXPECT_FLOAT_EQ(a->orders[0].target.point.x, 500);
}

TEST_F(UnitEditTest, ClicksMoveLayOrdersRemoveThemAndLeave) {
  UnitDataRecord* u = Place(1000, 1000);
  ASSERT_NE(u, nullptr);
  PointGround(2500, 2700);
  // A plain click on the ground moves the unit there, on the floor at y 150, and returns false
  // because the editor stays open.
  EXPECT_FALSE(Click(u, false));
  EXPECT_FLOAT_EQ(u->body.pos.x, 2500);
  EXPECT_FLOAT_EQ(u->body.pos.y, 150);
  EXPECT_FLOAT_EQ(u->body.pos.z, 2700);
  EXPECT_EQ(Orders(u), 0);
  // Eighteen Shift clicks run past the limit of UNIT_ORDERS. The last entry ends with the 18th
  // point, k = 17, at x 200 + 1700 = 1900.
  for (int k = 0; k < 18; k++) {
    PointGround(200.0f + 100 * k, 400);
    Click(u, true);
  }
  // Past sixteen the last entry is replaced.
  EXPECT_EQ(Orders(u), UNIT_ORDERS);
  EXPECT_FLOAT_EQ(u->orders[UNIT_ORDERS - 1].target.point.x, 200.0f + 100 * 17);
  // Each Shift right click removes the last order and stays in the editor, counting down from 16
  // to 0.
  for (int k = UNIT_ORDERS; k > 0; k--) {
    EXPECT_FALSE(RightClick(u, true));
    EXPECT_EQ(Orders(u), k - 1);
  }
  EXPECT_TRUE(RightClick(u, true));  // nothing left to remove
  UnitOrderAddMove(u, 1, 2, 3);
  // A right click without Shift leaves the editor even while an order remains, and it keeps that
  // order.
  EXPECT_TRUE(RightClick(u, false));
  EXPECT_EQ(Orders(u), 1);
  // A click that a button took (consumed) is not a click in the world.
  Press(9);
  // Once action 9 is marked consumed, UnitEditMouse ignores it, so the unit stays at x 2500 from
  // the earlier move.
  InputConsume(9);
  PointGround(3900, 3900);
  UnitEditMouse(u);
  EXPECT_FLOAT_EQ(u->body.pos.x, 2500);
}

TEST_F(UnitEditTest, ButtonsAndLabels) {
  UnitDataRecord* u = Place(1000, 1000, 1);
  ASSERT_NE(u, nullptr);
  std::snprintf(UnitStatus[kType].pilotName, sizeof UnitStatus[kType].pilotName, "%s", "太郎");
  std::snprintf(UnitStatus[kType].unitName, sizeof UnitStatus[kType].unitName, "%s", "機体");
  const char* sides[] = {"敵軍", "中立", "自軍"};
  // Each press steps the side, and the label is read after it; three presses show the three labels
  // in turn, starting from side 1.
  for (const char* want : sides) {
    Button(u, kBtnSide);
    UnitEditLabels(u, b_);
    EXPECT_STREQ(b_[kBtnSide].label, want);
  }
  // The AI button steps aiType 1, 2, 3 and then wraps to 0, labelled as the number, a semicolon
  // and a name.
  const char* ais[] = {"1;待伏型", "2;侵略型", "3;逃走型", "0;遊撃型"};
  for (const char* want : ais) {
    Button(u, kBtnAi);
    UnitEditLabels(u, b_);
    EXPECT_STREQ(b_[kBtnAi].label, want);
  }
  ToolFake.number = {180};
  // The direction is entered in degrees and shown as "180°".
  Button(u, kBtnDir);
  u->infantry[0].statusRow = kSquad;
  std::snprintf(InfantryStatus[kSquad].name, sizeof InfantryStatus[kSquad].name, "%s", "歩兵隊");
  UnitEditLabels(u, b_);
  // The type label is the row, a colon, then the pilot and unit names joined by a semicolon.
  EXPECT_STREQ(b_[kBtnType].label, "0:太郎;機体");
  EXPECT_STREQ(b_[kBtnDir].label, "180°");
  EXPECT_STREQ(b_[kBtnSlot0].label, "0:歩兵隊");
  EXPECT_STREQ(b_[kBtnSlot0 + 1].label, "-1:歩兵なし");
  EXPECT_STREQ(b_[kBtnFace].label, "顔表示OFF");
  EXPECT_STREQ(b_[kBtnAuto].label, "AUTO:OFF");
  EXPECT_STREQ(b_[kBtnLeave].label, "戻る");
  EXPECT_TRUE(Button(u, kBtnLeave));
  UnitEditButton(u, b_, 14);  // clear every squad row
  EXPECT_EQ(u->infantry[0].statusRow, -1);
}

TEST_F(UnitEditTest, IdsStayOneToken) {
  UnitDataRecord* u = Place(1000, 1000, 2, "old");
  ASSERT_NE(u, nullptr);
  // Answers with code 1 are taken and those with code 2 are cancelled. The id with a blank and the
  // empty id are refused with the message; the cancel shows nothing. So three presses leave "old"
  // and give two messages.
  ToolFake.text = {{1, "two words"}, {1, ""}, {2, "cancelled"}, {1, "新しい_id"}};
  for (int k = 0; k < 3; k++) {
    Button(u, kBtnId);
    EXPECT_STREQ(u->id, "old") << k;
  }
  EXPECT_EQ(Messages("IDに空白は使えません@n（空のIDも使えません）"), 2);
  Button(u, kBtnId);
  EXPECT_STREQ(u->id, "新しい_id");
  // The placement's id: one with a blank (never typed in, but a broken
  // state) leaves the unit its own default.
  std::snprintf(state_.unitId, sizeof state_.unitId, "%s", "a b");
  PointGround(2000, 2000);
  UnitDataRecord* v = MapEditUnitPlace(state_);
  ASSERT_NE(v, nullptr);
  char want[32];
  // The fallback id is "un" followed by the row index in four digits, for example "un0003" for row
  // 3.
  std::snprintf(want, sizeof want, "un%04d", v->index);
  EXPECT_STREQ(v->id, want);
}

TEST_F(UnitEditTest, AFullTableOrABadTypePlacesNothing) {
  // Every row of the table is filled, with units 30 apart along x.
  for (int i = 0; i < UNIT_COUNT; i++) ASSERT_NE(Place(400.0f + 30 * i, 400), nullptr) << i;
  std::vector<UnitDataRecord> before(UnitData, UnitData + UNIT_COUNT);
  ErrorLogClear();
  state_.unitSide = 3;
  std::snprintf(state_.unitId, sizeof state_.unitId, "%s", "intruder");
  PointGround(5000, 5000);
  EXPECT_EQ(MapEditUnitPlace(state_), nullptr);
  // The error log was cleared just before, so exactly one overflow report is expected, and no row
  // may differ from the copy.
  EXPECT_EQ(Reports("UnitSet ユニット数オーバー"), 1);
  for (int i = 0; i < UNIT_COUNT; i++)
    EXPECT_EQ(std::memcmp(&before[i], &UnitData[i], sizeof before[i]), 0) << i;

  UnitDeleteAll();
  UnitInit();
  // UNIT_STATUS_COUNT is one past the last status row, so the placement is refused with an empty
  // table.
  state_.unitNumber = UNIT_STATUS_COUNT;  // never offered, but a state that goes wrong
  EXPECT_EQ(MapEditUnitPlace(state_), nullptr);
  EXPECT_EQ(LiveUnits(), 0);
}

}  // namespace
