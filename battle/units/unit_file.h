// Unit placement files (battle\map\*.uni): the units of a map with their
// squads, AI types and move orders, and the player's start positions; read
// into the battle (optionally with the entrance scene) or into the editor.
#pragma once

#include <cstdint>

#include "platform/draw3d.h"

constexpr int PLAYER_SLOTS = 11;     // 1..10 used
constexpr int UNIT_PLACEMENTS = 20;  // units one entrance scene brings at most

struct PlayerSlotRecord {
  int32_t member;  // roster member 0..15, -1 none
  Vec3 pos;
  float dir;
};

struct UnitPlacement {
  int32_t playerSlot;
  int32_t pilot;     // roster member, -1 none
  int32_t unitType;  // UnitStatus row
  char id[32];
  int32_t side;
  Vec3 pos;
  float dir;
  int32_t credit;
  int32_t medal;
  int32_t lastInfantry;  // -1 none
  int32_t infantry[8];   // InfantryStatus rows, -1 none
  int32_t aiType;
  uint8_t face;
  uint8_t autoMode;
  int32_t lastOrder;  // -1 none
  Vec3 orders[16];
  int32_t morale;
};

int UnitSaveSave(const char* path, const PlayerSlotRecord* slots);
int UnitLoad(const char* path);
int UnitLoadAct(const char* path);
int UnitLoadEdit(const char* path, PlayerSlotRecord* slots);
void UnitPlacementClear(UnitPlacement* placement);
int UnitLoadActCheck(int count);
int ActCameraStep(float x, float y, float z);
