/*
 * Builds the scenario editor's 52 buttons, keeps their labels in step with the page being edited,
 * and performs the buttons that change one field of that page. Buttons 0 to 21 and 42 to 51 come
 * from two tables. The face and speaker rows come from a loop that gives both rows the same keypad
 * digits. Every function works on the editor's button array and its page pointer, so
 * ScenarioEditButtonsSet must run before the update, label and act functions, and
 * ScenarioEditButtonsFree must run last.
 */
#include "tools/scenario_editor/scenario_edit_buttons.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "battle/terrain/map_file.h"
#include "battle/units/unit_file.h"
#include "battle_ui/minimap/minimap.h"
#include "platform/input.h"
#include "shell/math_util.h"
#include "story/page_reader.h"
#include "tools/kit/edit_io.h"
#include "tools/kit/input_entry.h"
#include "tools/scenario_editor/page_editors.h"
#include "tools/scenario_editor/page_write.h"
#include "tools/scenario_editor/sub_editor_frame.h"

namespace {

// One button's table entry: its image, its top-left position, its shortcut key and the help text
// shown in its balloon.
struct ButtonRow {
  const char* image;  // edit\editbtn_ + image + .bmp
  int x, y;
  int key;  // -1 none
  const char* help;
};

// Buttons 0 to 21 and 42 to 51; the face and speaker rows are made in a loop.
const ButtonRow kRows[] = {
    {"longlongbar", 0, 0, -1, "シナリオファイル名を表示"},
    {"save", 320, 0, -1, "シナリオを保存して終了"},
    {"end", 360, 0, -1, "シナリオをこの位置で終了"},
    {"shortbar", 0, 20, -1, "現在のページ数を表示"},
    {"right", 80, 20, KEY_RIGHT, "次ページ（→）"},
    {"insert", 100, 20, -1, "現在位置に新しいページを挿入し全体を１ページ長くする"},
    {"del", 140, 20, -1, "現在のページを削除して全体を１ページ短くする"},
    {"normalbar", 0, 460, -1, "本文入力"},
    {"normalbar", 0, 440, -1, "ネーム欄入力"},
    {"normalbar", 0, 420, -1, "ウィンドウタイプ変更"},
    {"normalbar", 0, 400, -1, "ネーム覧表示/非表示"},
    {"longlongbar", 0, 40, -1, "背景画像ロード"},
    {"shortbar", 320, 40, -1, "背景表示タイプ"},
    {"longlongbar", 0, 60, -1, "ＢＧＭロード"},
    {"shortbar", 320, 60, -1, "ＢＧＭ演奏/そのまま/停止"},
    {"longlongbar", 0, 80, -1, "ループ効果音ロード"},
    {"shortbar", 320, 80, -1, "ループ効果音削除"},
    {"longlongbar", 0, 100, -1, "単発効果音ロード"},
    {"shortbar", 320, 100, -1, "単発効果音削除"},
    {"longlongbar", 0, 120, -1, "ボイスロード"},
    {"shortbar", 320, 120, -1, "ボイス削除"},
    {"normalbar", 0, 140, -1, "画面エフェクト"},
};
// Buttons 42 to 51 in order, starting at SCENARIO_BTN_NO_SPEAKER, so index i of this table is
// button 42 + i.
const ButtonRow kLaterRows[] = {
    {"del", 560, 400, -1, "誰にも会話させない"},
    {"normalbar", 0, 180, -1, "選択肢の内容を編集"},
    {"normalbar", 0, 200, -1, "ページスキップのオンオフとスキップ先を指定"},
    {"normalbar", 0, 220, -1, "士気ゲージを増減させる対象キャラを指定"},
    {"normalbar", 0, 240, -1, "士気ゲージを増減させる量を指定"},
    {"normalbar", 0, 280, -1, "アクションを編集"},
    {"longbar", 0, 300, -1, "マップデータをテストロード"},
    {"longbar", 0, 320, -1, "ユニットデータをテストロード"},
    {"normalbar", 0, 340, -1,
     "一定時間で自動的に次のページヘ（単位；フレーム）@n０を指定すると自動進行OFF"},
    {"btnvoid", 400, 0, KEY_H, "ボタン表示を一時的に消去（Ｈ）"},
};
// These checks tie the table lengths to the button numbers: kRows must hold exactly buttons 0 to
// 21, and kLaterRows exactly 52 - 42 = 10 buttons.
static_assert(sizeof kRows / sizeof kRows[0] == SCENARIO_BTN_FACE);
static_assert(sizeof kLaterRows / sizeof kLaterRows[0] ==
              SCENARIO_EDIT_BUTTON_COUNT - SCENARIO_BTN_NO_SPEAKER);

// Keypad digit n is the shortcut of face slot n for both the face button and the speaker button;
// only the speaker button also needs left Shift.
const int kKeypad[PAGE_FACE_COUNT] = {KEY_NUMPAD0, KEY_NUMPAD1, KEY_NUMPAD2, KEY_NUMPAD3,
                                      KEY_NUMPAD4, KEY_NUMPAD5, KEY_NUMPAD6, KEY_NUMPAD7,
                                      KEY_NUMPAD8, KEY_NUMPAD9};

// Fills one button from its table entry; for example "save" loads edit\editbtn_save.bmp at (320,
// 0) with no key.
void RowSet(EditBtn& b, const ButtonRow& row) {
  const std::string path = std::string("edit\\editbtn_") + row.image + ".bmp";
  EditBtnSet(b, path.c_str(), row.x, row.y);
  b.key = row.key;
  EditBtnHelpSet(b, row.help);
}

// The resting depth of a face slot: slot 0 gives 2.00 and slot 9 gives 2.09, so later slots sit
// slightly further back.
float RestDepth(int slot) { return 2.0f + static_cast<float>(slot) * 0.01f; }

// A file name entered over the button for a page field of `size` bytes:
// true with the whole path in `path` once confirmed and safe (an unsafe one
// is shown to the author and changes nothing).
bool EntryPath(const EditBtn& b, char* path, int size, const char* prefix, const char* suffix) {
  // Zero-filled so the entry is terminated even when it is shorter than the buffer.
  char result[PAGE_SOUND_PATH_SIZE + 8] = {};
  // Any result other than 1 leaves path unchanged and reports false.
  if (InputStr(b.x, b.y, b.width, b.height, size, result, prefix, suffix) != 1) return false;
  // result holds prefix, typed name and suffix together; the check sees all three before anything
  // is copied out.
  if (!SubEditorPathIsSafe(result, prefix, suffix)) return false;
  // Copies at most size - 1 bytes and always terminates.
  std::snprintf(path, static_cast<size_t>(size), "%s", result);
  return true;
}

// A number entry over the button, limited to minimum..maximum and starting at the current value;
// callers store what comes back directly.
int EntryNumber(const EditBtn& b, int minimum, int maximum, int current) {
  return InputNum(b.x, b.y, b.width, b.height, minimum, maximum, "", "", current);
}

const char* const kWindowLabels[] = {"枠:%d:画面下黒", "枠:%d:フキダシ", "枠:%d:怒り", "枠:%d:思考",
                                     "枠:%d:表示なし"};
const char* const kEffectLabels[] = {
    "%d:エフェクト無し",   "%d:ブラックイン", "%d:ブラックアウト", "%d:ホワイトイン",
    "%d:ホワイトアウト",   "%d:フェード",     "%d:フェード準備",   "%d:画面揺れ（単発）",
    "%d:画面揺れ（連続）", "%d:半透明黒"};

}  // namespace

// Fills the buttons in number order: the table rows 0 to 21, then faces 22 to 31 along y = 0,
// speakers 32 to 41 along y = 400, and the later rows 42 to 51.
void ScenarioEditButtonsSet(ScenarioEditState& editor) {
  EditBtn* b = editor.button;
  for (int i = 0; i < SCENARIO_BTN_FACE; i++) RowSet(b[i], kRows[i]);
  char path[64], help[128];
  for (int n = 0; n < PAGE_FACE_COUNT; n++) {
    // n is 0 to 9 here, so one digit names the image; face 3 loads edit\editbtn_3.bmp and sits at
    // x = 600 + 60 = 660.
    std::snprintf(path, sizeof path, "edit\\editbtn_%1d.bmp", n);
    EditBtn& face = b[SCENARIO_BTN_FACE + n];
    EditBtnSet(face, path, 600 + 20 * n, 0);
    face.key = kKeypad[n];
    std::snprintf(help, sizeof help, "%d番フェイスを編集（テンキー%d）", n, n);
    EditBtnHelpSet(face, help);

    EditBtn& speaker = b[SCENARIO_BTN_SPEAKER + n];
    EditBtnSet(speaker, path, 600 + 20 * n, 400);
    speaker.key = kKeypad[n];
    // The Shift modifier is the only thing that sets a speaker button apart from the face button
    // with the same key.
    speaker.modifier = KEY_LSHIFT;
    std::snprintf(help, sizeof help, "%d番フェイスが会話（左shift+テンキー%d）", n, n);
    EditBtnHelpSet(speaker, help);
  }
  for (int i = SCENARIO_BTN_NO_SPEAKER; i < SCENARIO_EDIT_BUTTON_COUNT; i++)
    RowSet(b[i], kLaterRows[i - SCENARIO_BTN_NO_SPEAKER]);
}

void ScenarioEditButtonsFree(ScenarioEditState& editor) {
  for (EditBtn& b : editor.button) EditBtnFree(b);
}

// Refreshes the buttons each frame; left Shift with a held keypad digit is handled specially
// further down.
void ScenarioEditButtonsUpdate(ScenarioEditState& editor) {
  for (EditBtn& b : editor.button) EditBtnUpdate(b, -1);
  if (!KeyIsDown(KEY_LSHIFT)) return;
  // The face button has no Shift condition and would act first; the press
  // stays held, so letting Shift go before the digit opens nothing either.
  for (int n = 0; n < PAGE_FACE_COUNT; n++) {
    EditBtn& face = editor.button[SCENARIO_BTN_FACE + n];
    // Clearing fired on the face button leaves only the matching speaker button acting for this
    // press.
    if (KeyIsDown(face.key)) face.fired = 0;
  }
}

// Rebuilds every label from the current page, so an edit shows up on the next frame without any
// other step.
void ScenarioEditLabelsSet(ScenarioEditState& editor) {
  EditBtn* b = editor.button;
  const ScenarioPage& p = *editor.page;
  EditBtnLabelSet(b[SCENARIO_BTN_PATH], editor.scriptPath);
  EditBtnLabelFormat(b[SCENARIO_BTN_PAGE], "page:%d", ScenarioPlayState.pageIndex);
  EditBtnLabelSet(b[SCENARIO_BTN_MAIN], "本文入力");
  EditBtnLabelFormat(b[SCENARIO_BTN_NAME], "name:%s", p.name);
  // A window type outside 0..WINDOW_NONE leaves the previous label in place rather than indexing
  // past kWindowLabels.
  if (p.windowType >= 0 && p.windowType <= WINDOW_NONE)
    EditBtnLabelFormat(b[SCENARIO_BTN_WINDOW], kWindowLabels[p.windowType], p.windowType);
  EditBtnLabelSet(b[SCENARIO_BTN_PLATE], p.namePlate ? "名前欄:ON" : "名前欄:OFF");
  EditBtnLabelSet(b[SCENARIO_BTN_BACK], p.backPath);
  // Any back type other than image or battle is shown as no background.
  EditBtnLabelSet(b[SCENARIO_BTN_BACK_TYPE], p.backType == BACK_IMAGE    ? "画像背景"
                                             : p.backType == BACK_BATTLE ? "戦闘背景"
                                                                         : "背景なし");
  EditBtnLabelSet(b[SCENARIO_BTN_BGM], p.bgmPath);
  // Any command other than play or stop is shown as BGM continuing.
  EditBtnLabelSet(b[SCENARIO_BTN_BGM_COMMAND], p.bgmCommand == BGM_COMMAND_PLAY   ? "BGM再生"
                                               : p.bgmCommand == BGM_COMMAND_STOP ? "BGM停止"
                                                                                  : "BGM継続");
  EditBtnLabelSet(b[SCENARIO_BTN_LOOP], p.loopPath);
  // A non-empty loop path reads as playing; clearing its first byte turns the label to stopped.
  EditBtnLabelSet(b[SCENARIO_BTN_LOOP_STOP], p.loopPath[0] ? "LOOP再生" : "LOOP停止");
  EditBtnLabelSet(b[SCENARIO_BTN_SE], p.sePath);
  EditBtnLabelSet(b[SCENARIO_BTN_SE_DELETE], p.sePath[0] ? "SE再生" : "SEなし");
  EditBtnLabelSet(b[SCENARIO_BTN_VOICE], p.voicePath);
  EditBtnLabelSet(b[SCENARIO_BTN_VOICE_DELETE], p.voicePath[0] ? "VO再生" : "VOなし");
  // An out-of-range effect keeps the old label, for the same reason as the window type.
  if (p.effect >= EFFECT_NONE && p.effect <= EFFECT_HALF_BLACK)
    EditBtnLabelFormat(b[SCENARIO_BTN_EFFECT], kEffectLabels[p.effect], p.effect);
  EditBtnLabelSet(b[SCENARIO_BTN_CHOICE], p.choice.lastIndex < 1 ? "選択肢なし" : "選択肢あり");
  if (p.skipTarget < 0) EditBtnLabelSet(b[SCENARIO_BTN_SKIP], "スキップ：なし");
  else EditBtnLabelFormat(b[SCENARIO_BTN_SKIP], "スキップ:%d", p.skipTarget);
  // With no morale target, the amount label shows no number even if moraleAmount holds one.
  if (p.moraleMember < 0) {
    EditBtnLabelSet(b[SCENARIO_BTN_MORALE_MEMBER], "士気増減：なし");
    EditBtnLabelSet(b[SCENARIO_BTN_MORALE_AMOUNT], "士気増減値：");
  } else {
    EditBtnLabelFormat(b[SCENARIO_BTN_MORALE_MEMBER], "士気増減:%d", p.moraleMember);
    EditBtnLabelFormat(b[SCENARIO_BTN_MORALE_AMOUNT], "士気増減値：%d", p.moraleAmount);
  }
  EditBtnLabelSet(b[SCENARIO_BTN_ACTION], "アクション編集");
  EditBtnLabelSet(b[SCENARIO_BTN_MAP], "マップロード");
  EditBtnLabelSet(b[SCENARIO_BTN_UNITS], "ユニットロード");
  // Zero frames means auto-advance is off.
  if (p.autoclickFrames != 0)
    EditBtnLabelFormat(b[SCENARIO_BTN_AUTOCLICK], "自動進行:%d", p.autoclickFrames);
  else EditBtnLabelSet(b[SCENARIO_BTN_AUTOCLICK], "自動進行なし");
}

// Face and speaker ranges are tested first, then single buttons. true means the button was handled
// even when its entry was cancelled; buttons 0 to 6 and 51 fall through to false.
bool ScenarioEditFieldAct(ScenarioEditState& editor, int n) {
  ScenarioPage& p = *editor.page;
  const EditBtn& b = editor.button[n];
  if (n >= SCENARIO_BTN_FACE && n < SCENARIO_BTN_SPEAKER) {
    FaceEdit(n - SCENARIO_BTN_FACE);
    return true;
  }
  if (n >= SCENARIO_BTN_SPEAKER && n < SCENARIO_BTN_NO_SPEAKER) {
    // The slot is the button's offset in the speaker row; for example button 35 makes face 3 the
    // speaker.
    p.speaker = n - SCENARIO_BTN_SPEAKER;
    PageReload(p);
    return true;
  }
  // Sized to match the 64 passed to every EntryPath call below.
  char path[SCENARIO_EDIT_PATH_SIZE];  // every path entry holds 63 bytes
  switch (n) {
    case SCENARIO_BTN_MAIN:
      MainTextEdit();
      PageReload(p);
      return true;
    case SCENARIO_BTN_NAME: {
      char name[PAGE_NAME_SIZE] = {};
      if (InputStr(b.x, b.y, b.width, b.height, PAGE_NAME_SIZE, name, "", "") == 1) {
        ScriptTextToken(name, sizeof name, sizeof name - 1);
        // Copies the whole zero-filled buffer, so bytes left over from a longer earlier name are
        // cleared.
        std::memcpy(p.name, name, sizeof name);
        PageReload(p);
      }
      return true;
    }
    case SCENARIO_BTN_WINDOW:
      p.windowType = WrapNext(p.windowType, WINDOW_NONE);
      PageReload(p);
      return true;
    case SCENARIO_BTN_PLATE:
      // The bool is turned into 0 or 1 for WrapNext and turned back into a bool afterwards.
      p.namePlate = WrapNext(p.namePlate ? 1 : 0, 1) != 0;
      PageReload(p);
      return true;
    case SCENARIO_BTN_BACK:
      // Loading an image also forces the background type to image.
      if (EntryPath(b, path, 64, "back\\", ".bmp")) {
        std::snprintf(p.backPath, sizeof p.backPath, "%s", path);
        p.backType = BACK_IMAGE;
        PageReload(p);
      }
      return true;
    case SCENARIO_BTN_BACK_TYPE:
      // Changing the type drops any loaded image path.
      p.backPath[0] = '\0';
      p.backType = WrapNext(p.backType, 1);
      PageReload(p);
      return true;
    case SCENARIO_BTN_BGM:
      if (EntryPath(b, path, 64, "bgm\\", ".ogg")) {
        std::snprintf(p.bgmPath, sizeof p.bgmPath, "%s", path);
        p.bgmCommand = BGM_COMMAND_PLAY;
        PageReload(p);
      }
      return true;
    case SCENARIO_BTN_BGM_COMMAND:
      p.bgmPath[0] = '\0';
      // bgmCommand is stored as unsigned char, so it passes through signed char for WrapNext and
      // is cast back.
      p.bgmCommand =
          static_cast<unsigned char>(WrapNext(static_cast<signed char>(p.bgmCommand), 1));
      PageReload(p);
      return true;
    case SCENARIO_BTN_LOOP:
    case SCENARIO_BTN_SE:
    case SCENARIO_BTN_VOICE: {
      const bool voice = n == SCENARIO_BTN_VOICE;
      if (EntryPath(b, path, 64, voice ? "scenario\\voice\\" : "scenario\\sound\\",
                    voice ? ".ogg" : ".wav")) {
        char* field = n == SCENARIO_BTN_LOOP ? p.loopPath : voice ? p.voicePath : p.sePath;
        std::snprintf(field, PAGE_SOUND_PATH_SIZE, "%s", path);
        PageReload(p);
      }
      return true;
    }
    case SCENARIO_BTN_LOOP_STOP:
    case SCENARIO_BTN_SE_DELETE:
    case SCENARIO_BTN_VOICE_DELETE:
      (n == SCENARIO_BTN_LOOP_STOP   ? p.loopPath
       : n == SCENARIO_BTN_SE_DELETE ? p.sePath
                                     : p.voicePath)[0] = '\0';
      PageReload(p);
      return true;
    case SCENARIO_BTN_EFFECT:
      p.effect = EntryNumber(b, EFFECT_NONE, EFFECT_HALF_BLACK, p.effect);
      PageReload(p);
      return true;
    case SCENARIO_BTN_NO_SPEAKER:
      // With no speaker, every face returns to its resting place, and targetDepth is set along
      // with depth so nothing glides.
      p.speaker = -1;
      for (int i = 0; i < PAGE_FACE_COUNT; i++) {
        PageFace& f = p.face[i];
        f.targetDepth = f.depth = RestDepth(i);
        // For example, slot 0 at depth 2.0 gets brightness 255 - 40 = 215 and scale 1 - 0.08 =
        // 0.92.
        f.brightness = static_cast<unsigned char>(static_cast<int>(255 - f.depth * 20));
        f.scale = 1 - f.depth * 0.04f;
      }
      PageReload(p);
      return true;
    case SCENARIO_BTN_CHOICE: ChoiceEdit(); return true;
    case SCENARIO_BTN_SKIP: {
      // -1 clears the skip, and a value from 0 up to the current page is refused; with the player
      // on page 5, entering 3 shows the message, while 6 is stored.
      const int d = EntryNumber(b, -1, 9999, p.skipTarget);
      if (d >= 0 && d <= ScenarioPlayState.pageIndex) {
        EditIo.messageWindow(
            "現在のページより先を指定してください@n"
            "ページスキップを消去する場合は-1を指定してください");
      } else {
        p.skipTarget = d;
      }
      return true;
    }
    case SCENARIO_BTN_MORALE_MEMBER:
      // These three values are stored without calling PageReload.
      p.moraleMember = EntryNumber(b, -1, SCENARIO_ROSTER_MAX, p.moraleMember);
      return true;
    case SCENARIO_BTN_MORALE_AMOUNT:
      p.moraleAmount = EntryNumber(b, -100, 100, p.moraleAmount);
      return true;
    case SCENARIO_BTN_AUTOCLICK:
      p.autoclickFrames = EntryNumber(b, 0, 600, p.autoclickFrames);
      return true;
    case SCENARIO_BTN_ACTION: ActionEdit(); return true;
    case SCENARIO_BTN_MAP:
      // After the test map loads, MiniMapMake rebuilds the minimap from it.
      if (EntryPath(b, path, 64, "battle\\map\\", ".blo")) {
        BlockLoad(path);
        MiniMapMake();
      }
      return true;
    case SCENARIO_BTN_UNITS:
      // The unit file is looked for in the same folder as maps, with .uni as its extension.
      if (EntryPath(b, path, 64, "battle\\map\\", ".uni")) UnitLoad(path);
      return true;
    default: return false;
  }
}
