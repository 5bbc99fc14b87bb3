/*
 * Runs one scenario scene. It loads the shared window images, face-effect images and base sound,
 * opens the script, reads the set-up page and completes it at once, reads the first real page,
 * then loops one frame at a time until MessageStep reports nonzero or the script has ended and its
 * last page is finished. Each frame settles a pending choice, decides whether to advance, takes
 * the player's window, auto, menu and backlog keys, and draws the page. The menu, backlog and
 * morale screens each capture the scene first and run their own loop over that still image.
 * ScenarioPlayState, ScenarioCurrentPage and ScenarioReader are shared by all of them, and the
 * voice the backlog replays is released on the next replay or when the scene ends.
 */
#include "story/scenario_player.h"

#include <cstdio>
#include <cstring>

#include "platform/file.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/kit.h"
#include "platform/sound.h"
#include "shell/battle_tables.h"
#include "shell/bgm_sound.h"
#include "shell/config.h"
#include "shell/error_log.h"
#include "shell/game_state.h"
#include "shell/input_action.h"
#include "shell/math_util.h"
#include "shell/screens/config_screen.h"
#include "shell/ui/back_buffer.h"
#include "shell/ui/cursor_graph.h"
#include "shell/ui/disp_frame.h"
#include "shell/ui/game_btn.h"
#include "shell/ui/rich_string.h"
#include "shell/ui/select_cursor.h"
#include "shell/ui/system_graph.h"
#include "story/page_battle_view.h"
#include "story/page_choice.h"
#include "story/page_draw.h"

namespace {

// Raw action numbers for paging the backlog; in the scene, either one opens the backlog view.
constexpr int kActionBacklogOlder = 6;
constexpr int kActionBacklogNewer = 7;
constexpr int kSkipFrames = 3;  // skip mode and CTRL advance a page every third frame
constexpr int kVoiceMark = 11;  // the letter image of SystemGraph beside a page with a voice

// The voice the backlog played again, kept until the next replay or the
// end of the scene.
int gReplayVoice = -1;

// Resets the handle to -1 so that a second call deletes nothing.
void ReplayVoiceRelease() {
  if (gReplayVoice != -1) SoundDelete(gReplayVoice);
  gReplayVoice = -1;
}

bool Fresh(int action) { return InputState(action) == 1; }

// Used by the menu and backlog loops so that a held direction keeps moving the cursor; the loop
// relies on ACTION_UP..ACTION_RIGHT being consecutive.
void RepeatDirections() {
  for (int a = ACTION_UP; a <= ACTION_RIGHT; a++) InputRepeat(a);
}

// One frame of the scene as the player sees it.
void SceneFrame(const char* path) {
  // In debug display it prints the script path and the autoclick progress, e.g. "30/120". The log
  // is cleared after presenting so that each frame prints its lines anew.
  ScenarioPage& page = ScenarioCurrentPage;
  ScreenClear();
  PageDraw(page);
  MouseCursorDisp();
  ErrorLogDisp();
  if (GameConfig.debugDisplay) {
    ScreenLogPrint("%s\n", path);
    if (page.autoclickFrames > 0)
      ScreenLogPrint("%d/%d\n", page.autoclickCounter, page.autoclickFrames);
  }
  ScreenPresent();
  ScreenLogClear();
}

// The player's reasons to go on to the next page in this frame.
bool AdvanceWanted() {
  // While the window is hidden, decide only shows it again and never advances. Auto mode counts
  // only once the page is finished and waits autoWait x 60 frames, so autoWait 3 gives 180 frames.
  // Skip mode and CTRL raise the same skipTimer, so with both active it rises twice a frame and
  // pages come faster. A decide press turns both modes off.
  ScenarioPlayStateRecord& s = ScenarioPlayState;
  ScenarioPage& page = ScenarioCurrentPage;
  bool advance = false;
  if (s.windowShown) {
    if (Fresh(ACTION_DECIDE)) {
      InputConsume(ACTION_DECIDE);
      advance = true;
      s.autoMode = s.skipMode = false;
    }
    if (s.autoMode && PageIsFinished(page) && ++s.autoTimer >= GameConfig.autoWait * 60) {
      advance = true;
      s.autoTimer = 0;
    }
    // Skip mode and either CTRL key count on one timer.
    if (s.skipMode && ++s.skipTimer >= kSkipFrames) {
      s.skipTimer = 0;
      advance = true;
    }
    if ((KeyIsDown(KEY_LCONTROL) || KeyIsDown(KEY_RCONTROL)) && ++s.skipTimer >= kSkipFrames) {
      s.skipTimer = 0;
      advance = true;
    }
  } else if (Fresh(ACTION_DECIDE)) {
    InputConsume(ACTION_DECIDE);
    SSEPlay(SSE_CURSOR);
    s.windowShown = true;
  }
  // This is an assignment, not an OR, so on an autoclick page every other reason is ignored. With
  // 120 frames, the 120th call and every call after it ask to advance, even while the window is
  // hidden.
  if (page.autoclickFrames > 0) {
    page.autoclickCounter++;
    advance = page.autoclickCounter >= page.autoclickFrames;
  }
  return advance;
}

// The first press on an unfinished page only completes it; only a finished page moves on.
void Advance() {
  ScenarioPage& page = ScenarioCurrentPage;
  if (!PageIsFinished(page)) {
    PageComplete(page);
    return;
  }
  // Runs before the next page is read, while the morale fields still belong to this page.
  if (page.moraleMember >= 0) MoraleChange();
  if (page.skipTarget == -1) {
    PageLoad(page);
  } else if (PageSkip(page.skipTarget) == 0) {
    ScenarioReader.ended =
        true;  // a skip that cannot be made would be asked for again on every press
  }
}

// The window, auto mode, the menu and the backlog, on pages without autoclick.
void PlayerKeys() {
  // Scene only calls it on pages without autoclick. Toggling the window stops auto and skip.
  // Toggling auto shows the window and stops skip. Both backlog actions are consumed so that
  // neither fires again after the view closes.
  ScenarioPlayStateRecord& s = ScenarioPlayState;
  if (Fresh(ACTION_MODIFIER)) {
    InputConsume(ACTION_MODIFIER);
    s.windowShown = !s.windowShown;
    s.autoMode = s.skipMode = false;
  }
  if (Fresh(ACTION_REPEAT)) {
    InputConsume(ACTION_REPEAT);
    s.autoMode = !s.autoMode;
    s.windowShown = true;
    s.skipMode = false;
  }
  if (Fresh(ACTION_CANCEL)) {
    InputConsume(ACTION_CANCEL);
    ScenarioMenu();
  }
  if (Fresh(kActionBacklogOlder) || Fresh(kActionBacklogNewer)) {
    InputConsume(kActionBacklogOlder);
    InputConsume(kActionBacklogNewer);
    BacklogView();
  }
}

// Draws the page without the mouse cursor or log and captures it, so the menu, backlog and morale
// screens can redraw that still with BufferDisp each frame.
void CaptureScene() {
  ScreenClear();
  PageDraw(ScenarioCurrentPage);
  BufferCapture();
}

}  // namespace

// -1 when nothing has been replayed; the handle stays valid until the next replay or the end of
// the scene.
int BacklogReplayVoice() { return gReplayVoice; }

// --- base assets ----------------------------------------------------------------------

void ScenarioBaseLoad() {
  // Only slots still at -1 are loaded, so a second call loads only what failed or was freed. A
  // failed load is reported and its slot stays -1. The files are numbered from 00, e.g. ghwindow00
  // to ghwindow41.
  char path[64];
  ScenarioReaderRecord& r = ScenarioReader;
  for (int i = 0; i < SCENARIO_WINDOW_IMAGE_COUNT; i++) {
    if (r.windowImage[i] != -1) continue;
    std::snprintf(path, sizeof path, "scenario\\bmp\\window\\ghwindow%02d.bmp", i);
    r.windowImage[i] = ImageLoad(path);
    if (r.windowImage[i] == -1)
      ErrorReportFormat("ScenarioBaseLoad ウィンドウ画像ロード失敗 %s", path);
  }
  for (int i = 0; i < SCENARIO_FACE_EFFECT_IMAGE_COUNT; i++) {
    if (r.faceEffectImage[i] != -1) continue;
    std::snprintf(path, sizeof path, "scenario\\bmp\\faceeffect\\ghfaceeffect%02d.bmp", i);
    r.faceEffectImage[i] = ImageLoad(path);
    if (r.faceEffectImage[i] == -1)
      ErrorReportFormat("ScenarioBaseLoad フェイスエフェクト画像ロード失敗 %s", path);
  }
  if (r.baseSound == -1) {
    std::snprintf(path, sizeof path, "scenario\\wav\\shscenario%02d.wav", 0);
    r.baseSound = SoundLoad(path, 3, -1);
    if (r.baseSound == -1) ErrorReportFormat("ScenarioBaseLoad 効果音ロード失敗 %s", path);
  }
}

// Every handle goes back to -1, so a later ScenarioBaseLoad loads it again.
void ScenarioBaseFree() {
  ScenarioReaderRecord& r = ScenarioReader;
  for (int& h : r.windowImage) {
    if (h != -1) ImageDelete(h);
    h = -1;
  }
  for (int& h : r.faceEffectImage) {
    if (h != -1) ImageDelete(h);
    h = -1;
  }
  if (r.baseSound != -1) SoundDelete(r.baseSound);
  r.baseSound = -1;
}

// --- the scene ------------------------------------------------------------------------

int Scenario(const char* path) {
  // The reset comes first so that nothing from an earlier scene carries over. A failed open is
  // reported and the base assets are freed again; both the failure and a normal end return 0.
  const char* scriptPath = path ? path : "";
  PageBattleSetGameSpeed(1);
  ScenarioReset();
  ScenarioBaseLoad();
  ScenarioReader.script = FileOpen(scriptPath, 0);
  if (ScenarioReader.script == 0) {
    ErrorReportFormat("Scenario シナリオファイルのロードに失敗 %s", scriptPath);
    ScenarioBaseFree();
    return 0;
  }
  ScenarioPage& page = ScenarioCurrentPage;
  PageLoad(page);  // the set-up page, completed at once
  PageComplete(page);
  // The first real page. Reading it also finishes the set-up page's action and runs its closing
  // effect.
  PageLoad(page);

  while (MessageStep() == 0) {
    InputUpdate();
    // lastIndex 0 means the page has no choice; the choice is only offered once the page is
    // finished.
    if (page.choice.lastIndex > 0 && PageIsFinished(page)) ChoiceSelect(page.choice);
    // Once the script has ended, no reason to advance is looked at any more.
    if (!ScenarioReader.ended && AdvanceWanted()) Advance();
    // The scene ends only when the last page is finished, and its closing effect runs before the
    // loop is left.
    if (ScenarioReader.ended && PageIsFinished(page)) {
      PageEndEffect(page);
      break;
    }
    if (page.autoclickFrames <= 0) PlayerKeys();
    SceneFrame(scriptPath);
  }

  // The script handle is set to 0 so that the reader holds no script.
  PageFree(page);
  ScenarioBaseFree();
  ReplayVoiceRelease();
  FileClose(ScenarioReader.script);
  ScenarioReader.script = 0;
  return 0;
}

// --- the in-scene menu ------------------------------------------------------------------

int ScenarioMenu() {
  // The "window" entry hides the window, and "auto" and "skip" set their own mode and clear the
  // other. "return" shows the window and clears both modes. The backlog keeps the menu open, while
  // config closes it after the config screen returns. Cancel or menu restores the window and
  // clears both modes.
  SSEPlay(SSE_CANCEL);
  CaptureScene();
  struct Entry {
    const char* name;
    const char* label;
    const char* detail;
  };
  static const Entry kEntries[] = {
      {"return", "ゲームに戻る", "通常画面に戻ります"},
      {"window", "ウィンドウ消去", "メッセージウィンドウを一時的に消去します（SPACEキー）"},
      {"auto", "自動モード", "一定時間で自動的に次のページヘ進みます（SHIFTキー）"},
      {"skip", "スキップモード", "メッセージを早送りします（CTRLキー）"},
      {"backlog", "バックログ", "一度読み終わったメッセージを見なおすことができます"},
      {"config", "コンフィグ", "コンフィグ画面を開きます"},
  };
  DispFrame frame;
  DispFrameInit(frame);
  GameBtn* list = GameBtnInit();
  if (!list) return 0;
  for (const Entry& e : kEntries) {
    GameBtn* b = GameBtnAdd(list);
    if (!b) break;
    GameBtnSetName(b, e.name);
    GameBtnSetStr(b, e.label);
    GameBtnSetDet(b, e.detail);
    b->frame = &frame;
  }
  GameBtnFrameSetCenter(list, &frame);
  DispFrameMoveLoop(frame);
  // list is the head of the button list and list->next the first entry; decide on the head itself
  // does nothing.
  GameBtn* current = list->next ? list->next : list;
  SelectCursor cursor;
  SelectCursorInit(cursor);
  SelectCursorSetBtn(cursor, current);
  SelectCursorJump(cursor);

  ScenarioPlayStateRecord& s = ScenarioPlayState;
  for (bool open = true; open && MessageStep() == 0;) {
    InputUpdate();
    RepeatDirections();
    current = GameBtnSelect(list, current);
    if (Fresh(ACTION_DECIDE) && current && current != list) {
      InputConsume(ACTION_DECIDE);
      SSEPlay(SSE_DECIDE);
      const char* name = current->name;
      if (std::strcmp(name, "backlog") == 0) {
        BacklogView();
      } else if (std::strcmp(name, "config") == 0) {
        ConfigScreenInGame();
        open = false;
      } else {
        s.windowShown = std::strcmp(name, "window") != 0;
        s.autoMode = std::strcmp(name, "auto") == 0;
        s.skipMode = std::strcmp(name, "skip") == 0;
        open = false;
      }
    } else if (Fresh(ACTION_CANCEL) || Fresh(ACTION_MENU)) {
      InputConsume(ACTION_CANCEL);
      InputConsume(ACTION_MENU);
      s.windowShown = true;
      s.autoMode = s.skipMode = false;
      SSEPlay(SSE_CANCEL);
      open = false;
    }
    ScreenClear();
    BufferDisp();
    DispFrameDraw(frame);
    SelectCursorSetBtn(cursor, current);
    SelectCursorDisp(cursor);
    GameBtnDraw(list, current);
    GameBtnDetSet(current);
    MouseCursorDisp();
    ScreenPresent();
  }
  GameBtnDeleteAll(list);
  // Closing the frame and running its move loop plays the frame's closing movement before
  // returning.
  DispFrameClose(frame);
  DispFrameMoveLoop(frame);
  return 0;
}

// --- the backlog ------------------------------------------------------------------------

int BacklogView() {
  // backlogNewest -1 gives count 0, and larger values are held to the last entry.
  CaptureScene();
  const int newest = ScenarioPlayState.backlogNewest < BACKLOG_COUNT
                         ? ScenarioPlayState.backlogNewest
                         : BACKLOG_COUNT - 1;
  const int count = newest + 1;  // 0 when empty
  // Each entry's top in the frame's content and its block height.
  int top[BACKLOG_COUNT + 1];
  int block[BACKLOG_COUNT];
  // Each block is the text height plus 40 when there is a name, with a gap of 40 after it. For
  // entries of height 60 with a name and 30 without: blocks 100 and 30, tops 10, 150 and 220,
  // total 220.
  top[0] = 10;
  for (int i = 0; i < count; i++) {
    RichString rs;
    StringInit(rs);
    StringSet(rs, Backlog.text[i]);
    block[i] = rs.height + (Backlog.name[i][0] != '\0' ? 40 : 0);
    top[i + 1] = top[i] + block[i] + 40;
  }
  const int total = top[count];

  DispFrame frame;
  DispFrameInit(frame);
  DispFrameSet(frame, 20, 60, 760, 520);
  // Scrolling is only set up when the content reaches the frame's 520-pixel height; it starts at
  // the bottom so that the newest entry is shown.
  if (total >= 520) {
    DispFrameSetScroll(frame, SCROLL_VERTICAL);
    DispFrameSetContent(frame, static_cast<float>(total));
    DispFrameSetScrollPos(frame, static_cast<float>(total));
    DispFrameScrollJump(frame);
  }
  DispFrame backFrame;
  DispFrameInit(backFrame);
  DispFrameSet(backFrame, 20, 20, 80, 20);
  DispFrameJump(backFrame);
  GameBtn* list = GameBtnInit();
  if (!list) return 1;
  GameBtn* back = GameBtnAdd(list);
  if (back) {
    GameBtnSetName(back, "return");
    GameBtnSetStr(back, "戻る");
    back->x = back->y = 0;
    back->w = 80;
    back->value[0] = 0;
    back->frame = &backFrame;
  }
  DispFrameMoveLoop(frame);
  GameBtn* current = back ? back : list;
  SelectCursor cursor;
  SelectCursorInit(cursor);
  SelectCursorSetBtn(cursor, current);
  SelectCursorJump(cursor);

  // Decide reads the entry hovered in the previous frame's drawing; a hovered entry with a voice
  // replays it, and any other decide only acts on the back button.
  int hovered = -1;  // the entry under the mouse in the last drawing
  const unsigned int white = ColorToScreen(255, 255, 255);
  for (bool open = true; open && MessageStep() == 0;) {
    InputUpdate();
    RepeatDirections();
    DispFrameScrollUpdate(frame);
    current = GameBtnSelect(list, current);
    if (Fresh(ACTION_DECIDE)) {
      InputConsume(ACTION_DECIDE);
      if (hovered >= 0) {
        if (Backlog.voice[hovered][0] != '\0') {
          ReplayVoiceRelease();
          gReplayVoice = SoundLoad(Backlog.voice[hovered], 3, -1);
          if (gReplayVoice != -1) SoundPlay(gReplayVoice, SOUND_PLAY_BACK, 1);
        }
      } else if (current == back && back) {
        SSEPlay(SSE_DECIDE);
        open = false;
      }
    } else if (Fresh(ACTION_CANCEL) || Fresh(ACTION_MENU)) {
      InputConsume(ACTION_CANCEL);
      InputConsume(ACTION_MENU);
      SSEPlay(SSE_CANCEL);
      open = false;
    }

    ScreenClear();
    BufferDisp();
    DispFrameDraw(frame);
    DispFrameDraw(backFrame);
    DispFrameClip(frame);
    DrawSetBlend(BLEND_NONE, 255);
    DrawSetTint(255, 255, 255);
    hovered = -1;
    const int scroll = static_cast<int>(frame.scrollPos);
    for (int i = 0; i < count; i++) {
      // An entry is drawn when its top is above the frame's bottom and its block reaches below the
      // scroll position; the newest entry needs only the first test.
      const bool inView = top[i] < scroll + frame.h && (i == newest || top[i + 1] > scroll);
      if (!inView) continue;
      const int x0 = static_cast<int>(frame.x) + 5;
      // Converts the content top to a screen y: frame top, a 15-pixel margin, minus the scroll.
      int y0 = static_cast<int>(frame.y + 15 + top[i] - frame.scrollPos);
      // Holding the hover box's top at the frame top + 5 keeps an entry scrolled partly out of
      // view from being hovered above the frame.
      const int hoverTop = std::max(y0 + 15, static_cast<int>(frame.y) + 5);
      if (MouseIsActive() && MouseState.x >= x0 && MouseState.x < x0 + 750 &&
          MouseState.y >= hoverTop && MouseState.y < y0 + block[i] + 15) {
        hovered = i;
        BoxDraw(x0, y0 + 15, x0 + 750, y0 + block[i] + 15, ColorToScreen(255, 0, 0), 0);
      }
      if (i > 0) DispFrameDrawLine(frame, y0);
      y0 += 15;
      if (Backlog.voice[i][0] != '\0')
        ImageDrawRotated(x0 + 10, y0 + 10, 0.5, 0, SystemGraph.letter[kVoiceMark], 1);
      if (Backlog.name[i][0] != '\0') {
        TextDrawFont(x0 + 20, y0, Backlog.name[i], white, GameConfig.fontMain);
        y0 += 25;
      }
      StringDispXY(x0, y0, Backlog.text[i]);
      DrawSetBlend(BLEND_NONE, 255);
      DrawSetTint(255, 255, 255);
    }
    // Restores the full 800 x 600 clip before the cursor and button are drawn outside the frame.
    DrawSetClip(0, 0, 800, 600);
    SelectCursorSetBtn(cursor, current);
    SelectCursorDisp(cursor);
    GameBtnDraw(list, current);
    GameBtnDetSet(current);
    MouseCursorDisp();
    ScreenPresent();
  }
  GameBtnDeleteAll(list);
  DispFrameClose(frame);
  DispFrameMoveLoop(frame);
  return 1;
}

// --- morale ----------------------------------------------------------------------------

int MoraleChange() {
  // A member or unit type out of range is reported and returns 1 without showing anything.
  const int member = ScenarioCurrentPage.moraleMember;
  if (member < 0 || member >= ROSTER_MEMBER_COUNT) {
    ErrorReportFormat("MoraleChange 不正な隊員番号 %d", member);
    return 1;
  }
  const int type = GameState.unitType[member];
  if (type < 0 || type >= UNIT_STATUS_COUNT) {
    ErrorReportFormat("MoraleChange 不正なユニットステータスナンバー %d", type);
    return 1;
  }
  const UnitStatusRecord& unit = UnitStatus[type];
  int amount = ScenarioCurrentPage.moraleAmount;
  SSEPlay(SSE_CANCEL);
  CaptureScene();

  char text[160];
  if (amount >= 0) {
    std::snprintf(text, sizeof text, "%s の士気が %d 上昇しました", unit.pilotName, amount);
  } else {
    std::snprintf(text, sizeof text, "%s の士気が %d 低下しました", unit.pilotName, -amount);
  }
  RichString message;
  StringInit(message);
  StringSet(message, text);
  // Centres the message at x 400.
  message.x = 400 - message.width / 2;
  message.y = 300;
  DispFrame frame;
  DispFrameInit(frame);
  DispFrameSet(frame, 200, 220, 400, 120);
  DispFrameMoveLoop(frame);

  int& morale = GameState.morale[member];
  // An icon index out of range leaves pilot at -1, and only the empty 64 x 64 box is drawn.
  const int pilot = unit.pilotIcon >= 0 && unit.pilotIcon < PILOT_ICON_COUNT
                        ? StatusGraph.pilot[unit.pilotIcon]
                        : -1;
  const unsigned int white = ColorToScreen(255, 255, 255);
  while (MessageStep() == 0) {
    InputUpdate();
    // Each frame Approach takes morale toward 100 for a rise or 0 for a fall, and amount toward 0,
    // with step argument 1. The closing keys only count once amount reaches 0.
    if (amount != 0) {
      morale =
          static_cast<int>(Approach(static_cast<float>(morale), amount > 0 ? 100.0f : 0.0f, 1));
      amount = static_cast<int>(Approach(static_cast<float>(amount), 0, 1));
      SSEPlay(SSE_CURSOR);
    }
    ScreenClear();
    BufferDisp();
    DispFrameDraw(frame);
    StringDisp(message);
    DrawSetBlend(BLEND_NONE, 255);
    DrawSetTint(255, 255, 255);
    if (pilot != -1) ImageDraw(368, 230, pilot, 1);
    BoxDraw(368, 230, 432, 294, white, 0);
    BoxDraw(350, 320, 450, 340, ColorToScreen(0, 0, 0), 1);
    // The bar's width is morale held to 0..100, so morale 73 fills from x 350 to 423.
    BoxDraw(350, 320, 350 + static_cast<int>(ClampValue(0, static_cast<float>(morale), 100)), 340,
            ColorToScreen(255, 255, 120), 1);
    BoxDraw(350, 320, 450, 340, white, 0);
    MouseCursorDisp();
    ScreenPresent();
    if (amount == 0 && (Fresh(ACTION_DECIDE) || Fresh(ACTION_CANCEL) || Fresh(ACTION_MENU))) {
      InputConsume(ACTION_DECIDE);
      InputConsume(ACTION_CANCEL);
      InputConsume(ACTION_MENU);
      break;
    }
  }
  DispFrameClose(frame);
  DispFrameMoveLoop(frame);
  return 1;
}
