// Promotion: medals buy a roster member the vehicle of the next level. The
// mission names the members it offers; a confirmation compares the two
// vehicles.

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

// Width of each list row, passed to IntermissionListRow.
constexpr int kRowWidth = 760;

// A negative result from IntermissionIndex marks an index outside the roster; every caller here
// tests for it before indexing. Level reads the array unchecked, so it is given only indices
// Member has accepted.
int Member(int m) { return IntermissionIndex(m, ROSTER_MEMBER_COUNT); }
int Level(int m) { return GameState.promotionLevel[m]; }

void DrawMedals() { IntermissionResource(RESOURCE_MEDALS, GameState.medals, 20, 1.0f); }

// State for the row callback: one arrow per mission column, chosen by the row's value[2], with
// column 0's arrow for an invalid column.
struct PromotionRows {
  Direction arrow[MISSION_MEMBER_COUNT];

  // The current pilot and vehicle are always drawn. The arrow, the next vehicle and the medal cost
  // are drawn only below the top level, and every part is dimmed unless the row is open.
  void Draw(const GameBtn& b, int x, int y) {
    const int m = Member(b.value[0]);
    if (m < 0) return;
    const PromotionStatusRecord& p = PromotionStatus[m];
    const int state = b.value[1];
    const int level = Level(m);
    const int brightness = state == PROMOTION_OPEN ? INTERMISSION_FULL : INTERMISSION_DIM;
    const int type = IntermissionLevelType(p.unitType, level);
    IntermissionShade(brightness);
    IntermissionIcon(IntermissionPilotIcon(type), x + 35, y + 35);
    IntermissionText(x + 70, y + 5, IntermissionPilotName(type));
    IntermissionIcon(IntermissionVehicleIcon(type), x + 325, y + 35);
    IntermissionTextRight(x + 290, y + 25, IntermissionVehicleName(type));
    if (state == PROMOTION_TOP) {
      IntermissionTextCentre(x + 580, y + 25, "これ以上強化できません");
      return;
    }
    Direction& a = arrow[IntermissionIndex(b.value[2], MISSION_MEMBER_COUNT) < 0 ? 0 : b.value[2]];
    a.x = x + 380;
    a.y = y + 35;
    DirectionDisp(a);
    IntermissionShade(brightness);
    const int next = IntermissionLevelType(p.unitType, level + 1);
    IntermissionIcon(IntermissionVehicleIcon(next), x + 725, y + 35);
    IntermissionTextRight(x + 690, y + 25, IntermissionVehicleName(next));
    // One medal icon per unit of cost, at most 20, drawn leftward from x + 682; a cost of 3 puts
    // them at x + 682, x + 662 and x + 642.
    const int cost = IntermissionLevelCost(p.medalCost, level);
    for (int k = 0; k < cost && k < 20; k++) {
      if (SystemGraph.letter[10] != -1)
        ImageDrawRotated(x + 682 - 20 * k, y + 53, 0.5, 0, SystemGraph.letter[10], 1);
    }
  }
};

}  // namespace

// Checked in order: an invalid member, a level outside 0..max, or no valid type at level + 1 all
// give TOP before medals are compared, so a member at the top is never reported as short.
int PromotionState(int member) {
  const int m = Member(member);
  if (m < 0) return PROMOTION_TOP;
  const PromotionStatusRecord& p = PromotionStatus[m];
  const int level = Level(m);
  if (level < 0 || level >= IntermissionMaxLevel(p.maxLevel)) return PROMOTION_TOP;
  if (IntermissionIndex(p.unitType[level + 1], UNIT_STATUS_COUNT) < 0) return PROMOTION_TOP;
  // Equal is enough: a cost of 5 with 5 medals is open.
  if (p.medalCost[level] > GameState.medals) return PROMOTION_SHORT;
  return PROMOTION_OPEN;
}

// Re-checks the state, so nothing changes for a refused member. member is used directly as an
// index only after PromotionState has returned OPEN, which it never does for an index Member
// rejects.
void PromotionApply(int member) {
  if (PromotionState(member) != PROMOTION_OPEN) return;
  const PromotionStatusRecord& p = PromotionStatus[member];
  const int level = Level(member);
  // The cost is read at the old level, before the level goes up.
  GameState.medals -= p.medalCost[level];
  GameState.promotionLevel[member] = level + 1;
  GameState.unitType[member] = p.unitType[level + 1];
}

// Returns 1 with the chosen member in *member, and 0 when the player goes back or the mission
// offers nobody.
int PromotionList(int* member) {
  const int current = IntermissionIndex(GameState.mission, MISSION_STATUS_COUNT);
  if (current < 0) return 0;
  const MissionStatusRecord& mission = MissionStatus[current];
  int offered = 0;
  // A negative slot is an empty column.
  for (int c : mission.promotable) offered += c >= 0 ? 1 : 0;
  if (offered == 0) {
    MessageWindow("昇進可能な隊員がいません");
    return 0;
  }
  IntermissionList l;
  IntermissionListBegin(l, 20, 80, 760, 480);
  for (int column = 0; column < MISSION_MEMBER_COUNT; column++) {
    const int m = mission.promotable[column];
    if (m < 0) continue;
    // value[0] holds the member, value[1] the state that picks the refusal and the dimming,
    // value[2] the column that picks the arrow.
    if (GameBtn* b = IntermissionListRow(l, "promotion", kRowWidth)) {
      b->value[0] = m;
      b->value[1] = PromotionState(m);
      b->value[2] = column;
    }
  }
  // Static because the row lambda below captures nothing and reaches the arrows through static
  // storage; they are reset on every call.
  static PromotionRows rows;
  for (Direction& a : rows.arrow) DirectionSet(a, 0, 0, 1, 0, 20);
  IntermissionListOpen(l);
  // Indexed by the row's state: OPEN has no refusal, while TOP and SHORT have a message each; the
  // count 3 matches the enum.
  static const char* const kRefusal[] = {nullptr, "これ以上強化できません",
                                         "勲章数が不足しています"};
  const int chosen = IntermissionListChoose(
      l, "機体強化", 336, kRefusal, 3, [](const GameBtn& b, int x, int y) { rows.Draw(b, x, y); },
      DrawMedals);
  IntermissionListClose(l);
  if (chosen < 0) return 0;
  *member = chosen;
  return 1;
}

// The before and after types are worked out before the dialog, so the panels show the member as
// they were when it opened. The apply lambda holds PromotionApply and the completion message; the
// return value is IntermissionConfirm's.
int PromotionConfirm(int member) {
  const int m = Member(member);
  if (m < 0) return 0;
  const PromotionStatusRecord& p = PromotionStatus[m];
  const int level = Level(m);
  const int before = IntermissionLevelType(p.unitType, level);
  const int after = IntermissionLevelType(p.unitType, level + 1);
  char question[160];
  std::snprintf(question, sizeof question,
                "勲章 %d@s010 を消費して強化を行います@nよろしいですか？",
                IntermissionLevelCost(p.medalCost, level));
  return IntermissionConfirm(
      CONFIRM_TWO_PANELS, "機体強化", 368, question,
      [&](const IntermissionPanels& f) {
        IntermissionTypePanel(before, static_cast<int>(f.panel[0]->x),
                              static_cast<int>(f.panel[0]->y));
        IntermissionTypePanel(after, static_cast<int>(f.panel[1]->x),
                              static_cast<int>(f.panel[1]->y));
        DrawMedals();
      },
      [&] {
        PromotionApply(m);
        MessageWindow("機体強化が完了しました！");
      });
}

// Alternates list and confirmation until the list returns 0 or the window closes; the list is
// rebuilt each round, so new levels and medal totals show.
void PromotionMenu() {
  BufferLoad("intermission\\back1\\promotion.bmp");
  FadeIn();
  int member = 0;
  while (MessageStep() == 0) {
    if (PromotionList(&member) == 0) break;
    PromotionConfirm(member);
  }
  FadeOut();
}
