// The intermission between two missions: the main screen with its ten
// picture buttons and the player's resources, and the loop that runs the
// chosen sub-screen until the player sorties, loads a game or goes back to
// the title.

#include "story/intermission_menu.h"

#include <cstdio>

#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/kit.h"
#include "platform/random.h"
#include "shell/bgm_sound.h"
#include "shell/campaign_tables.h"
#include "shell/game_state.h"
#include "shell/input_action.h"
#include "shell/screens/save_load_screen.h"
#include "shell/ui/back_buffer.h"
#include "shell/ui/dialogs.h"
#include "shell/ui/game_btn.h"
#include "story/intermission/intermission_kit.h"
#include "story/intermission/intermission_panels.h"
#include "story/intermission/intermission_screens.h"

namespace {

// Backgrounds for a mission whose row gives a negative picture number; the bound passed to
// RandomUpTo is one less than the count, 8 for nine pictures.
constexpr int kBackPictureCount = 9;  // intermission\back2\0000.bmp to 0008.bmp

// Each id is both the index of its entry in kButtons and the value IntermissionScreen returns for
// Intermission's switch, so this order and the table's must stay the same.
enum : int {
  CHOICE_SORTIE = 0,
  CHOICE_SPEEK = 1,
  CHOICE_PROMOTION = 2,
  CHOICE_DEVELOP = 3,
  CHOICE_TRAINING = 4,
  CHOICE_CONSCRIPT = 5,
  CHOICE_REFERENCE = 6,
  CHOICE_SAVE = 7,
  CHOICE_LOAD = 8,
  CHOICE_TITLE = 9,
};

// The image stem becomes the _off and _on bitmap paths in BuildButtons; x and y are the top-left
// corner; detail is the text shown while the button is selected.
struct MenuButton {
  const char* image;
  int x, y;
  const char* detail;
};

const MenuButton kButtons[INTERMISSION_BUTTON_COUNT] = {
    {"sortie", 40, 26, "次の作戦へ出撃する"},
    {"speek", 100, 26, "仲間と会話する"},
    {"promotion", 160, 20, "勲章@s010を消費し、機体の強化を行う"},
    {"develop", 220, 15, "資金@s009を消費し、拠点で生産するユニットの強化を行う"},
    {"training", 280, 20, "資金@s009を消費し、歩兵の強化を行う"},
    {"conscript", 340, 20, "資金@s009を使って歩兵数を補充する"},
    {"reference", 400, 20, "事件・人物などについての資料を見る"},
    {"save", 40, 245, "これまでの進行状況をセーブする"},
    {"load", 100, 245, "進行状況データをロードします"},
    {"title", 160, 240, "ゲームを終了し、タイトル画面に戻る"},
};

// The question a button asks before it is taken; none for the others.
const char* Question(int id) {
  // A null answer lets the choice through at once, so only sortie, load and title ask first.
  switch (id) {
    case CHOICE_SORTIE: return "次の作戦へ出撃します　よろしいですか？";
    case CHOICE_LOAD:
      return "セーブを行なっていない場合、進行中のデータはすべて上書きされます@nロードを行いますか？";
    case CHOICE_TITLE:
      return "セーブを行なっていない場合、進行中のデータはすべて破棄されます@nタイトル画面へ戻りますか？";
    default: return nullptr;
  }
}

// The buttons hang behind the head node from GameBtnInit. Each is named "intermission", which
// IntermissionScreen tests by its first letter, and carries its id in value[0]. A failed add stops
// the loop, leaving fewer than ten buttons.
GameBtn* BuildButtons() {
  GameBtn* head = GameBtnInit();
  if (!head) return nullptr;
  char path[80];
  for (int id = 0; id < INTERMISSION_BUTTON_COUNT; id++) {
    const MenuButton& m = kButtons[id];
    GameBtn* b = GameBtnAdd(head);
    if (!b) break;
    GameBtnSetName(b, "intermission");
    b->value[0] = id;
    // The stem "sortie" gives intermission\btn\sortie_off.bmp; snprintf cuts a path longer than 79
    // characters.
    std::snprintf(path, sizeof path, "intermission\\btn\\%s_off.bmp", m.image);
    GameBtnSetOffGraph(b, path);
    std::snprintf(path, sizeof path, "intermission\\btn\\%s_on.bmp", m.image);
    GameBtnSetOnGraph(b, path);
    GameBtnSetDet(b, m.detail);
    b->x = m.x;
    b->y = m.y;
  }
  return head;
}

}  // namespace

// Both slots of each pair are tested, and the close test runs second, so a row whose open and
// close slots both name the mission ends unavailable.
void IntermissionReferenceUpdate(int mission) {
  for (int i = 0; i < REFERENCE_STATUS_COUNT; i++) {
    const ReferenceStatusRecord& r = ReferenceStatus[i];
    if (mission == r.open[0] || mission == r.open[1]) GameState.referenceAvail[i] = 1;
    if (mission == r.close[0] || mission == r.close[1]) GameState.referenceAvail[i] = 0;
  }
}

// Rows that are new but unavailable keep their flag, so they are still listed as new once they
// open.
void IntermissionSortieClear() {
  for (int i = 0; i < REFERENCE_STATUS_COUNT; i++) {
    if (GameState.referenceAvail[i] == 1 && GameState.referenceNew[i] == 1)
      GameState.referenceNew[i] = 0;
  }
}

// The mission must index MissionStatus, which IntermissionScreen checks before calling. A
// backPicture of 3 loads intermission\back2\0003.bmp. current starts at the head, which counts as
// nothing selected.
void IntermissionMenuOpen(IntermissionMenuView& view, int mission) {
  int back = MissionStatus[mission].backPicture;
  if (back < 0) back = RandomUpTo(kBackPictureCount - 1);
  char path[64];
  std::snprintf(path, sizeof path, "intermission\\back2\\%04d.bmp", back);
  BufferLoad(path);
  view.mark = ImageLoad("intermission\\btn\\blood.bmp");
  view.head = BuildButtons();
  view.current = view.head;
}

void IntermissionMenuDraw(const IntermissionMenuView& view) {
  // The head node stands for no selection: neither the mark nor the detail text is drawn until the
  // player moves onto a button.
  const GameBtn* current = view.current != view.head ? view.current : nullptr;
  ScreenClear();
  BufferDisp();
  if (current && view.mark != -1) {
    // The mark is pivoted at the selected button's bottom-right corner, x + w and y + h; it is
    // skipped when blood.bmp did not load and mark stayed -1.
    ImageDrawPivot(current->x + current->w, current->y + current->h, 40, 90, 1.5, 0, view.mark, 1);
  }
  GameBtnDraw(view.head, view.current);
  IntermissionShade(INTERMISSION_FULL);
  // The three arrays are parallel: funds at y 20, soldiers at 40, medals at 60.
  const int kinds[3] = {RESOURCE_FUNDS, RESOURCE_SOLDIERS, RESOURCE_MEDALS};
  const int values[3] = {GameState.funds, GameState.soldiers, GameState.medals};
  const float ys[3] = {20, 40, 60};
  IntermissionResourceLines(kinds, values, ys, 3, 0.5f);
  if (current) GameBtnDetSet(current);
}

// Frees the panel pictures the confirmations loaded, then the buttons. Resetting the fields makes
// a second close delete nothing twice.
void IntermissionMenuClose(IntermissionMenuView& view) {
  IntermissionPanelsFree();
  GameBtnDeleteAll(view.head);
  view.head = view.current = nullptr;
  if (view.mark != -1) ImageDelete(view.mark);
  view.mark = -1;
}

int IntermissionScreen() {
  const int mission = GameState.mission;
  // The mission indexes MissionStatus in IntermissionMenuOpen, so it is checked before anything is
  // loaded.
  if (mission < 0 || mission >= MISSION_STATUS_COUNT) {
    MessageWindow("不正なミッションナンバー");
    return INTERMISSION_BAD_MISSION;
  }
  IntermissionMenuView view;
  IntermissionMenuOpen(view, mission);
  FadeIn();
  // A reference into the view, so each selection change is seen by IntermissionMenuDraw.
  GameBtn*& current = view.current;
  GameBtn* const head = view.head;
  int result = 0;
  // Ends on a taken choice or when MessageStep reports a closing window, in which case result is
  // still 0.
  for (bool chosen = false; !chosen && MessageStep() == 0;) {
    InputUpdate();
    for (int a = ACTION_UP; a <= ACTION_RIGHT; a++) InputRepeat(a);
    if (GameBtn* next = GameBtnSelect(head, current)) current = next;
    if (InputState(ACTION_DECIDE) == 1) {
      // The press is consumed before ConfirmDialog runs.
      InputConsume(ACTION_DECIDE);
      // Only a real button whose name starts with 'i' can be taken; the head never.
      if (current && current != head && current->name[0] == 'i') {
        SSEPlay(SSE_DECIDE);
        const int id = current->value[0];
        const char* question = Question(id);
        // A button without a question is taken at once; the others only when the dialog answers 1.
        if (!question || ConfirmDialog(question, 0) == 1) {
          result = id;
          chosen = true;
        }
      }
    }
    // The frame is drawn even on the frame a choice is made, before the close and the fade-out.
    IntermissionMenuDraw(view);
    IntermissionPresent(false);
  }
  IntermissionMenuClose(view);
  FadeOut();
  return result;
}

// Each pass runs one visit of the main screen, which is rebuilt from scratch after every
// sub-screen. A nonzero MessageStep is returned as it is.
int Intermission() {
  IntermissionReferenceUpdate(GameState.mission);
  // The music starts once here; a sortie stops it, and the conversations stop and restart it
  // around each scenario.
  PlayBgmLoop(INTERMISSION_BGM);
  for (;;) {
    if (int closed = MessageStep()) return closed;
    switch (IntermissionScreen()) {
      case INTERMISSION_BAD_MISSION: return INTERMISSION_TITLE;  // no mission to sortie into
      case CHOICE_SORTIE:
        // Available references lose their new flag only on a sortie that was confirmed.
        IntermissionSortieClear();
        StopBgm();
        return INTERMISSION_SORTIE;
      case CHOICE_SPEEK: SpeekSelect(); break;
      case CHOICE_PROMOTION: PromotionMenu(); break;
      case CHOICE_DEVELOP: DevelopMenu(); break;
      case CHOICE_TRAINING: TrainingMenu(); break;
      case CHOICE_CONSCRIPT: ConscriptMenu(); break;
      case CHOICE_REFERENCE: ReferenceRoom(); break;
      case CHOICE_SAVE: SaveScreen(); break;
      case CHOICE_LOAD:
        // Only a load answering 1 leaves; otherwise the main screen reopens on the unchanged
        // state.
        if (LoadScreen() == 1) return INTERMISSION_LOADED;
        break;
      case CHOICE_TITLE: return INTERMISSION_TITLE;
      default: break;
    }
  }
}
