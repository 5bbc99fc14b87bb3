// Mission events: the event table and the victory and defeat condition
// texts read from status\event\, the tests of every condition, the lookups
// of units, forts and objects by id prefix, and the check once a frame that
// lets at most one event act.

#include "battle/mission/mission_event.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "battle/core/battle_state.h"
#include "battle/driver/battle_frame.h"
#include "battle/forts/battle_object.h"
#include "battle/forts/fort.h"
#include "battle/mission/battle_clock.h"
#include "battle/terrain/block_map.h"
#include "battle/units/unit.h"
#include "shell/error_log.h"
#include "shell/game_state.h"
#include "shell/math_util.h"
#include "shell/table_loader.h"

// One row per event number; EventClear keeps each row's number field, and EventAct sets on back to
// 0 and counts fired.
EventRecord EventTable[EVENT_COUNT];
// Victory and defeat condition texts. Kind 0 is a victory condition and 1 a defeat condition; the
// on flag is switched by the request actions.
RequestRecord RequestTable[REQUEST_COUNT];

namespace {

// Text width given to every request string, at init and again before each text cell is set.
constexpr int kRequestWidth = 380;
// RowCell clamps parsed row numbers to at least INT_MIN + 1, so a real row can never be mistaken
// for this marker.
constexpr int kSkipRow = INT_MIN;  // the rest of the line is not an event

struct Word {
  const char* text;
  int code;
};

// Column 2 must equal one of these words exactly (strcmp); anything else is reported and leaves
// the condition -1.
constexpr Word kConditions[] = {
    {"なし", COND_NONE},
    {"開始前", COND_BEFORE_START},
    {"勝利後", COND_AFTER_VICTORY},
    {"敗北後", COND_AFTER_DEFEAT},
    {"イベント", COND_EVENT},
    {"イベントAND", COND_EVENT_AND},
    {"イベントOR", COND_EVENT_OR},
    {"所属範囲進入", COND_SIDE_ENTER},
    {"所属全滅", COND_SIDE_WIPED},
    {"所属全制圧", COND_SIDE_ALL_FORTS},
    {"ユニット撃破", COND_UNIT_DOWN},
    {"ユニット進入", COND_UNIT_ENTER},
    {"拠点制圧", COND_FORT_SIDE},
    {"拠点索敵", COND_FORT_SEEN},
    {"オブジェクト破壊", COND_OBJECT_DOWN},
    {"時刻指定", COND_TIME},
    {"タイムアップ", COND_TIME_UP},
    {"選択肢", COND_CHOICE},
};

// Column 7 words. A code EventAct has no case for is still read, and acting on it only counts the
// event as fired.
constexpr Word kActions[] = {
    {"なし", ACT_NONE},
    {"勝利", ACT_VICTORY},
    {"敗北", ACT_DEFEAT},
    {"シナリオ", ACT_SCENARIO},
    {"マップ", ACT_MAP},
    {"ユニット", ACT_UNITS},
    {"ユニット全消去", ACT_UNITS_CLEAR},
    {"BGM再生", ACT_BGM_PLAY},
    {"BGM停止", ACT_BGM_STOP},
    {"現在時刻", ACT_CLOCK},
    {"制限時間", ACT_TIME_LIMIT},
    {"天候", ACT_WEATHER},
    {"士気増減", ACT_MORALE},
    {"行動変化", ACT_BEHAVIOUR},
    {"撤退", ACT_RETREAT},
    {"ユニット変更", ACT_UNIT_CHANGE},
    {"イベントオン", ACT_EVENT_ON},
    {"イベントオフ", ACT_EVENT_OFF},
    {"条件オン", ACT_REQUEST_ON},
    {"条件オフ", ACT_REQUEST_OFF},
    {"条件確認", ACT_REQUEST_SHOW},
    {"作戦タイトル", ACT_CARD_TITLE},
    {"作戦開始", ACT_CARD_START},
    {"作戦完了", ACT_CARD_COMPLETED},
    {"作戦失敗", ACT_CARD_FAILED},
    {"ブラックイン", ACT_BLACK_IN},
    {"ブラックアウト", ACT_BLACK_OUT},
};

// Side codes 1 to 3, the same range Side() accepts in the condition tests.
constexpr Word kSides[] = {{"自軍", 1}, {"敵軍", 2}, {"中立", 3}};
constexpr Word kWeathers[] = {{"晴れ", WEATHER_CLEAR}, {"雨", WEATHER_RAIN}, {"雪", WEATHER_SNOW}};
// Codes 0 to 3, the range EventAct accepts for a behaviour change; anything else there is ignored.
constexpr Word kBehaviours[] = {{"遊撃型", 0}, {"待伏型", 1}, {"侵略型", 2}, {"逃走型", 3}};

// Linear search with exact comparison; *code is written only on a match, so callers preset it to
// -1.
template <size_t N>
bool Lookup(const char* cell, const Word (&words)[N], int* code) {
  for (const Word& w : words) {
    if (std::strcmp(cell, w.text) == 0) {
      *code = w.code;
      return true;
    }
  }
  return false;
}

bool Empty(const FileScanRecord& r) { return r.cell[0] == '\0'; }

// A number cell; an empty one leaves the value unset without a message.
int32_t Number(const FileScanRecord& r) { return Empty(r) ? -1 : TableInt(r); }

// A keyword cell of a list. An empty cell is unset; a word of no list is
// reported, and the value stays unset, which the tests and actions treat
// as inert (never a side -1 that no unit has, never a weather row -1).
template <size_t N>
int32_t Keyword(const FileScanRecord& r, const Word (&words)[N]) {
  int code = -1;
  // An empty cell skips the lookup and returns the preset -1 without a report.
  if (!Empty(r) && !Lookup(r.cell, words, &code)) {
    FileScanError(r);
    return -1;
  }
  return code;
}

// A column range "a_b": a bad split or part is reported by the split and
// gives 0; an empty cell leaves both ends unset.
void Range(const FileScanRecord& r, int32_t* first, int32_t* last) {
  if (Empty(r)) {
    *first = *last = -1;
    return;
  }
  float v[2];
  // A cell like "10_20" gives first 10 and last 20; the bounds are inclusive in InRectangle.
  if (!TableSlash(r, 2, v)) v[0] = v[1] = 0.0f;
  *first = TableNumberToInt(v[0]);
  *last = TableNumberToInt(v[1]);
}

void Text(const FileScanRecord& r, char* field) { TableText(r, field, EVENT_STRING_SIZE); }

// A file name of the action: the cell and its extension, refused when it
// could leave the game folder; an empty cell names nothing.
void FileName(const FileScanRecord& r, char* field, const char* extension) {
  if (Empty(r)) {
    field[0] = '\0';
    return;
  }
  // TablePath builds the name with the given extension and reports under "EventLoad"; the field
  // holds at most EVENT_STRING_SIZE bytes.
  TablePath(r, "EventLoad", "", extension, field, EVENT_STRING_SIZE);
}

// A side or weather word of no list makes the whole event inert: an event
// that would act on a side or weather nobody meant must not act at all, nor
// count as fired for the events that wait on it.
template <size_t N>
int32_t EventKeyword(EventRecord& e, const FileScanRecord& r, const Word (&words)[N]) {
  const int32_t code = Keyword(r, words);
  // Only a non-empty, unknown word sets inert; an empty cell stays -1, which Side() and the
  // weather range check refuse without blocking the event.
  if (code == -1 && !Empty(r)) e.inert = 1;
  return code;
}

// Columns 3..6 by the condition read in column 2.
void ConditionCell(EventRecord& e, int k, const FileScanRecord& r) {
  // k is the column minus 3. For the entering conditions v[0] is the side (unit names go to
  // condStrings), v[1]..v[2] bound the cell i range and v[3]..v[4] the k range.
  int32_t* v = e.condValues;
  switch (e.condition) {
    case COND_EVENT:
      if (k == 0) v[0] = Number(r);
      break;
    case COND_EVENT_AND:
    // All four columns are read here, one event number each; -1 marks an unused column.
    case COND_EVENT_OR: v[k] = Number(r); break;
    case COND_SIDE_ENTER:
    case COND_UNIT_ENTER:
      if (k == 0 && e.condition == COND_SIDE_ENTER) v[0] = EventKeyword(e, r, kSides);
      if (k == 0 && e.condition == COND_UNIT_ENTER) Text(r, e.condStrings[0]);
      if (k == 1) Range(r, &v[1], &v[2]);
      if (k == 2) Range(r, &v[3], &v[4]);
      break;
    case COND_SIDE_WIPED:
    case COND_SIDE_ALL_FORTS:
      if (k == 0) v[0] = EventKeyword(e, r, kSides);
      break;
    case COND_UNIT_DOWN:
    case COND_FORT_SEEN:
    case COND_OBJECT_DOWN:
      if (k == 0) Text(r, e.condStrings[0]);
      break;
    case COND_FORT_SIDE:
      if (k == 0) Text(r, e.condStrings[0]);
      if (k == 1) v[0] = EventKeyword(e, r, kSides);
      break;
    case COND_TIME:
    case COND_CHOICE:
      // For time, the test compares v[0] * 60 + v[1] with the clock, so 1 and 30 wait for clock
      // value 90.
      if (k <= 1) v[k] = Number(r);
      break;
    default: break;
  }
}

// Columns 8..11 by the action read in column 7.
void ActionCell(EventRecord& e, int k, const FileScanRecord& r) {
  // k is the column minus 8. Which cells are kept depends on the action already read in column 7.
  int32_t* v = e.actValues;
  switch (e.action) {
    case ACT_SCENARIO:
      if (k == 0) FileName(r, e.actStrings[0], ".sce");
      break;
    case ACT_MAP:
      if (k == 0) FileName(r, e.actStrings[0], ".blo");
      break;
    case ACT_UNITS:
      if (k == 0) FileName(r, e.actStrings[0], ".uni");
      if (k == 1) v[0] = Number(r);
      break;
    case ACT_BGM_PLAY:
      if (k == 0) FileName(r, e.actStrings[0], ".ogg");
      break;
    case ACT_CLOCK:
    case ACT_TIME_LIMIT:
      if (k <= 1) v[k] = Number(r);
      break;
    case ACT_WEATHER:
      if (k == 0) v[0] = EventKeyword(e, r, kWeathers);
      break;
    case ACT_MORALE:
      if (k == 0) Text(r, e.actStrings[0]);
      if (k == 1) v[0] = Number(r);
      break;
    case ACT_BEHAVIOUR:
      if (k == 0) Text(r, e.actStrings[0]);
      // Plain Keyword, not EventKeyword: a bad behaviour word is reported but the event still
      // fires, and EventAct skips the -1.
      if (k == 1) v[0] = Keyword(r, kBehaviours);
      break;
    case ACT_RETREAT:
      if (k == 0) Text(r, e.actStrings[0]);
      break;
    case ACT_UNIT_CHANGE:
      if (k == 0) Text(r, e.actStrings[0]);
      if (k == 1) Text(r, e.actStrings[1]);
      if (k == 2) v[0] = Number(r);
      break;
    case ACT_EVENT_ON:
    case ACT_EVENT_OFF:
    case ACT_REQUEST_ON:
    // Up to four event or request numbers; unset (-1) and out-of-range values are skipped when
    // switched.
    case ACT_REQUEST_OFF: v[k] = Number(r); break;
    default: break;
  }
}

// Column 0 of a line: its row number, or kSkipRow for a line that is not
// an event (a header). True when the cell belongs to a row of the table;
// a row out of range is reported for every cell of its line.
bool RowCell(const FileScanRecord& r, int& row, int (*check)(int, const char*), const char* name) {
  // row is the caller's variable and lives across the cells of a line; only column 0 changes it,
  // and later cells reuse it.
  if (r.cellColumn == 0) {
    if (StringIsNumber(r.cell)) {
      const long v = std::strtol(r.cell, nullptr, 10);
      // strtol saturates outside long; the clamp fits int while keeping INT_MIN free for kSkipRow.
      row = v <= INT_MIN ? INT_MIN + 1 : v > INT_MAX ? INT_MAX : static_cast<int>(v);
    } else {
      row = kSkipRow;
    }
  }
  if (row == kSkipRow) return false;
  // A numeric but out-of-range row fails here, and the check reports it once for each cell of that
  // line.
  return check(row, name) == 1;
}

// Returns the first live row, in table order, whose id starts with name, so the earliest match
// wins when several ids share a prefix.
template <typename Thing>
const Thing* FirstMatch(const Thing* table, int count, const char* name,
                        bool (*live)(const Thing&)) {
  for (int i = 0; i < count; i++) {
    if (live(table[i]) && EventNameMatch(table[i].id, static_cast<int>(sizeof table[i].id), name))
      return &table[i];
  }
  return nullptr;
}

bool UnitInTable(const UnitDataRecord& u) { return u.state != 0; }
bool ObjectInTable(const ObjectRecord& o) { return o.state != 0; }
bool FortInTable(const FortRecord& f) { return f.inUse != 0; }

bool EventNumber(int32_t v) { return v >= 0 && v < EVENT_COUNT; }
bool Side(int32_t v) { return v >= 1 && v <= 3; }

// fired is counted up by EventAct, so an event counts from its first act onward.
bool FiredEvent(int32_t v) { return EventNumber(v) && EventTable[v].fired >= 1; }

// Condition 20 and 31: the unit stands on a column of the rectangle.
bool InRectangle(const UnitDataRecord& u, const int32_t* v) {
  int i, k;
  // Only the horizontal cell indices i and k are compared; the vertical one is not asked for.
  BlockWorldToCell(u.body.pos.x, u.body.pos.y, u.body.pos.z, &i, nullptr, &k);
  return v[1] <= i && i <= v[2] && v[3] <= k && k <= v[4];
}

// These actions are handed to EventDeferred instead of being run inside EventCheck.
bool Deferred(int action) {
  switch (action) {
    case ACT_VICTORY:
    case ACT_DEFEAT:
    case ACT_SCENARIO:
    case ACT_REQUEST_SHOW:
    case ACT_CARD_START:
    case ACT_CARD_COMPLETED:
    case ACT_CARD_FAILED: return true;
    default: return false;
  }
}

}  // namespace

// Prefix match: id "AB01" matches "AB" (2 <= 4, equal bytes) but not "AB012" (5 > 4). A name of
// length 0 matches any id.
int EventNameMatch(const char* id, int idSize, const char* name) {
  if (!id || !name || idSize <= 0) return 0;
  const size_t idLength = strnlen(id, static_cast<size_t>(idSize));
  const size_t nameLength = strnlen(name, EVENT_STRING_SIZE);
  return nameLength <= idLength && std::memcmp(id, name, nameLength) == 0 ? 1 : 0;
}

// Zeroes the row (on, inert, fired, delay and strings), then marks condition, action and every
// value unset with -1.
void EventClear(EventRecord* event) {
  const int32_t number = event->number;
  *event = EventRecord{};
  event->number = number;
  event->condition = event->action = -1;
  for (int32_t& v : event->condValues) v = -1;
  for (int32_t& v : event->actValues) v = -1;
}

void EventInit() {
  // The number is written first because EventClear copies it back after the reset.
  for (int i = 0; i < EVENT_COUNT; i++) {
    EventTable[i].number = i;
    EventClear(&EventTable[i]);
  }
  for (RequestRecord& r : RequestTable) {
    r.on = 0;
    r.kind = 0;
    StringInit(r.text);
    r.text.maxWidth = kRequestWidth;
  }
}

int EventLoad(int mission) {
  EventInit();
  char path[64];
  // Mission 7 reads status\event\0007e.csv, and then 0007r.csv only when the event file loaded
  // with result 1. Either way the result is 0.
  std::snprintf(path, sizeof path, "status\\event\\%04de.csv", mission);
  if (TableLoad(path, "EventLoad", EventStringScan) == 1) {
    std::snprintf(path, sizeof path, "status\\event\\%04dr.csv", mission);
    TableLoad(path, "EventLoad", RequestStringScan);
  }
  return 0;
}

void EventStringScan(FileScanRecord& r, int& row) {
  // Called once per cell. Columns are 0 row, 1 on, 2 condition, 3-6 its values, 7 action, 8-11 its
  // values and 12 delay.
  if (!RowCell(r, row, EventNumberCheck, "EventStringScan")) return;
  EventRecord& e = EventTable[row];
  const int column = r.cellColumn;
  if (column == 1) {
    e.on = Empty(r) ? 0 : static_cast<uint8_t>(TableFlag(r));
  } else if (column == 2 || column == 7) {
    int code = -1;
    const bool known =
        column == 2 ? Lookup(r.cell, kConditions, &code) : Lookup(r.cell, kActions, &code);
    // An unknown word is reported and stored as -1, which both ConditionCell and ActionCell treat
    // as having no cells.
    if (!Empty(r) && !known) FileScanError(r);
    (column == 2 ? e.condition : e.action) = code;
  } else if (column >= 3 && column <= 6) {
    ConditionCell(e, column - 3, r);
  } else if (column >= 8 && column <= 11) {
    ActionCell(e, column - 8, r);
  } else if (column == 12) {
    // Tested passes to wait. With 3, EventCheck counts 2, 1, 0 and acts on the third pass; with 0
    // or an empty cell it acts on the first.
    e.delay = Empty(r) ? 0 : TableInt(r);
  }
}

void RequestStringScan(FileScanRecord& r, int& row) {
  if (!RowCell(r, row, RequestNumberCheck, "RequestStringScan")) return;
  RequestRecord& q = RequestTable[row];
  switch (r.cellColumn) {
    case 1: q.on = Empty(r) ? 0 : static_cast<uint8_t>(TableFlag(r)); break;
    case 2:
      // Other words leave kind unchanged, 0 from EventInit.
      if (std::strcmp(r.cell, "勝利条件") == 0) q.kind = 0;
      if (std::strcmp(r.cell, "敗北条件") == 0) q.kind = 1;
      break;
    case 3:
      q.text.maxWidth = kRequestWidth;
      StringSet(q.text, r.cell);
      break;
    default: break;
  }
}

int EventNumberCheck(int n, const char* name) {
  if (n >= 0 && n < EVENT_COUNT) return 1;
  ErrorReportFormat("%s 不正なイベントナンバー %d", name, n);
  return 0;
}

int RequestNumberCheck(int n, const char* name) {
  if (n >= 0 && n < REQUEST_COUNT) return 1;
  ErrorReportFormat("%s 不正な条件ナンバー %d", name, n);
  return 0;
}

// Returns -1 when no live unit matches, so a unit already gone from the table never meets the
// unit-down condition.
int EventUnitDead(const char* name) {
  const UnitDataRecord* u = FirstMatch(UnitData, UNIT_COUNT, name, UnitInTable);
  if (!u) return -1;
  return u->hp <= 0.0f ? 1 : 0;
}

int EventObjectBroken(const char* name) {
  const ObjectRecord* o = FirstMatch(ObjectTable, OBJECT_COUNT, name, ObjectInTable);
  if (!o) return -1;
  return o->hp <= 0.0f ? 1 : 0;
}

int EventFortSide(const char* name) {
  const FortRecord* f = FirstMatch(FortTable, FORT_COUNT, name, FortInTable);
  return f ? f->side : -1;
}

int EventFortSeen(const char* name) {
  const FortRecord* f = FirstMatch(FortTable, FORT_COUNT, name, FortInTable);
  if (!f) return -1;
  int i, k;
  BlockWorldToCell(f->pos.x, f->pos.y, f->pos.z, &i, nullptr, &k);
  // Gives whatever the visibility grid holds at the fort's cell; the condition fires only on 1.
  return BlockMap.visible[i][k];
}

int EventConditionTest(const EventRecord* event) {
  // Rows that are off, inert or null never pass, whatever their condition.
  if (!event || !event->on || event->inert) return 0;
  const int32_t* v = event->condValues;
  const char* name = event->condStrings[0];
  switch (event->condition) {
    case COND_EVENT: return FiredEvent(v[0]) ? 1 : 0;
    case COND_EVENT_AND:
      // Unset or out-of-range numbers are ignored, so a row with none set passes at once.
      for (int i = 0; i < EVENT_VALUES; i++)
        if (EventNumber(v[i]) && !FiredEvent(v[i])) return 0;
      return 1;
    case COND_EVENT_OR:
      for (int i = 0; i < EVENT_VALUES; i++)
        if (FiredEvent(v[i])) return 1;
      return 0;
    case COND_SIDE_ENTER:
      if (!Side(v[0])) return 0;
      for (const UnitDataRecord& u : UnitData)
        if (u.state > 0 && u.side == v[0] && InRectangle(u, v)) return 1;
      return 0;
    case COND_SIDE_WIPED:
      if (!Side(v[0])) return 0;
      // True as well when the side never had a live unit.
      for (const UnitDataRecord& u : UnitData)
        if (u.state > 0 && u.side == v[0]) return 0;
      return 1;
    case COND_SIDE_ALL_FORTS:
      if (!Side(v[0])) return 0;
      // Forts not in use are ignored, so with no forts in use this passes.
      for (const FortRecord& f : FortTable)
        if (f.inUse != 0 && f.side != v[0]) return 0;
      return 1;
    case COND_UNIT_DOWN: return EventUnitDead(name) == 1 ? 1 : 0;
    case COND_UNIT_ENTER:
      for (const UnitDataRecord& u : UnitData)
        if (u.state > 0 && EventNameMatch(u.id, UNIT_ID_SIZE, name) && InRectangle(u, v)) return 1;
      return 0;
    case COND_FORT_SIDE: return Side(v[0]) && EventFortSide(name) == v[0] ? 1 : 0;
    case COND_FORT_SEEN: return EventFortSeen(name) == 1 ? 1 : 0;
    case COND_OBJECT_DOWN: return EventObjectBroken(name) == 1 ? 1 : 0;
    case COND_TIME: return static_cast<int64_t>(v[0]) * 60 + v[1] == BattleClock.now ? 1 : 0;
    case COND_TIME_UP:
      // A limit of 0 means none; it counts only once the battle's ticks reach it.
      return BattleState.timeLimit >= 1 && BattleState.ticks >= BattleState.timeLimit ? 1 : 0;
    case COND_CHOICE:
      if (v[0] < 0 || v[0] >= GAME_CHOICE_COUNT) return 0;
      return GameState.choice[v[0]] == v[1] ? 1 : 0;
    default: return 0;
  }
}

void EventCheck() {
  // Runs only on passes the frame driver grants for events.
  if (BattlePassRepeat(PASS_EVENTS) == 0) return;
  // Table order decides: the first row whose condition holds and whose delay has run out acts, and
  // later rows are not tested or counted down on that pass.
  for (int n = 0; n < EVENT_COUNT; n++) {
    EventRecord& e = EventTable[n];
    if (!EventConditionTest(&e)) continue;
    if (e.delay > INT_MIN) e.delay -= 1;
    if (e.delay > 0) continue;
    // The row stays on until EventAct runs for it, so while it waits its condition is tested and
    // its delay counted on later passes.
    if (Deferred(e.action)) {
      EventDeferred.on = 1;
      EventDeferred.event = n;
    } else {
      EventAct(n);
    }
    // At most one event acts or is deferred per pass.
    return;
  }
}
