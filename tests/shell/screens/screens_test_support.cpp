/*
 * Builds save files byte by byte, fills and compares game states field by field, writes input
 * scripts for the scripted driver, and prepares the screen fixture. SaveBytes turns the list from
 * SaveFieldsOf into file bytes, so WriteSlot and the tests' expected file contents follow one
 * field order. SetUp empties the tables once per test; Start must run before each screen call.
 * Letters and TextCalls read the draw record that Start clears.
 */
#include "tests/shell/screens/screens_test_support.h"

#include <cstdio>

#include "platform/draw_record.h"
#include "shell/battle_tables.h"
#include "shell/campaign_tables.h"
#include "shell/config.h"
#include "shell/error_log.h"
#include "shell/math_util.h"
#include "shell/progress_table.h"
#include "shell/ui/system_graph.h"

// "12" becomes '1', 0, '2', 0, '@': five bytes.
std::string SaveFieldBytes(const std::string& text) {
  std::string out;
  for (char c : text) {
    out += c;
    out += '\0';
  }
  return out + '@';
}

// Fields follow each other with only their own '@' between them; -7 becomes '-', 0, '7', 0, '@'.
std::string SaveBytes(const std::vector<int>& fields) {
  std::string out;
  for (int v : fields) out += SaveFieldBytes(std::to_string(v));
  return out;
}

// Five header values, then four values per roster member interleaved member by member, then the
// arrays whole. The reference flags are left out, which is why SameState compares them on their
// own.
std::vector<int> SaveFieldsOf(const GameStateRecord& g) {
  std::vector<int> f = {g.step, g.mission, g.funds, g.soldiers, g.medals};
  for (int i = 0; i < ROSTER_MEMBER_COUNT; i++) {
    f.insert(f.end(), {g.unitType[i], g.promotionValue[i], g.morale[i], g.promotionLevel[i]});
  }
  f.insert(f.end(), std::begin(g.developLevel), std::end(g.developLevel));
  f.insert(f.end(), std::begin(g.trainingLevel), std::end(g.trainingLevel));
  f.insert(f.end(), std::begin(g.developFlag), std::end(g.developFlag));
  f.insert(f.end(), std::begin(g.trainingFlag), std::end(g.trainingFlag));
  f.insert(f.end(), std::begin(g.speekSeen), std::end(g.speekSeen));
  f.insert(f.end(), std::begin(g.choice), std::end(g.choice));
  return f;
}

// The moduli bound the values: step below 256, mission and morale 0..100, levels 0..3, choices
// -1..4. With seed 1, step is 18 and mission 43.
void StateFillDistinct(GameStateRecord* g, int seed) {
  g->step = (17 + seed) % 256;
  g->mission = (42 + seed) % 101;
  g->funds = 123456 + seed;
  g->soldiers = -7 - seed;  // the writer keeps a negative number too
  // Within seed of the largest int, so its text is ten digits long.
  g->medals = 2147483647 - seed;
  for (int i = 0; i < ROSTER_MEMBER_COUNT; i++) {
    g->unitType[i] = (i * 13 + seed) % 256;
    g->promotionValue[i] = -1000 * i - seed;
    g->morale[i] = (i * 7 + seed) % 101;
    g->promotionLevel[i] = (i + seed) % 4;
  }
  for (int i = 0; i < GAME_DEVELOP_LINES; i++) g->developLevel[i] = (i + 1 + seed) % 4;
  for (int i = 0; i < GAME_TRAINING_LINES; i++) g->trainingLevel[i] = (i + 2 + seed) % 4;
  for (int i = 0; i < GAME_DEVELOP_FLAGS; i++) g->developFlag[i] = (i * 3 + seed) % 5 < 2;
  for (int i = 0; i < GAME_TRAINING_FLAGS; i++) g->trainingFlag[i] = (i + seed) % 3 == 0;
  for (int i = 0; i < GAME_SPEEK_FLAGS; i++) g->speekSeen[i] = (i * 5 + seed) % 7 < 3;
  for (int i = 0; i < GAME_CHOICE_COUNT; i++) g->choice[i] = (i + seed) % 6 - 1;
  for (int i = 0; i < GAME_REFERENCE_FLAGS; i++) {
    g->referenceAvail[i] = (i + seed) % 2;
    g->referenceNew[i] = (i + seed) % 3 == 1;
  }
}

bool SameState(const GameStateRecord& a, const GameStateRecord& b) {
  // Copied into vectors so that the arrays compare with ==.
  auto flags = [](const unsigned char(&f)[GAME_REFERENCE_FLAGS]) {
    return std::vector<int>(std::begin(f), std::end(f));
  };
  return SaveFieldsOf(a) == SaveFieldsOf(b) && flags(a.referenceAvail) == flags(b.referenceAvail) &&
         flags(a.referenceNew) == flags(b.referenceNew);
}

// Press(90, KEY_DOWN) gives "90 key down K" and "91 key up K", each on its own line, K being the
// key's number.
std::string Press(int frame, int key) {
  return std::to_string(frame) + " key down " + std::to_string(key) + "\n" +
         std::to_string(frame + 1) + " key up " + std::to_string(key) + "\n";
}

// Presses(90, 2, 4, k) presses at frames 90 and 94.
std::string Presses(int frame, int count, int gap, int key) {
  std::string out;
  for (int i = 0; i < count; i++) out += Press(frame + i * gap, key);
  return out;
}

void ScreenTest::SetUp() {
  UiTest::SetUp();
  for (PromotionStatusRecord& p : PromotionStatus) p = PromotionStatusRecord{};
  // Only the first type is set to -1; the other fields of these rows keep their values.
  for (DevelopStatusRecord& d : DevelopStatus) d.type[0] = -1;
  for (TrainingStatusRecord& t : TrainingStatus) t.type[0] = -1;
  for (MissionStatusRecord& m : MissionStatus) {
    m = MissionStatusRecord{};
    for (int& member : m.members) member = -1;
  }
  for (SpeekStatusRecord& c : SpeekStatus) c.mission = -1;
  for (ReferenceStatusRecord& r : ReferenceStatus)
    r.open[0] = r.open[1] = r.close[0] = r.close[1] = -1;
  for (ProgressStep& row : ProgressTable) row = ProgressStep{};
  for (UnitStatusRecord& u : UnitStatus) u.pilotIcon = 0;
}

// The draw record and the log are cleared last, so the drawing and log lines of the setup itself
// never count in Letters, TextCalls or LogLines.
void ScreenTest::Start(const std::string& script, int frameLimit) {
  RestartWithScript(script, frameLimit);
  ConfigDefault();
  GameConfig.debugDisplay = 1;
  GameConfig.fontMain = kFontMain;
  GameConfig.fontLarge = kFontLarge;
  GameConfig.fontSmall = kFontSmall;
  MakeSystemGraph();
  // Set after MakeSystemGraph, which would otherwise leave its own frame image here.
  SystemGraph.frame[0] = -1;
  for (int& h : StatusGraph.pilot) h = MakeImage(64, 64);
  UnloadSystemSounds();
  ErrorLogClear();
  DrawRecordClear();
}

std::string ScreenTest::Letters() {
  std::string out;
  for (const DrawCall& c : DrawRecordCalls()) {
    if (c.name != "TextDrawFont") continue;
    // A Shift-JIS letter is two bytes with a lead byte first; longer texts are skipped, so Shown
    // matches only text drawn one letter per call.
    const bool one = c.text.size() == 1 ||
                     (c.text.size() == 2 && IsSjisLead(static_cast<unsigned char>(c.text[0])));
    if (one) out += c.text;
  }
  return out;
}

std::vector<DrawCall> ScreenTest::TextCalls(const std::string& text) {
  std::vector<DrawCall> out;
  for (const DrawCall& c : DrawRecordCalls()) {
    if (c.name == "TextDrawFont" && c.text == text) out.push_back(c);
  }
  return out;
}

std::string ScreenTest::SlotPath(int slot) const {
  char name[32];
  // Slot 2 gives "save/savedata02.sav", relative to the game folder dir_.
  std::snprintf(name, sizeof name, "save/savedata%02d.sav", slot);
  return name;
}

void ScreenTest::WriteSlot(int slot, const std::vector<int>& fields) const {
  dir_.Write(SlotPath(slot), SaveBytes(fields));
}
