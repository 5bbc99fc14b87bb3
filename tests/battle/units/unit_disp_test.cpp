// The 2D overlay over units and their routes, as the draw record sees them:
// the pilot marks and their squares, rewards, legs and automatic-mode
// icons, the HP and morale bars at their edges, numbers that pick no
// image, the modes that hide the overlay, and the routes by order kind.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "battle/core/battle_state.h"
#include "battle/core/target_ref.h"
#include "battle/driver/battle_markers.h"
#include "battle/terrain/block_map.h"
#include "battle/units/unit.h"
#include "battle/units/unit_draw.h"
#include "battle/units/unit_order.h"
#include "platform/draw3d.h"
#include "platform/draw_record.h"
#include "platform/graphics.h"
#include "shell/battle_tables.h"
#include "shell/ui/system_graph.h"
#include "tests/battle/support/battle_world_fixture.h"
#include "tests/battle/support/map_builder.h"

namespace {

// Handles the overlay's images are told apart by: the draw record keeps
// them whether or not an image stands behind them.
constexpr int kNumber = 9000;  // number piece n
constexpr int kLetter = 9100;  // letter icon n
constexpr int kPilot = 9200;   // pilot icon n
constexpr int kDisp = 8000;    // battle display image n
constexpr int kRow = 6;

class UnitDispTest : public BattleWorldTest {
 protected:
  void SetUp() override {
    BattleWorldTest::SetUp();
    savedSystem_ = SystemGraph;
    savedStatus_ = StatusGraph;
    std::memcpy(savedTypes_, UnitStatus, sizeof UnitStatus);
    for (int n = 0; n < SYSTEM_NUMBER_COUNT; n++) SystemGraph.number[n] = kNumber + n;
    for (int n = 0; n < SYSTEM_LETTER_COUNT; n++) SystemGraph.letter[n] = kLetter + n;
    for (int n = 0; n < PILOT_ICON_COUNT; n++) StatusGraph.pilot[n] = kPilot + n;
    for (int n = 0; n < BATTLE_DISP_IMAGES; n++) BattleDispImages[n] = kDisp + n;
    UnitStatusRecord& t = UnitStatus[kRow];
    t.pilotIcon = 3;
    t.legKind = LEG_BIPED;
    t.specials[0] = 2;
    t.size = Vec3{40, 50, 40};
    MapBuilder(20, 2, 20).Floor();
    CameraSetNearFar(20, 6000);
    CameraSetView(2000, 1500, 500, 0.6f, 0, 0);
  }
  void TearDown() override {
    for (int h : made_) ImageDelete(h);
    SystemGraph = savedSystem_;
    StatusGraph = savedStatus_;
    std::memcpy(UnitStatus, savedTypes_, sizeof UnitStatus);
    BattleWorldTest::TearDown();
  }
  // A unit in row 0 standing in the middle of the view.
  static UnitDataRecord* Unit(int side) {
    UnitDataRecord* u = &UnitData[0];
    UnitClear(u);
    u->state = UNIT_STAND;
    u->statusRow = kRow;
    u->side = side;
    u->body.half = Vec3{40, 50, 40};
    u->body.pos = Vec3{2100, 150, 2300};
    u->hp = u->hpMax = 1000;
    return u;
  }
  // The overlay's anchor: above the body, 20 higher on screen.
  static void Anchor(const UnitDataRecord* u, int* x, int* y) {
    const Vec3 s = WorldToScreen(u->body.pos.x, u->body.pos.y + u->body.half.y + 60, u->body.pos.z);
    *x = static_cast<int>(s.x);
    *y = static_cast<int>(s.y - 20);
  }
  static std::vector<DrawCall> Overlay() {
    DrawRecordStart();
    UnitDispAll();
    DrawRecordStop();
    return DrawRecordCalls();
  }
  static std::vector<DrawCall> Named(const std::vector<DrawCall>& calls, const std::string& name) {
    std::vector<DrawCall> out;
    for (const DrawCall& c : calls)
      if (c.name == name) out.push_back(c);
    return out;
  }
  static int Count(const std::vector<DrawCall>& calls, int handle) {
    int n = 0;
    for (const DrawCall& c : calls) n += c.handle == handle;
    return n;
  }
  // Real pictures for the number pieces and letters (the number rows measure them).
  void RealNumbers() {
    std::vector<uint32_t> px(32 * 32, 0xFFFFFFFFu);
    for (int n = 0; n < SYSTEM_NUMBER_COUNT; n++)
      made_.push_back(SystemGraph.number[n] = ImageFromPixels(32, 32, px.data()));
    for (int n = 0; n < SYSTEM_LETTER_COUNT; n++)
      made_.push_back(SystemGraph.letter[n] = ImageFromPixels(32, 32, px.data()));
  }

  SystemGraphRecord savedSystem_;
  StatusGraphRecord savedStatus_;
  UnitStatusRecord savedTypes_[UNIT_STATUS_COUNT];
  std::vector<int> made_;
};

struct Box {
  int x1, y1, x2, y2;
  unsigned colour;
  int blend, alpha;
};
std::vector<Box> Boxes(const std::vector<DrawCall>& calls) {
  std::vector<Box> out;
  for (const DrawCall& c : calls) {
    if (c.name != "BoxDraw") continue;
    out.push_back(Box{static_cast<int>(c.args[0]), static_cast<int>(c.args[1]),
                      static_cast<int>(c.args[2]), static_cast<int>(c.args[3]), c.color & 0xFFFFFF,
                      c.blendMode, c.blendParam});
  }
  return out;
}

TEST_F(UnitDispTest, BarsShowHpAndMoraleWithinTheirLength) {
  struct Case {
    const char* what;
    float hp, hpMax;
    int morale;
    int hpFill, moraleFill;  // -1: no bar
  };
  const Case cases[] = {
      {"no HP", 0, 1000, 0, 0, 0},
      {"half", 500, 1000, 50, 20, 20},
      {"full", 1000, 1000, 99, 40, 39},
      {"over full, after a timer lowered the maximum", 1500, 1000, 100, 40, 40},
      {"below nothing", -30, 1000, -5, 0, 0},
      {"no maximum", 0, 0.5f, 10, -1, 4},
  };
  const unsigned black = 0, cyan = 0x00FFFF, yellow = 0xFFFF00;
  for (const Case& c : cases) {
    UnitDataRecord* u = Unit(1);
    u->hp = c.hp;
    u->hpMax = c.hpMax;
    u->morale = c.morale;
    int x = 0, y = 0;
    Anchor(u, &x, &y);
    const std::vector<Box> boxes = Boxes(Overlay());
    std::vector<Box> want;
    if (c.hpFill >= 0) {
      want.push_back(Box{x - 20 + c.hpFill, y, x + 20, y + 3, black, BLEND_NONE, 255});
      want.push_back(Box{x - 20, y, x - 20 + c.hpFill, y + 3, cyan, BLEND_NONE, 255});
    }
    want.push_back(Box{x - 20 + c.moraleFill, y + 3, x + 20, y + 6, black, BLEND_NONE, 255});
    // Full morale pulses.
    want.push_back(Box{x - 20, y + 3, x - 20 + c.moraleFill, y + 6,
                       c.morale >= 100 ? static_cast<unsigned>(PulseColor(0)) & 0xFFFFFF : yellow,
                       BLEND_NONE, 255});
    ASSERT_EQ(boxes.size(), want.size()) << c.what;
    for (size_t i = 0; i < want.size(); i++) {
      EXPECT_EQ(boxes[i].x1, want[i].x1) << c.what << " box " << i;
      EXPECT_EQ(boxes[i].y1, want[i].y1) << c.what << " box " << i;
      EXPECT_EQ(boxes[i].x2, want[i].x2) << c.what << " box " << i;
      EXPECT_EQ(boxes[i].y2, want[i].y2) << c.what << " box " << i;
      EXPECT_EQ(boxes[i].colour, want[i].colour) << c.what << " box " << i;
      EXPECT_EQ(boxes[i].blend, BLEND_NONE) << c.what << " box " << i;
    }
  }
  // Side colours; a hit flashes the whole bar white in its first four of every eight frames.
  const unsigned sideColour[4] = {0xFFFFFF, 0x00FFFF, 0xFF00A0, 0xA0FF00};
  for (int side : {0, 1, 2, 3}) {
    UnitDataRecord* u = Unit(side);
    u->hitFlash = 11;
    EXPECT_EQ(Boxes(Overlay())[1].colour, sideColour[side]) << side;
  }
  for (int flash : {1, 3, 4, 8, 9}) {
    UnitDataRecord* u = Unit(2);
    u->hitFlash = flash;
    const std::vector<Box> boxes = Boxes(Overlay());
    const bool white = flash % 8 < 4;
    ASSERT_EQ(boxes.size(), white ? 5u : 4u) << flash;
    if (white) {
      EXPECT_EQ(boxes[2].colour, 0xFFFFFFu);
      EXPECT_EQ(boxes[2].x2 - boxes[2].x1, 40);
    }
  }
  // Infantry types draw no bars; types without a first special no morale bar.
  UnitStatus[kRow].legKind = LEG_INFANTRY;
  Unit(1);
  EXPECT_TRUE(Boxes(Overlay()).empty());
  UnitStatus[kRow].legKind = LEG_BIPED;
  UnitStatus[kRow].specials[0] = -1;
  Unit(1);
  EXPECT_EQ(Boxes(Overlay()).size(), 2u);
}

TEST_F(UnitDispTest, PilotMarksAndTheirSquaresForThePlayersAndNamedUnits) {
  UnitDataRecord* u = Unit(1);
  u->playerSlot = 2;
  int x = 0, y = 0;
  Anchor(u, &x, &y);
  std::vector<DrawCall> rotated = Named(Overlay(), "ImageDrawRotated");
  ASSERT_EQ(rotated.size(), 2u);
  EXPECT_EQ(rotated[0].handle, kPilot + 3);
  EXPECT_EQ(rotated[0].args, (std::vector<double>{double(x), double(y - 20), 0.5, 0, 1, 0}));
  EXPECT_EQ(rotated[1].handle, kNumber + 2);
  EXPECT_EQ(rotated[1].args[0], x - 16);
  EXPECT_EQ(rotated[1].args[1], y - 36);

  // Below 30 % HP a red square over the icon fades over every 40 frames; a
  // repair lays a green one that fades with its glow.
  struct Case {
    int frame;
    float hp;
    int repair;
    std::vector<std::pair<unsigned, int>> squares;  // colour and alpha
  };
  const Case cases[] = {
      {0, 299, 0, {{0xFF0000, 240}}},
      {39, 299, 0, {{0xFF0000, 6}}},
      {40, 299, 0, {{0xFF0000, 240}}},
      {0, 300, 0, {}},
      {5, 100, 60, {{0xFF0000, 210}, {0x00FF00, 120}}},
      {5, 1000, 200, {{0x00FF00, 255}}},
  };
  for (const Case& c : cases) {
    BattleState.frame = c.frame;
    u->hp = c.hp;
    u->repairGlow = c.repair;
    std::vector<Box> squares;
    for (const Box& b : Boxes(Overlay()))
      if (b.blend == BLEND_ALPHA) squares.push_back(b);
    ASSERT_EQ(squares.size(), c.squares.size()) << "frame " << c.frame << " hp " << c.hp;
    for (size_t i = 0; i < squares.size(); i++) {
      EXPECT_EQ(squares[i].colour, c.squares[i].first);
      EXPECT_EQ(squares[i].alpha, c.squares[i].second);
      EXPECT_EQ(squares[i].x1, x - 16);
      EXPECT_EQ(squares[i].y1, y - 36);
      EXPECT_EQ(squares[i].x2, x + 16);
      EXPECT_EQ(squares[i].y2, y - 4);
    }
  }
  u->hp = 1000;
  u->repairGlow = 0;

  // A named enemy shows its pilot; a plain one none; numbers outside their
  // tables pick nothing.
  struct Mark {
    const char* what;
    int side, slot, face, icon;
    std::vector<int> handles;
  };
  const Mark marks[] = {
      {"a named enemy", 2, 0, 1, 3, {kPilot + 3}},
      {"a plain enemy", 2, 0, 0, 3, {}},
      {"the player's unit 19", 1, 19, 0, 3, {kPilot + 3, kNumber + 19}},
      {"a unit number past the pieces", 1, 20, 0, 3, {kPilot + 3}},
      {"a pilot icon past the table", 1, 1, 0, PILOT_ICON_COUNT, {kNumber + 1}},
      {"a negative pilot icon", 2, 0, 1, -4, {}},
  };
  for (const Mark& m : marks) {
    u = Unit(m.side);
    u->playerSlot = m.slot;
    u->face = static_cast<uint8_t>(m.face);
    UnitStatus[kRow].pilotIcon = m.icon;
    std::vector<int> handles;
    for (const DrawCall& c : Named(Overlay(), "ImageDrawRotated")) handles.push_back(c.handle);
    EXPECT_EQ(handles, m.handles) << m.what;
  }
}

TEST_F(UnitDispTest, RewardsShowTheCreditAndAMarkForEachMedal) {
  RealNumbers();
  UnitDataRecord* u = Unit(2);
  u->credit = 300;
  u->medal = 2;
  int x = 0, y = 0;
  Anchor(u, &x, &y);
  const std::vector<DrawCall> calls = Overlay();
  const std::vector<DrawCall> quads = Named(calls, "ImageDrawQuad");
  ASSERT_EQ(quads.size(), 4u) << "3, 0, 0 and the credit mark";
  EXPECT_EQ(quads[0].handle, SystemGraph.number[3]);
  EXPECT_EQ(quads[1].handle, SystemGraph.number[0]);
  EXPECT_EQ(quads[2].handle, SystemGraph.number[0]);
  EXPECT_EQ(quads[3].handle, SystemGraph.letter[9]);
  // The pieces start at x - 20, 11.2 wide (28 x 0.5 x 0.8), the mark 12.8.
  EXPECT_NEAR(quads[0].args[0], x - 20, 1);
  EXPECT_NEAR(quads[0].args[1], y + 5, 1);
  const std::vector<DrawCall> medals = Named(calls, "ImageDrawRotated");
  ASSERT_EQ(medals.size(), 2u);
  const double after = x - 20 + 3 * 11.2 + 12.8 + 10;
  for (int i = 0; i < 2; i++) {
    EXPECT_EQ(medals[i].handle, SystemGraph.letter[10]);
    EXPECT_EQ(medals[i].args[0], static_cast<int>(after + 16 * i + 8));
    EXPECT_EQ(medals[i].args[1], static_cast<int>(y + 5 + 8));
  }
  // No credit: the medals start 10 along; a damaged count stops at what fits.
  u->credit = 0;
  u->medal = 100000;
  const std::vector<DrawCall> many = Overlay();
  EXPECT_TRUE(Named(many, "ImageDrawQuad").empty());
  const std::vector<DrawCall> marks = Named(many, "ImageDrawRotated");
  ASSERT_EQ(marks.size(), 10u);
  EXPECT_EQ(marks[0].args[0], x - 20 + 10 + 8);
  // The player's own units carry no rewards.
  u->side = 1;
  u->credit = 50;
  EXPECT_TRUE(Named(Overlay(), "ImageDrawQuad").empty());
}

TEST_F(UnitDispTest, LegsAndAutomaticModeIcons) {
  struct Case {
    int side, legKind, autoMode;
    std::vector<int> icons;  // drawn unscaled, opaque
  };
  const Case cases[] = {
      {1, LEG_PRECISION, 0, {kDisp + 34}}, {2, LEG_BIPED, 1, {kDisp + 35}},
      {3, LEG_MULTI, 0, {kDisp + 36}},     {1, 7, 1, {kDisp + 37, kDisp + 44}},
      {1, LEG_INFANTRY, 0, {kDisp + 37}},
  };
  for (const Case& c : cases) {
    UnitStatus[kRow].legKind = c.legKind;
    UnitDataRecord* u = Unit(c.side);
    u->autoMode = static_cast<uint8_t>(c.autoMode);
    int x = 0, y = 0;
    Anchor(u, &x, &y);
    const std::vector<DrawCall> icons = Named(Overlay(), "ImageDraw");
    ASSERT_EQ(icons.size(), c.icons.size()) << c.legKind;
    for (size_t i = 0; i < icons.size(); i++) {
      EXPECT_EQ(icons[i].handle, c.icons[i]);
      EXPECT_EQ(icons[i].args[2], 0) << "without transparency";
    }
    EXPECT_EQ(icons[0].args[0], x - 45);
    EXPECT_EQ(icons[0].args[1], y - 14);
    if (icons.size() > 1) {
      EXPECT_EQ(icons[1].args[0], x - 20);
      EXPECT_EQ(icons[1].args[1], y - 57);
    }
  }
  // Images that are not loaded, and a unit with no maximum HP, show no icon.
  UnitStatus[kRow].legKind = LEG_BIPED;
  BattleDispImages[35] = -1;
  Unit(1);
  EXPECT_TRUE(Named(Overlay(), "ImageDraw").empty());
  BattleDispImages[35] = kDisp + 35;
  Unit(1)->hpMax = 0;
  EXPECT_TRUE(Named(Overlay(), "ImageDraw").empty());
}

TEST_F(UnitDispTest, NothingIsOverlaidInCutInsModalScreensOffScreenOrBehindTheEye) {
  Unit(1)->playerSlot = 1;
  ASSERT_FALSE(Overlay().empty());
  for (int mode : {MODE_CUT_IN, MODE_MODAL}) {
    BattleState.mode = mode;
    EXPECT_TRUE(Overlay().empty()) << mode;
  }
  BattleState.mode = MODE_FREE;
  UnitData[0].body.pos = Vec3{30000, 150, 4000};
  EXPECT_TRUE(Overlay().empty()) << "far off to the side";
  // Behind the eye: counted on screen (it is near), but it has no place there.
  UnitData[0].body.pos = Vec3{2000, 150, -1500};
  EXPECT_TRUE(Overlay().empty()) << "behind the eye";
  UnitData[0].state = UNIT_FREE;
  UnitData[0].body.pos = Vec3{2100, 150, 2300};
  EXPECT_TRUE(Overlay().empty()) << "a free row";
}

std::vector<UnitRouteMark> Marks(const UnitDataRecord* u) {
  UnitRouteMark m[UNIT_ROUTE_MARKS_MAX];
  const int n = UnitRouteMarks(u, m);
  return std::vector<UnitRouteMark>(m, m + n);
}

void ExpectAt(Vec3 got, Vec3 want, const char* what) {
  EXPECT_EQ(got.x, want.x) << what;
  EXPECT_EQ(got.y, want.y) << what;
  EXPECT_EQ(got.z, want.z) << what;
}

TEST_F(UnitDispTest, RoutesRunThroughTheOrdersInTheirColours) {
  UnitDataRecord* u = Unit(1);
  const Vec3 body = u->body.pos;
  const Vec3 p[3] = {{600, 100, 600}, {1200, 100, 600}, {1200, 100, 1400}};
  for (const Vec3& q : p) UnitOrderAddMove(u, q.x, q.y, q.z);
  std::vector<UnitRouteMark> m = Marks(u);
  ASSERT_EQ(m.size(), 4u) << "three lines and a ring";
  ExpectAt(m[0].from, body, "from the unit");
  for (int i = 0; i < 3; i++) {
    EXPECT_EQ(m[i].ring, 0);
    EXPECT_EQ(m[i].colour, 1);
    ExpectAt(m[i].to, p[i], "to each point");
    if (i > 0) ExpectAt(m[i].from, p[i - 1], "on from the last");
  }
  EXPECT_EQ(m[3].ring, 1);
  EXPECT_EQ(m[3].colour, 1);
  ExpectAt(m[3].to, p[2], "the ring at the end");

  // Attack, repair, build and work lines by colour; an order of no route
  // kind draws no line; no ring after a last order that is not a move.
  UnitDataRecord& enemy = UnitData[1];
  UnitClear(&enemy);
  enemy.state = UNIT_STAND;
  enemy.side = 2;
  enemy.body.pos = Vec3{1800, 150, 1800};
  UnitOrderClearAll(u);
  TargetRef t{};
  TargetSetUnit(&t, 1);
  UnitOrderAddMove(u, p[0].x, p[0].y, p[0].z);
  UnitOrderAddAttack(u, t);
  UnitOrderAddOrganize(u, 1);
  UnitOrderAddBuild(u);
  m = Marks(u);
  ASSERT_EQ(m.size(), 3u);
  EXPECT_EQ(m[0].colour, 1);
  EXPECT_EQ(m[1].colour, 0);
  ExpectAt(m[1].to, enemy.body.pos, "the attacked unit");
  EXPECT_EQ(m[2].colour, 2) << "the build line, after the organize order drew none";
  for (const UnitRouteMark& k : m) EXPECT_EQ(k.ring, 0);

  // A special order shows only its aim.
  TargetSetPos(&u->specialTarget, 900, 100, 900);
  ASSERT_EQ(UnitOrderSetSpecial(u), 1);
  m = Marks(u);
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m[0].ring, 0);
  EXPECT_EQ(m[0].colour, 5);
  ExpectAt(m[0].from, body, "from the unit");
  ExpectAt(m[0].to, Vec3{900, 100, 900}, "to the aim");
  EXPECT_EQ(m[1].ring, 1);
  EXPECT_EQ(m[1].colour, 5);

  // No orders, no route; a free row none.
  UnitOrderClearAll(u);
  EXPECT_TRUE(Marks(u).empty());
  UnitOrderAddMove(u, 1, 2, 3);
  u->state = UNIT_FREE;
  EXPECT_TRUE(Marks(u).empty());
}

}  // namespace
