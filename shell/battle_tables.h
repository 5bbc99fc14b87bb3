// The five tables of the things of a battle, read once at start-up from
// status\ and then only read by index: terrain blocks, unit types (walking
// tanks with their pilots), special weapons, infantry squad types and
// buildable objects.
//
// Every index field holds a row of the table it names (or -1 where the
// field says "-1 none"); values from the file that do not are refused at
// load, so readers may index with them directly.
#pragma once

#include "platform/draw3d.h"
#include "shell/file_scan.h"

constexpr int BLOCK_STATUS_COUNT = 501;
constexpr int UNIT_STATUS_COUNT = 256;
constexpr int SPECIAL_STATUS_COUNT = 256;
constexpr int INFANTRY_STATUS_COUNT = 64;
constexpr int OBJECT_STATUS_COUNT = 256;

// The tables other numbers of these rows point into.
constexpr int BLOCK_IMAGE_COUNT = 501;    // battle\block\NNNN.bmp
constexpr int PILOT_ICON_COUNT = 29;      // status\pilot\NNNN.bmp
constexpr int VEHICLE_ICON_COUNT = 87;    // status\vehicle\NNNN.bmp
constexpr int INFANTRY_ICON_COUNT = 8;    // status\infantry\NNNN.bmp
constexpr int VEHICLE_MODEL_COUNT = 256;  // battle\vehicle\NNNN\NNNN.mv1
constexpr int INFANTRY_MODEL_COUNT = 65;
constexpr int OBJECT_MODEL_COUNT = 256;
constexpr int UNIT_INFANTRY_SLOTS = 8;  // squads a unit can carry at most

constexpr int STATUS_NAME_SIZE = 40;
constexpr int STATUS_TEXT_SIZE = 200;
constexpr int STATUS_PATH_SIZE = 64;

// Leg kinds, also the target kinds 0..3 of the damage rates (4 is structures).
enum : int { LEG_PRECISION = 0, LEG_BIPED = 1, LEG_MULTI = 2, LEG_INFANTRY = 3 };
// Ground kinds of a block, also the index of the ground rates.
enum : int {
  GROUND_ROAD = 0,
  GROUND_EARTH = 1,
  GROUND_WATER = 2,
  GROUND_DESERT = 3,
  GROUND_SNOW = 4
};
constexpr int TARGET_KIND_COUNT = 5;
constexpr int GROUND_KIND_COUNT = 5;
enum : int { WEAPON_MACHINE_GUN = 0, WEAPON_CANNON = 1 };
enum : int { FIRE_SINGLE = 0, FIRE_BOTH = 1, FIRE_ALTERNATE = 2 };

struct BlockStatusRecord {
  char name[STATUS_NAME_SIZE];    // for the map editor
  char remark[STATUS_NAME_SIZE];  // for the map editor
  int topImage;                   // block image of the top face, 0..500
  int sideImage;                  // block image of the side faces, 0..500
  unsigned int topColour;         // vertex colour (g, g, g, 255) from the grey level
  unsigned int sideColour;
  int groundKind;          // GROUND_*
  unsigned int mapColour;  // screen colour on the minimap
};

struct UnitStatusRecord {
  char pilotName[STATUS_NAME_SIZE];
  int pilotIcon;  // 0..PILOT_ICON_COUNT - 1
  char unitName[STATUS_NAME_SIZE];
  int unitIcon;  // 0..VEHICLE_ICON_COUNT - 1
  int model;     // 0..VEHICLE_MODEL_COUNT - 1
  int legKind;   // LEG_*
  float hp;      // maximum HP
  float attack;
  float defence;
  float move;
  float reserved;                       // read and kept; nothing uses it
  float range;                          // search radius 800 + 30 x range
  float sight;                          // for the fog of war
  float build;                          // build and repair power
  float kindRate[TARGET_KIND_COUNT];    // damage rate against leg kinds 0..3 and structures
  float groundRate[GROUND_KIND_COUNT];  // rate on each ground kind
  int weaponKind;                       // WEAPON_*
  int fireMode;                         // FIRE_*
  int infantryMax;   // the highest squad slot, -1..UNIT_INFANTRY_SLOTS - 1 (-1 carries none)
  int specials[3];   // SpecialStatus rows, -1 none
  int buildable[4];  // ObjectStatus rows, -1 none; the build command needs the first
  Vec3 scale;        // model scale
  Vec3 offset;       // model draw offset
  Vec3 size;         // half sizes of the box body
  float walkSpeed;   // play rate of the walk (negated walking backward)
  float shadowSize;  // disc shadow under the unit
  int price;         // production price at a fort, -1 not produced
  int buildTime;     // production time in battle ticks (the table gives minutes)
};

// What a special weapon is aimed at; 3 to 5 need no target.
enum : int {
  SPECIAL_TARGET_ENEMY = 0,
  SPECIAL_TARGET_FRIEND = 1,
  SPECIAL_TARGET_AREA = 2,
  SPECIAL_TARGET_AROUND = 3,
  SPECIAL_TARGET_SELF = 4,
  SPECIAL_TARGET_ALL = 5,
  SPECIAL_TARGET_STRUCTURE = 6,
};
constexpr int SPECIAL_EFFECT_COUNT = 23;      // effect kinds 0..22
constexpr int SPECIAL_ATTACK_TYPE_COUNT = 9;  // attack types 0..8
enum : int { SPECIAL_ATTACK_CUT_IN = 8 };

struct SpecialStatusRecord {
  char name[STATUS_NAME_SIZE];
  char description[STATUS_TEXT_SIZE];
  char line[STATUS_TEXT_SIZE];       // the pilot's line when it is used
  char voiceFile[STATUS_PATH_SIZE];  // voice path: the first part and then "<part>.wav"
  int target;                        // SPECIAL_TARGET_*
  int moraleCost;                    // morale needed and spent
  float power;                       // damage, or the duration in seconds of a status effect
  float burstDamage;                 // multi-hit kinds: damage of each hit
  int burstCount;                    //   and the number of hits
  float range;                       // to the target
  float heightRange;                 // height difference to the target
  float areaRadius;                  // of the area kinds
  int needsSight;                    // 0/1: the target must be in the line of sight
  int effect;                        // 0..SPECIAL_EFFECT_COUNT - 1
  int attackType;                    // 0..SPECIAL_ATTACK_TYPE_COUNT - 1
  int variant;                       // by attack type; the cut-in number of type 8
  int hasVoice;                      // 0/1
};

struct InfantryStatusRecord {
  char name[STATUS_NAME_SIZE];
  int icon;   // 0..INFANTRY_ICON_COUNT - 1
  int model;  // 0..INFANTRY_MODEL_COUNT - 1
  float hp;
  float bonus[6];  // added to the carrier's attack, defence, move, range, sight, build
  float kindBonus[TARGET_KIND_COUNT];    // added to its rates against the target kinds
  float groundBonus[GROUND_KIND_COUNT];  // added to its ground rates
  int repair;                            // the carrier's HP restored every 180 frames
  int heal;                              // the squads healed every 180 frames
  Vec3 scale;
  Vec3 offset;
  Vec3 size;  // half sizes of the box body
};

struct ObjectStatusRecord {
  char name[STATUS_NAME_SIZE];
  char description[STATUS_TEXT_SIZE];
  int model;  // 0..OBJECT_MODEL_COUNT - 1
  float hp;
  float attack;  // below 1 the object does not fire
  float defence;
  float range;     // firing range in map cells
  float sight;     // in map cells
  int repair;      // for units around it every 180 frames, 0 none
  int weaponKind;  // WEAPON_*
  int buildTime;   // build work that completes it
  int cost;        // funds
  Vec3 scale;
  Vec3 offset;
  Vec3 size;
  int noDepthWrite;  // 0/1
};

extern BlockStatusRecord BlockStatus[BLOCK_STATUS_COUNT];
extern UnitStatusRecord UnitStatus[UNIT_STATUS_COUNT];
extern SpecialStatusRecord SpecialStatus[SPECIAL_STATUS_COUNT];
extern InfantryStatusRecord InfantryStatus[INFANTRY_STATUS_COUNT];
extern ObjectStatusRecord ObjectStatus[OBJECT_STATUS_COUNT];

// Defaults, then status\blockstatus.csv (unitstatus, specialstatus,
// infantrystatus, objectstatus). 1 when the file was read, 0 when it could
// not be opened (the defaults stay).
int BlockStatusInit();
int UnitStatusInit();
int SpecialStatusInit();
int InfantryStatusInit();
int ObjectStatusInit();

// The row parsers: one cell of the running row.
void BlockStringScan(FileScanRecord& record, int& row);
void UnitStringScan(FileScanRecord& record, int& row);
void SpecialStringScan(FileScanRecord& record, int& row);
void InfantryStringScan(FileScanRecord& record, int& row);
void ObjectStringScan(FileScanRecord& record, int& row);
