/*
 * Checks the battle harness on which determinism tests rely. One seed must replay a
 * four-against-four battle identically, frame by frame. Another seed must part from it somewhere.
 * A one-step change in a single HP must show in the digest, its hash and the diff. A script must
 * move the mouse. FourAgainstFour builds the map and unit types, spawns both sides, starts an
 * empty script and then steps, storing one digest each frame until a side has no units left.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "battle/core/battle_state.h"
#include "battle/units/unit.h"
#include "battle/units/unit_order.h"
#include "shell/input_action.h"
#include "tests/battle/support/battle_harness.h"
#include "tests/battle/support/battle_world_fixture.h"
#include "tests/battle/support/map_builder.h"

namespace {

// kType is the plain type and kType + 1 the cannon. Sides pick them alternately, offset by one, so
// each own unit faces the other type.
constexpr int kType = 21;

class BattleHarnessTest : public BattleWorldTest {};

// Four against four on a small map with a low wall between the sides, both
// sides on the AI (the player's units automatic), at game speed 3: the
// digest of every frame until one side is gone.
std::vector<WorldDigest> FourAgainstFour(uint32_t seed, int limit) {
  BattleHarness::Options o;
  o.seed = seed;
  o.speed = 3;
  BattleHarness h(o);
  MapBuilder map(20, 3, 20);
  map.Floor();
  for (int i = 8; i <= 10; i++) map.Column(i, 10, 3);
  HarnessTypeDesc type;
  type.attack = 150;
  type.defence = 20;
  h.SetUnitType(kType, HarnessUnitType(type));
  HarnessTypeDesc cannon = type;
  cannon.weaponKind = WEAPON_CANNON;
  cannon.fireMode = FIRE_ALTERNATE;
  h.SetUnitType(kType + 1, HarnessUnitType(cannon));
  for (int i = 0; i < 4; i++) {
    UnitDataRecord* own = h.Spawn(kType + i % 2, 1, 1200 + 500 * i, 1000, 0.0f);
    own->autoMode = 1;
    own->pilot = 1;
    UnitDataRecord* enemy = h.Spawn(kType + (i + 1) % 2, 2, 1300 + 500 * i, 2800, 3.141592f);
    enemy->credit = 100;
  }
  std::vector<WorldDigest> frames;
  h.StartScript("");
  for (int f = 0; f < limit; f++) {
    h.Frame();
    frames.push_back(h.Digest());
    // The loop stops as soon as a side is empty, so fewer than `limit` digests means the battle
    // was decided.
    if (frames.back().UnitsOf(1) == 0 || frames.back().UnitsOf(2) == 0) break;
  }
  return frames;
}

TEST_F(BattleHarnessTest, OneSeedGivesTheSameBattleFrameByFrame) {
  constexpr int kLimit = 6000;
  const std::vector<WorldDigest> first = FourAgainstFour(11, kLimit);
  ASSERT_LT(first.size(), static_cast<size_t>(kLimit)) << "no side won:\n" << first.back().Text();
  const WorldDigest& end = first.back();
  EXPECT_TRUE(end.UnitsOf(1) == 0 || end.UnitsOf(2) == 0);
  // Over 100 random draws shows that the battle really used the generator, so an identical replay
  // is not owed to there being no randomness at all.
  EXPECT_GT(end.randomDraws, 100u);
  const std::vector<WorldDigest> second = FourAgainstFour(11, kLimit);
  ASSERT_EQ(second.size(), first.size());
  for (size_t f = 0; f < first.size(); f++) {
    ASSERT_TRUE(first[f] == second[f]) << "frame " << f << "\n" << DigestDiff(first[f], second[f]);
    ASSERT_EQ(first[f].Hash(), second[f].Hash());
  }
  // Another seed scatters the shots otherwise: the runs part somewhere.
  const std::vector<WorldDigest> other = FourAgainstFour(12, kLimit);
  // A different length also counts as parting, and the loop below then does not need to compare
  // the frames.
  bool parted = other.size() != first.size();
  for (size_t f = 0; !parted && f < first.size(); f++) parted = first[f] != other[f];
  EXPECT_TRUE(parted);
}

TEST_F(BattleHarnessTest, TheDigestTellsEveryBitAndNamesWhereRunsPart) {
  BattleHarness h;
  MapBuilder(8, 2, 8).Floor();
  h.SetUnitType(kType, HarnessUnitType());
  UnitDataRecord* u = h.Spawn(kType, 2, 500, 500);
  h.Spawn(kType, 1, 1200, 500);
  const WorldDigest a = h.Digest();
  // std::nextafter moves the HP by the smallest float step. The digest must still tell the two
  // apart, and the diff must name only unit 0, the first one spawned.
  u->hp = std::nextafter(u->hp, 0.0f);
  const WorldDigest b = h.Digest();
  EXPECT_TRUE(a != b);
  EXPECT_NE(a.Hash(), b.Hash());
  const std::string diff = DigestDiff(a, b);
  EXPECT_NE(diff.find("unit 0 side 2"), std::string::npos) << diff;
  EXPECT_EQ(diff.find("unit 1"), std::string::npos) << diff;
  EXPECT_EQ(DigestDiff(a, a), "");
  EXPECT_EQ(a.UnitsOf(2), 1);
}

TEST_F(BattleHarnessTest, AScriptDrivesTheMouseOfTheFrames) {
  BattleHarness h;
  MapBuilder(8, 2, 8).Floor();
  // The mouse is scripted at frames 0 and 3. After five frames it must sit at the last scripted
  // position, and the battle frame count must be 5.
  ASSERT_TRUE(h.StartScript("0 mouse 100 100 0\n3 mouse 321 234 0\n"));
  h.Run(5);
  EXPECT_EQ(MouseState.x, 321);
  EXPECT_EQ(MouseState.y, 234);
  EXPECT_EQ(BattleState.frame, 5);
  std::string error;
  BattleHarness bad;
  // An unknown script command makes StartScript fail and fill in the error text.
  EXPECT_FALSE(bad.StartScript("0 fly away\n", &error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
