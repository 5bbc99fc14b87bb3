// Forts: the strongholds of a map, with docks that produce units, enemy
// reinforcements, supply of the own area, capture and repair, and routes
// along which their units march.
#pragma once

#include <cstdint>

#include "platform/draw3d.h"

struct AtkDataRecord;

constexpr int FORT_COUNT = 11;
constexpr int FORT_MODEL_COUNT = 256;  // battle\fort\NNNN\NNNN.mv1
constexpr int FORT_DOCKS = 4;
constexpr int FORT_ROUTES = 10;
constexpr int FORT_ROUTE_NODES = 10;
constexpr int FORT_NAME_SIZE = 32;

struct FortRecord {
  int32_t model;              // own model instance, -1 none
  int32_t index;              // the row's own number, kept by every clear
  int32_t modelNumber;        // FortBaseModel slot 0..255
  int32_t side;               // 1 own, 2 enemy, 3 neutral
  char name[FORT_NAME_SIZE];  // display name
  char id[FORT_NAME_SIZE];    // events and tutorials find the fort by it
  Vec3 pos;
  float dir;                         // yaw, radians
  int32_t inUse;                     // 1 while the row is a fort of the map
  int32_t lastDock;                  // number of docks - 1, 0..3
  Vec3 dockExit;                     // where produced units appear
  int32_t dockUnitType[FORT_DOCKS];  // UnitStatus row in production, -1 idle
  float dockProgress[FORT_DOCKS];    // production progress in ticks
  int32_t reinforcements;            // refills left of a hostile fort's docks
  int32_t reinforceType;             // UnitStatus row of the reinforcements
  int32_t reinforceLevel;            // 1..3, the reinforcements' infantry
  float reinforceSpeed;              // progress per step of a non-own fort's docks
  float hp;                          // durability
  float hpMax;
  int32_t supplyTicks;   // steps since the last supply pass
  int32_t supplyLevel;   // 0..3, kept for the map file and the editor
  int32_t hitFlash;      // frames of the flashing bar after a hit
  int32_t repairGlow;    // frames of the green glow after a repair
  int32_t captureFunds;  // paid to the player on capture
  int32_t captureSoldiers;
  int32_t captureMedals;
  uint8_t capturedOnce;            // 1 after the player's first capture
  int32_t routeLast[FORT_ROUTES];  // last node index per route, -1 empty
  int32_t routeFort[FORT_ROUTES];  // the fort each route leads to
  Vec3 routeNodes[FORT_ROUTES][FORT_ROUTE_NODES];
};

extern FortRecord FortTable[FORT_COUNT];
extern int32_t FortBaseModel[FORT_MODEL_COUNT];

void FortInit();
int FortBaseModelLoad(int n);
void FortDeleteAll();
void FortClear(FortRecord* fort);
void FortSet(FortRecord* fort, int modelNumber);
// The fort's own instance of the base model of its model number, made
// afresh (the old one deleted).
void FortModelRenew(FortRecord* fort);
void FortDelete(FortRecord* fort);
void FortDraw();
void FortLabelDraw();
// Once a frame: every fort in use, game-speed times under the freeze rule.
void FortUpdate();
void FortUpdateOne(FortRecord* fort);
// 0 already down, 2 captured by this attack, 3 still standing.
int FortDamage(FortRecord* fort, AtkDataRecord* attack);
void FortCapture(FortRecord* fort, int side);
void FortRepair(FortRecord* fort, float amount);
int FortCameraStep(float x, float y, float z);
// The finished unit of the dock comes out, with its camera scene: 1. 0 when
// it cannot (a bad dock or unit type, or no free unit row: the unit stays
// in the dock and nothing is played).
int FortDockExit(FortRecord* fort, int dock);
int FortAreaRange(const FortRecord* fort);
int FortSupplyInterval(const FortRecord* fort);

// The squads a unit of a hostile or neutral fort gets: its type's highest
// squad slot + 1 (0 for a bad type).
int FortSquadCount(int unitType);
// One supply pass: every live unit of the fort's side within the supply
// area is repaired. The number of units repaired.
int FortSupply(FortRecord* fort);
// 1 when the column of (x, z) lies within FortAreaRange columns of the
// fort's on both axes (columns clamped to the map).
int FortAreaContains(const FortRecord* fort, float x, float z);
// A fort whose maximum durability is 0 or less (or not a number) could
// never be hit nor captured: it gets the cleared value 1000, full, with a
// report under name. 1 when mended. The map reader calls it for each fort
// it reads; the update and the damage routine call it too.
int FortHpMaxCheck(FortRecord* fort, const char* name);

// The scenes of a fort, each a battle frame loop in camera-scene mode that
// ends at once when the window closes: the camera glides to the point and
// the loop ends after the first presented frame once it is there; or the
// world is shown for that many presented frames.
void FortCameraScene(float x, float y, float z);
void FortSceneHold(int frames);
