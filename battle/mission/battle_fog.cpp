// Fog of war and areas. By day the player sees the whole map; at night only
// the own area and what the own units and objects see. The area grid marks
// the columns each side's forts and objects control; the own area is also
// the player's supply area.

#include "battle/mission/battle_fog.h"

#include "battle/core/battle_state.h"
#include "battle/forts/battle_object.h"
#include "battle/forts/fort.h"
#include "battle/mission/battle_clock.h"
#include "battle/terrain/block_map.h"
#include "battle/units/unit.h"
#include "battle/units/unit_values.h"
#include "shell/battle_tables.h"

namespace {

constexpr int kMarkerFrames = 300;  // minimap blink of a unit seen for the first time
constexpr int kDawn = 360;          // 6:00 still belongs to the night
constexpr int kDusk = 1080;         // so does 18:00
// A radius beyond the map's size covers it all; data may ask for any value.
constexpr int kLongestRadius = MAP_SIZE_X + MAP_SIZE_Z;

int UsedMaxX() {
  return BlockMap.maxX < 0 ? 0 : BlockMap.maxX >= MAP_SIZE_X ? MAP_SIZE_X - 1 : BlockMap.maxX;
}
int UsedMaxZ() {
  return BlockMap.maxZ < 0 ? 0 : BlockMap.maxZ >= MAP_SIZE_Z ? MAP_SIZE_Z - 1 : BlockMap.maxZ;
}

// A radius in columns from a value of the tables, cut toward zero; a value
// that is not a number sees nothing.
int RadiusOf(float r) {
  if (!(r > -1.0f)) return -1;
  if (r >= static_cast<float>(kLongestRadius)) return kLongestRadius;
  return static_cast<int>(r);
}

int ClampedRadius(int r) { return r < -1 ? -1 : r > kLongestRadius ? kLongestRadius : r; }

void ColumnOf(const Vec3& p, int* i, int* k) { BlockWorldToCell(p.x, p.y, p.z, i, nullptr, k); }

// Writes value into the (2r + 1) x (2r + 1) columns around the point's
// column, cut at the map's edges; a negative radius writes nothing.
void SquareSet(uint8_t (*grid)[MAP_SIZE_Z], const Vec3& centre, int r, uint8_t value) {
  if (r < 0) return;
  int ci, ck;
  ColumnOf(centre, &ci, &ck);
  const int i0 = ci - r < 0 ? 0 : ci - r, i1 = ci + r > UsedMaxX() ? UsedMaxX() : ci + r;
  const int k0 = ck - r < 0 ? 0 : ck - r, k1 = ck + r > UsedMaxZ() ? UsedMaxZ() : ck + r;
  for (int i = i0; i <= i1; i++)
    for (int k = k0; k <= k1; k++) grid[i][k] = value;
}

void AllVisible() {
  for (int i = 0; i <= UsedMaxX(); i++)
    for (int k = 0; k <= UsedMaxZ(); k++) BlockMap.visible[i][k] = 1;
}

void MarkSeen(UnitDataRecord& unit) {
  unit.spotted = 1;
  if (unit.side != 1) unit.mapMarker = kMarkerFrames;
}

const ObjectStatusRecord* TypeOf(const ObjectRecord& object) {
  if (object.type < 0 || object.type >= OBJECT_STATUS_COUNT) return nullptr;
  return &ObjectStatus[object.type];
}

bool Working(const ObjectRecord& object) { return object.state > 0 && object.active == 1; }

void NightSight() {
  for (int i = 0; i <= UsedMaxX(); i++)
    for (int k = 0; k <= UsedMaxZ(); k++) BlockMap.visible[i][k] = BlockMap.area[i][k] == 1 ? 1 : 0;
  for (const UnitDataRecord& u : UnitData) {
    if (u.state <= 0 || u.side != 1) continue;
    SquareSet(BlockMap.visible, u.body.pos, RadiusOf(UnitGetSight(&u) * 0.8f), 1);
  }
  for (const ObjectRecord& o : ObjectTable) {
    if (!Working(o) || o.side != 1) continue;
    const ObjectStatusRecord* type = TypeOf(o);
    if (!type) continue;
    const int r = RadiusOf(type->sight);
    if (r >= 1) SquareSet(BlockMap.visible, o.pos, r, 1);
  }
  for (UnitDataRecord& u : UnitData) {
    if (u.state <= 0 || u.spotted) continue;
    int i, k;
    ColumnOf(u.body.pos, &i, &k);
    if (BlockMap.visible[i][k]) MarkSeen(u);
  }
}

}  // namespace

void FogUpdate() {
  const int mode = BattleState.mode;
  if (mode == MODE_CUT_IN || mode == MODE_SCENE) return;
  if (mode == MODE_EDITOR) {
    AllVisible();
    return;
  }
  const int m = BattleClock.now;
  if (m > kDawn && m < kDusk) {
    AllVisible();
    for (UnitDataRecord& u : UnitData)
      if (u.state > 0 && !u.spotted) MarkSeen(u);
    return;
  }
  NightSight();
}

void AreaUpdate() {
  const int mode = BattleState.mode;
  if (mode == MODE_CUT_IN || mode == MODE_SCENE) return;
  for (int i = 0; i <= UsedMaxX(); i++)
    for (int k = 0; k <= UsedMaxZ(); k++) BlockMap.area[i][k] = 0;
  // Only the four area values are written: the minimap colours by them.
  for (const FortRecord& f : FortTable) {
    if (f.inUse == 0 || f.side < 0 || f.side > 3) continue;
    SquareSet(BlockMap.area, f.pos, ClampedRadius(FortAreaRange(&f)), static_cast<uint8_t>(f.side));
  }
  for (const ObjectRecord& o : ObjectTable) {
    if (!Working(o) || o.side < 0 || o.side > 3) continue;
    const ObjectStatusRecord* type = TypeOf(o);
    if (!type || type->repair < 1) continue;
    SquareSet(BlockMap.area, o.pos, ClampedRadius(type->repair), static_cast<uint8_t>(o.side));
  }
}
