// The tables of the story side, read once at start-up from status\: the
// missions, the conversations and reference-room entries offered between
// them, and the promotion, development and training lines of the roster.
// The game state and the intermission screens read them by index.
//
// As with the battle tables, every index field holds a row of the table it
// names (or -1 where the field says "-1 none"), and every path field is a
// path inside the game folder.
#pragma once

#include "shell/file_scan.h"

constexpr int MISSION_STATUS_COUNT = 101;
constexpr int SPEEK_STATUS_COUNT = 301;
constexpr int REFERENCE_STATUS_COUNT = 256;
constexpr int PROMOTION_STATUS_COUNT = 16;
constexpr int DEVELOP_STATUS_COUNT = 4;
constexpr int TRAINING_STATUS_COUNT = 8;

constexpr int ROSTER_MEMBER_COUNT = 16;  // the player's unit, one PromotionStatus row each
constexpr int MISSION_MEMBER_COUNT = 10;
constexpr int LEVEL_COUNT = 4;  // promotion, development and training levels 0..3

constexpr int CAMPAIGN_TEXT_SIZE = 64;

struct MissionStatusRecord {
  char name[CAMPAIGN_TEXT_SIZE];
  int episode;                           // shown as "第%02d話"
  int backPicture;                       // intermission\back2\NNNN.bmp; below 0 the screen's own
  int members[MISSION_MEMBER_COUNT];     // roster members taking part, -1 none
  int promotable[MISSION_MEMBER_COUNT];  // roster members offered for promotion, -1 none
  int reward;                            // funds added after a victory
};

// A conversation of the intermission.
struct SpeekStatusRecord {
  char title[CAMPAIGN_TEXT_SIZE];
  char script[CAMPAIGN_TEXT_SIZE];  // intermission\speek\<cell>.sce
  int partnerIcon;                  // pilot icon of the partner
  int mission;                      // the mission it is offered in, -1 never
  int after;                        // the conversation to be seen first, -1 none
};

enum : int {
  REFERENCE_NATIONS = 0,
  REFERENCE_UNITS = 1,
  REFERENCE_WARS = 2,
  REFERENCE_PLACES = 3,
  REFERENCE_PEOPLE = 4,
  REFERENCE_FAMILY = 5,
  REFERENCE_LEGS = 6,
  REFERENCE_OTHER = 7,
};

// An entry of the reference room, available from an opening mission until
// a closing one.
struct ReferenceStatusRecord {
  char title[CAMPAIGN_TEXT_SIZE];
  char textFile[CAMPAIGN_TEXT_SIZE];  // intermission\reference\<cell>.txt
  int category;                       // REFERENCE_*
  int open[2];                        // missions, -1 none
  int close[2];
};

// One roster member's promotion line.
struct PromotionStatusRecord {
  int maxLevel;                // no promotion at or above it; 0..LEVEL_COUNT - 1
  int value[LEVEL_COUNT];      // promotion value per level (no column fills it)
  int unitType[LEVEL_COUNT];   // UnitStatus row at each level
  int medalCost[LEVEL_COUNT];  // medals to rise from levels 0..2
};

// A development line (unit types) or a training line (infantry types).
struct DevelopStatusRecord {
  int maxLevel;           // 0..LEVEL_COUNT - 1
  int type[LEVEL_COUNT];  // what levels 0..2 provide: a UnitStatus (InfantryStatus) row, -1 none
  int cost[LEVEL_COUNT];  // funds to rise from levels 0 and 1
};
using TrainingStatusRecord = DevelopStatusRecord;

extern MissionStatusRecord MissionStatus[MISSION_STATUS_COUNT];
extern SpeekStatusRecord SpeekStatus[SPEEK_STATUS_COUNT];
extern ReferenceStatusRecord ReferenceStatus[REFERENCE_STATUS_COUNT];
extern PromotionStatusRecord PromotionStatus[PROMOTION_STATUS_COUNT];
extern DevelopStatusRecord DevelopStatus[DEVELOP_STATUS_COUNT];
extern TrainingStatusRecord TrainingStatus[TRAINING_STATUS_COUNT];

// Defaults, then status\missionstatus.csv (speekstatus, referencestatus,
// promotionstatus, developstatus, trainingstatus). 1 when the file was read,
// 0 when it could not be opened (the defaults stay).
int MissionStatusInit();
int SpeekStatusInit();
int ReferenceStatusInit();
int PromotionStatusInit();
int DevelopStatusInit();
int TrainingStatusInit();

void MissionStringScan(FileScanRecord& record, int& row);
void SpeekStringScan(FileScanRecord& record, int& row);
void ReferenceStringScan(FileScanRecord& record, int& row);
void PromotionStringScan(FileScanRecord& record, int& row);
void DevelopStringScan(FileScanRecord& record, int& row);
void TrainingStringScan(FileScanRecord& record, int& row);
