// Training of the infantry: funds replace a line's infantry type by the
// next one. Eight lines, more than the list frame holds, so it scrolls.

#include <cstdio>

#include "platform/graphics.h"
#include "platform/kit.h"
#include "shell/bgm_sound.h"
#include "shell/campaign_tables.h"
#include "shell/game_state.h"
#include "shell/ui/back_buffer.h"
#include "shell/ui/dialogs.h"
#include "shell/ui/game_btn.h"
#include "shell/ui/system_graph.h"
#include "shell/ui/widgets.h"
#include "story/intermission/intermission_kit.h"
#include "story/intermission/intermission_panels.h"
#include "story/intermission/intermission_screens.h"

namespace {

constexpr int kRowWidth = 760;

// Maps a raw line number to an index into TrainingStatus. Every caller treats a negative result as
// "no such line" and stops.
int Line(int i) { return IntermissionIndex(i, TRAINING_STATUS_COUNT); }
int Level(int i) { return GameState.trainingLevel[i]; }
int TypeAt(int i, int level) { return IntermissionLevelType(TrainingStatus[i].type, level); }
int CostAt(int i, int level) { return IntermissionLevelCost(TrainingStatus[i].cost, level); }

// Writes the flag only when the infantry type is a valid index into the training flags, so a type
// outside GAME_TRAINING_FLAGS is ignored.
void SetFlag(int type, unsigned char on) {
  if (IntermissionIndex(type, GAME_TRAINING_FLAGS) >= 0) GameState.trainingFlag[type] = on;
}

void DrawFunds() { IntermissionResource(RESOURCE_FUNDS, GameState.funds, 20, 1.0f); }

struct TrainingRows {
  Direction arrow[TRAINING_STATUS_COUNT];

  // value[0] holds the line and value[1] the state worked out when the list was built. Open lines
  // are drawn at full brightness and others dimmed. A line at its top level shows a notice in
  // place of the arrow, the next type and the cost.
  void Draw(const GameBtn& b, int x, int y) {
    const int i = Line(b.value[0]);
    if (i < 0) return;
    const int state = b.value[1];
    const int level = Level(i);
    const int brightness = state == TRAINING_OPEN ? INTERMISSION_FULL : INTERMISSION_DIM;
    const int type = TypeAt(i, level);
    IntermissionShade(brightness);
    IntermissionIcon(IntermissionInfantryIcon(type), x + 35, y + 35);
    IntermissionText(x + 70, y + 25, IntermissionInfantryName(type));
    if (state == TRAINING_TOP) {
      IntermissionShade(INTERMISSION_FULL);
      IntermissionTextCentre(x + 580, y + 25, "これ以上強化できません");
      return;
    }
    // The arrow for each line is kept in the static rows object, so its animation continues across
    // frames while DirectionDisp draws it at this row.
    Direction& a = arrow[i];
    a.x = x + 380;
    a.y = y + 35;
    DirectionDisp(a);
    IntermissionShade(brightness);
    const int next = TypeAt(i, level + 1);
    IntermissionIcon(IntermissionInfantryIcon(next), x + 455, y + 35);
    IntermissionTextRight(x + 690, y + 25, IntermissionInfantryName(next));
    // The letter image is drawn only when it has been loaded, that is, when it is not -1.
    if (SystemGraph.letter[9] != -1)
      ImageDrawRotated(x + 682, y + 53, 0.5, 0, SystemGraph.letter[9], 1);
    char text[16];
    std::snprintf(text, sizeof text, "%d", CostAt(i, level));
    IntermissionTextRight(x + 670, y + 45, text);
  }
};

}  // namespace

// A line is open when its level lies in 0..max-1 and the cost at that level is within the funds.
// The funds test runs last, so it decides the state whenever the cost exceeds the funds.
int TrainingState(int line) {
  const int i = Line(line);
  if (i < 0) return TRAINING_TOP;
  const int level = Level(i);
  int state = TRAINING_OPEN;
  if (level < 0 || level >= IntermissionMaxLevel(TrainingStatus[i].maxLevel)) state = TRAINING_TOP;
  if (CostAt(i, level) > GameState.funds) state = TRAINING_SHORT;
  return state;
}

void TrainingApply(int line) {
  const int i = Line(line);
  // The state is checked again here, so a call for a line at its top level or without enough funds
  // leaves GameState unchanged.
  if (i < 0 || TrainingState(i) != TRAINING_OPEN) return;
  const int level = Level(i);
  GameState.funds -= CostAt(i, level);
  GameState.trainingLevel[i] = level + 1;
  // The old type's flag first, so that a line whose two types are the same keeps it.
  SetFlag(TypeAt(i, level), 0);
  SetFlag(TypeAt(i, level + 1), 1);
}

int TrainingList(int* line) {
  IntermissionList l;
  IntermissionListBegin(l, 20, 80, 760, 480);
  for (int i = 0; i < TRAINING_STATUS_COUNT; i++) {
    // Rows that IntermissionListRow does not hand back are skipped. The state stored here is the
    // one Draw and the refusal texts use.
    if (GameBtn* b = IntermissionListRow(l, "training", kRowWidth)) {
      b->value[0] = i;
      b->value[1] = TrainingState(i);
    }
  }
  // Kept static so the capture-free draw lambda can reach it and its arrows keep their state. All
  // the arrows are reset each time the list opens.
  static TrainingRows rows;
  for (Direction& a : rows.arrow) DirectionSet(a, 0, 0, 1, 0, 20);
  IntermissionListOpen(l);
  // Three texts for the chooser, matching the count passed below: none for an open line, "cannot
  // be strengthened further" and "funds are insufficient".
  static const char* const kRefusal[] = {nullptr, "これ以上強化できません", "資金が不足しています"};
  const int chosen = IntermissionListChoose(
      l, "歩兵強化", 336, kRefusal, 3, [](const GameBtn& b, int x, int y) { rows.Draw(b, x, y); },
      DrawFunds);
  IntermissionListClose(l);
  // A negative result means the list was left without a choice, and *line is left unchanged.
  if (chosen < 0) return 0;
  *line = chosen;
  return 1;
}

int TrainingConfirm(int line) {
  const int i = Line(line);
  if (i < 0) return 0;
  const int level = Level(i);
  // The before and after types are read before TrainingApply raises the level, so the panels keep
  // showing the upgrade while the completion message runs.
  const int before = TypeAt(i, level), after = TypeAt(i, level + 1);
  char question[160];
  std::snprintf(question, sizeof question,
                "資金 %d@s009 を消費して強化を行います@nよろしいですか？", CostAt(i, level));
  return IntermissionConfirm(
      CONFIRM_TWO_PANELS, "歩兵強化", 336, question,
      [&](const IntermissionPanels& f) {
        IntermissionInfantryPanel(before, static_cast<int>(f.panel[0]->x),
                                  static_cast<int>(f.panel[0]->y));
        IntermissionInfantryPanel(after, static_cast<int>(f.panel[1]->x),
                                  static_cast<int>(f.panel[1]->y));
        DrawFunds();
      },
      [&] {
        TrainingApply(i);
        MessageWindow("歩兵強化が完了しました！");
      });
}

// Each pass rebuilds the list, so every line's state reflects the funds left after the last
// upgrade. The loop ends when the list is left or MessageStep reports a closed window.
void TrainingMenu() {
  BufferLoad("intermission\\back1\\training.bmp");
  FadeIn();
  int line = 0;
  while (MessageStep() == 0) {
    if (TrainingList(&line) == 0) break;
    TrainingConfirm(line);
  }
  FadeOut();
}
