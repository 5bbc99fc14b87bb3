// Development: funds improve the vehicles the forts produce. Lines 0 to 2
// each step through their types; line 3 develops one new type once the
// other three have come far enough.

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

// Matches the list width DevelopList passes to IntermissionListBegin.
constexpr int kRowWidth = 760;

// Gives -1 for a line outside the DevelopStatus table; callers stop on it.
int Line(int g) { return IntermissionIndex(g, DEVELOP_STATUS_COUNT); }
int Level(int g) { return GameState.developLevel[g]; }
// TypeAt gives -1 and CostAt gives 0 for a level past the table.
int TypeAt(int g, int level) { return IntermissionLevelType(DevelopStatus[g].type, level); }
int CostAt(int g, int level) { return IntermissionLevelCost(DevelopStatus[g].cost, level); }

// Types outside the flag array, including the -1 from TypeAt, change nothing.
void SetFlag(int type, unsigned char on) {
  if (IntermissionIndex(type, GAME_DEVELOP_FLAGS) >= 0) GameState.developFlag[type] = on;
}

void DrawFunds() { IntermissionResource(RESOURCE_FUNDS, GameState.funds, 20, 1.0f); }

// Draws the icon at iconX and the cost right-aligned to textEnd; 16 bytes hold any int in decimal.
void DrawCost(int iconX, int textEnd, int y, int cost) {
  if (SystemGraph.letter[9] != -1)
    ImageDrawRotated(iconX, y + 53, 0.5, 0, SystemGraph.letter[9], 1);
  char text[16];
  std::snprintf(text, sizeof text, "%d", cost);
  IntermissionTextRight(textEnd, y + 45, text);
}

// Static in DevelopList because the capture-free row lambda reaches it. Each arrow is moved to its
// row on every draw, since scrolling shifts the rows.
struct DevelopRows {
  Direction arrow[DEVELOP_STATUS_COUNT];

  // The new line shows only its level-1 type with a cost or a done mark, or a placeholder while
  // locked. The other lines show the current type, an arrow and the next type, with the current
  // level's cost.
  void Draw(const GameBtn& b, int x, int y) {
    const int g = Line(b.value[0]);
    if (g < 0) return;
    const int state = b.value[1];
    const int level = Level(g);
    const int brightness = state == DEVELOP_OPEN ? INTERMISSION_FULL : INTERMISSION_DIM;
    if (g == DEVELOP_NEW_LINE) {
      if (state == DEVELOP_LOCKED) {
        IntermissionShade(INTERMISSION_FULL);
        IntermissionTextCentre(x + 400, y + 25, "？？？");
        return;
      }
      const int type = TypeAt(g, 1);
      IntermissionShade(brightness);
      IntermissionIcon(IntermissionVehicleIcon(type), x + 325, y + 35);
      IntermissionTextRight(x + 290, y + 25, IntermissionVehicleName(type));
      if (state == DEVELOP_TOP) {
        IntermissionTextRight(x + 270, y + 45, "開発済み");
      } else {
        DrawCost(x + 282, x + 270, y, CostAt(g, level));
      }
      return;
    }
    const int type = TypeAt(g, level);
    IntermissionShade(brightness);
    IntermissionIcon(IntermissionVehicleIcon(type), x + 325, y + 35);
    IntermissionTextRight(x + 290, y + 25, IntermissionVehicleName(type));
    if (state == DEVELOP_TOP) {
      IntermissionShade(INTERMISSION_FULL);
      IntermissionTextCentre(x + 580, y + 25, "これ以上強化できません");
      return;
    }
    // Placed between the current type at x + 325 and the next type at x + 725.
    Direction& a = arrow[g];
    a.x = x + 380;
    a.y = y + 35;
    DirectionDisp(a);
    IntermissionShade(brightness);
    const int next = TypeAt(g, level + 1);
    IntermissionIcon(IntermissionVehicleIcon(next), x + 725, y + 35);
    IntermissionTextRight(x + 690, y + 25, IntermissionVehicleName(next));
    DrawCost(x + 682, x + 670, y, CostAt(g, level));
  }
};

}  // namespace

// Later tests override earlier ones: short funds first, then top level, then, for the new line
// alone, locked while any other line is below DEVELOP_NEW_NEEDS. A line at its maximum level reads
// top even when funds are short, and a line outside the table also reads top.
int DevelopState(int line) {
  const int g = Line(line);
  if (g < 0) return DEVELOP_TOP;
  const int level = Level(g);
  int state = DEVELOP_OPEN;
  if (CostAt(g, level) > GameState.funds) state = DEVELOP_SHORT;
  if (level < 0 || level >= IntermissionMaxLevel(DevelopStatus[g].maxLevel)) state = DEVELOP_TOP;
  if (g == DEVELOP_NEW_LINE) {
    for (int other = 0; other < DEVELOP_NEW_LINE; other++) {
      if (Level(other) < DEVELOP_NEW_NEEDS) state = DEVELOP_LOCKED;
    }
  }
  return state;
}

// Rechecks the state so that only an open ordinary line is charged; the new line goes through
// DevelopNewApply instead.
void DevelopApply(int line) {
  const int g = Line(line);
  if (g < 0 || g == DEVELOP_NEW_LINE || DevelopState(g) != DEVELOP_OPEN) return;
  const int level = Level(g);
  GameState.funds -= CostAt(g, level);
  GameState.developLevel[g] = level + 1;
  // The old type's flag first, so that a line whose two types are the same keeps it.
  SetFlag(TypeAt(g, level), 0);
  SetFlag(TypeAt(g, level + 1), 1);
}

// Charges the cost of the current level and sets the level to 1.
void DevelopNewApply(int line) {
  const int g = Line(line);
  if (g < 0 || DevelopState(g) != DEVELOP_OPEN) return;
  GameState.funds -= CostAt(g, Level(g));
  GameState.developLevel[g] = 1;
  SetFlag(TypeAt(g, 1), 1);
}

int DevelopList(int* line) {
  IntermissionList l;
  IntermissionListBegin(l, 20, 80, 760, 480);
  for (int g = 0; g < DEVELOP_STATUS_COUNT; g++) {
    // Each row keeps its line in value[0] and its state in value[1]; IntermissionListChoose reads
    // both back.
    if (GameBtn* b = IntermissionListRow(l, "develop", kRowWidth)) {
      b->value[0] = g;
      b->value[1] = DevelopState(g);
    }
  }
  static DevelopRows rows;
  for (Direction& a : rows.arrow) DirectionSet(a, 0, 0, 1, 0, 20);
  IntermissionListOpen(l);
  // Indexed by the row state, so its order follows the DEVELOP_ state values; the null entry marks
  // the state that can be taken.
  static const char* const kRefusal[] = {nullptr, "これ以上強化できません", "資金が不足しています",
                                         "まだ開発できません"};
  const int chosen = IntermissionListChoose(
      l, "量産機強化", 320, kRefusal, 4, [](const GameBtn& b, int x, int y) { rows.Draw(b, x, y); },
      DrawFunds);
  IntermissionListClose(l);
  // A result of -1 means the player went back or cancelled.
  if (chosen < 0) return 0;
  *line = chosen;
  return 1;
}

int DevelopConfirm(int line) {
  const int g = Line(line);
  if (g < 0) return 0;
  const int level = Level(g);
  // Read before the change. The panels lambda takes them by reference, which holds because
  // IntermissionConfirm calls it only before it returns.
  const int before = TypeAt(g, level), after = TypeAt(g, level + 1);
  char question[160];
  std::snprintf(question, sizeof question,
                "資金 %d@s009 を消費して強化を行います@nよろしいですか？", CostAt(g, level));
  return IntermissionConfirm(
      CONFIRM_TWO_PANELS, "量産機強化", 320, question,
      [&](const IntermissionPanels& f) {
        IntermissionProductionPanel(before, static_cast<int>(f.panel[0]->x),
                                    static_cast<int>(f.panel[0]->y));
        IntermissionProductionPanel(after, static_cast<int>(f.panel[1]->x),
                                    static_cast<int>(f.panel[1]->y));
        DrawFunds();
      },
      [&] {
        DevelopApply(g);
        MessageWindow("量産機強化が完了しました！");
      });
}

int DevelopNewConfirm(int line) {
  const int g = Line(line);
  if (g < 0) return 0;
  const int type = TypeAt(g, 1);
  char question[160];
  std::snprintf(question, sizeof question,
                "資金 %d@s009 を消費して強化を行います@nよろしいですか？", CostAt(g, 0));
  return IntermissionConfirm(
      CONFIRM_ONE_PANEL, "量産機強化", 320, question,
      [&](const IntermissionPanels& f) {
        // The panel is drawn only while the line is still undeveloped.
        if (Level(g) == 0) {
          IntermissionProductionPanel(type, static_cast<int>(f.panel[0]->x),
                                      static_cast<int>(f.panel[0]->y));
        }
        DrawFunds();
      },
      [&] {
        DevelopNewApply(g);
        MessageWindow("巻玉万能型の開発が@n完了しました！");
      });
}

void DevelopMenu() {
  BufferLoad("intermission\\back1\\promotion.bmp");
  FadeIn();
  int line = 0;
  while (MessageStep() == 0) {
    if (DevelopList(&line) == 0) break;
    // The new line gets its own confirmation and apply step; every other line goes through the
    // level step.
    if (line == DEVELOP_NEW_LINE) {
      DevelopNewConfirm(line);
    } else {
      DevelopConfirm(line);
    }
  }
  FadeOut();
}
