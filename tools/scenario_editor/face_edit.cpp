/*
 * Edits one face slot of the current page in a modal loop. FaceEdit builds the buttons from
 * kButtons and passes the first fired button to FaceEditPress. Each frame it redraws the page, and
 * it stops on quit, on a press of input action 9 or 10, or when MessageStep stops it.
 * FaceEditPress writes straight into the slot's PageFace in ScenarioCurrentPage: a picture change
 * or deletion calls PageReload, and placement and effects set the position, target and effect
 * fields. Mouse placement runs nested loops (FacePlaceMouse, FaceEffectPlaceMouse) that draw
 * through PlacementFrame, keep the old values and restore them on cancel.
 */
#include "tools/scenario_editor/face_edit.h"

#include <cstdio>
#include <cstring>

#include "platform/graphics.h"
#include "platform/kit.h"
#include "shell/bgm_sound.h"
#include "shell/input_action.h"
#include "shell/math_util.h"
#include "story/page_draw.h"
#include "story/page_reader.h"
#include "tools/kit/edit_btn.h"
#include "tools/kit/edit_io.h"
#include "tools/kit/edit_key.h"
#include "tools/kit/input_entry.h"

namespace {

// One button's image name, position and help; a null image marks the unused slot, which FaceEdit
// parks off-screen with zero size.
struct FaceButtonRow {
  const char* image;  // nullptr: not used
  int x, y;
  const char* help;
};

constexpr FaceButtonRow kButtons[FACE_BTN_COUNT] = {
    {"longlongbar", 0, 0, "フェイスの画像ファイル名を指定"},
    {"del", 320, 0, "フェイスを削除"},
    {nullptr, 0, 0, ""},
    {"longbar", 0, 40, "フェイスの移動タイプを変更"},
    {"shortbar", 0, 60, "フェイスのX座標を数値で指定"},
    {"shortbar", 80, 60, "フェイスのY座標を数値で指定"},
    {"fc_move", 0, 80, "フェイスの移動先をマウスで指定"},
    {"fc_side", 40, 80, "フェイスの移動先をマウスで指定（左右のみ移動）"},
    {"fc_yset", 80, 80, "フェイスのY座標を画面下に合わせる"},
    {"fc_left", 120, 80, "フェイスを画面外左へ移動"},
    {"fc_right", 160, 80, "フェイスを画面外右へ移動"},
    {"turn", 200, 80, "フェイスを左右反転"},
    {"ef_exclamation", 520, 0, "フェイスエフェクト「！」を指定"},
    {"ef_question", 560, 0, "フェイスエフェクト「？」を指定"},
    {"ef_anger", 600, 0, "フェイスエフェクト「怒り」を指定"},
    {"ef_sweat", 640, 0, "フェイスエフェクト「汗」を指定"},
    {"ef_irritate", 680, 0, "フェイスエフェクト「イライラ」を指定"},
    {"ef_tremble", 720, 0, "フェイスエフェクト「ガクブル」を指定"},
    {"ef_falldown", 760, 0, "フェイスエフェクト「ズッコケ」を指定"},
    {"turn", 760, 40, "フェイスエフェクトを反転"},
    {"del", 760, 80, "フェイスエフェクトを消去"},
    {"quit", 20, 200, "フェイスの編集を終了"},
};

// Indexed by move type; each name prints the numeric type through its %d.
constexpr const char* kMoveNames[FACE_MOVE_TYPE_MAX + 1] = {
    "移動:%d:高速", "移動:%d:ゆっくり", "移動:%d:ワープ", "移動:%d:瞬間", "移動:%d:システム",
};

// The one frame of the placement loops: the page as the player sees it.
void PlacementFrame() {
  ScreenClear();
  PageDraw(ScenarioCurrentPage);
  SubEditorFrameEnd();
}

// Resets every effect animation field to its start and sets effectStarting, so the chosen kind
// plays from its beginning even if it was already running.
void EffectRestart(PageFace& f, int kind) {
  f.effectTimer = 0;
  f.effectMotionX = f.effectMotionY = 0;
  f.effectScale = 1.0f;
  f.effectAngle = 0;
  f.effectAlpha = f.effectBrightness = 255;
  f.effectStarting = true;
  f.effectKind = static_cast<unsigned char>(kind);
}

// Makes the same resets as EffectRestart but sets FACE_EFFECT_NONE and clears effectStarting, so
// no effect is left active.
void EffectEnd(PageFace& f) {
  f.effectKind = FACE_EFFECT_NONE;
  f.effectTimer = 0;
  f.effectMotionX = f.effectMotionY = 0;
  f.effectScale = 1.0f;
  f.effectAngle = 0;
  f.effectAlpha = f.effectBrightness = 255;
  f.effectStarting = false;
}

// Position and target are set together so the face stands at the spot instead of moving toward an
// older target.
void PlaceAt(PageFace& f, float x, float y) {
  f.x = f.targetX = x;
  f.y = f.targetY = y;
}

void Labels(EditBtn* button, const PageFace& f) {
  EditBtnLabelSet(button[FACE_BTN_PICTURE], f.path);
  // A move type beyond FACE_MOVE_TYPE_MAX takes the first name but still prints its own number.
  const int type = f.moveType <= FACE_MOVE_TYPE_MAX ? f.moveType : 0;
  EditBtnLabelFormat(button[FACE_BTN_MOVE_TYPE], kMoveNames[type], static_cast<int>(f.moveType));
  // The labels show the target, which can differ from the current position while the face is
  // moving.
  EditBtnLabelFormat(button[FACE_BTN_X], "X:%.0f", static_cast<double>(f.targetX));
  EditBtnLabelFormat(button[FACE_BTN_Y], "Y:%.0f", static_cast<double>(f.targetY));
  EditBtnLabelSet(button[FACE_BTN_MIRROR], f.mirrored ? "反転" : "通常");
  EditBtnLabelSet(button[FACE_BTN_EFFECT_MIRROR], f.effectMirrored ? "反転" : "通常");
}

}  // namespace

bool FaceEditPress(int slot, int b, const SubEditorRect& r) {
  // An out-of-range slot leaves at once, before face[] is indexed.
  if (slot < 0 || slot >= PAGE_FACE_COUNT) return true;
  PageFace& f = ScenarioCurrentPage.face[slot];
  if (b == FACE_BTN_QUIT) return true;
  if (b == FACE_BTN_PICTURE) {
    char path[PAGE_FACE_PATH_SIZE];
    // The path is edited in a copy, so a cancelled or rejected entry leaves f.path untouched. It
    // is kept only when InputStr returns 1 and SubEditorPathIsSafe accepts it, and the page is
    // then reloaded to load the picture.
    std::memcpy(path, f.path, sizeof path);
    if (InputStr(r.x, r.y, r.w, r.h, PAGE_FACE_PATH_SIZE, path, "scenario\\face\\", ".bmp") == 1 &&
        SubEditorPathIsSafe(path, "scenario\\face\\", ".bmp")) {
      std::memcpy(f.path, path, sizeof path);
      PageReload(ScenarioCurrentPage);
    }
    return false;
  }
  if (b == FACE_BTN_DELETE) {
    f.path[0] = '\0';
    PageReload(ScenarioCurrentPage);
    return false;
  }
  // The unused button 2 and any index outside 3..20 do nothing here; buttons 0, 1 and 21 were
  // handled above.
  if (b < FACE_BTN_MOVE_TYPE || b > FACE_BTN_EFFECT_END) return false;
  if (f.path[0] == '\0') {
    EditIo.messageWindow("フェイス画像がロードされていません");
    return false;
  }
  switch (b) {
    case FACE_BTN_MOVE_TYPE:
      f.moveType = static_cast<unsigned char>(WrapNext(f.moveType, FACE_MOVE_TYPE_MAX));
      break;
    case FACE_BTN_X: {
      // The entry takes 0..800 for X (0..600 for Y), and the value becomes both position and
      // target, so the face jumps there.
      const int v = InputNum(r.x, r.y, r.w, r.h, 0, 800, "X:", "", static_cast<int>(f.targetX));
      f.x = f.targetX = static_cast<float>(v);
      break;
    }
    case FACE_BTN_Y: {
      const int v = InputNum(r.x, r.y, r.w, r.h, 0, 600, "Y:", "", static_cast<int>(f.targetY));
      f.y = f.targetY = static_cast<float>(v);
      break;
    }
    case FACE_BTN_PLACE: FacePlaceMouse(f, 0); break;
    case FACE_BTN_PLACE_SIDE: FacePlaceMouse(f, 1); break;
    // Sets y so that y + 0.8 halfH is 600, the bottom of the screen; with halfH 150 this gives y =
    // 480.
    case FACE_BTN_FOOT: f.y = f.targetY = 600 - 0.8f * f.halfH; break;
    // With halfW 200 the face goes to x = -300; the right button gives 200 + 800 + 100 = 1100,
    // past the 800-pixel width.
    case FACE_BTN_OFF_LEFT: f.x = f.targetX = -f.halfW - 100; break;
    case FACE_BTN_OFF_RIGHT: f.x = f.targetX = f.halfW + 800 + 100; break;
    case FACE_BTN_MIRROR: {
      // At once, without the turning animation.
      const bool t = WrapNext(f.shownMirrored ? 1 : 0, 1) != 0;
      f.shownMirrored = f.mirrored = t;
      break;
    }
    case FACE_BTN_EFFECT_MIRROR: f.effectMirrored = !f.effectMirrored; break;
    case FACE_BTN_EFFECT_END: EffectEnd(f); break;
    default: {
      // Only kinds up to FACE_EFFECT_IRRITATION ask for the mark's place with the mouse; the other
      // kinds restart at the offset they already have.
      const int kind = b - FACE_BTN_EFFECT_FIRST + 1;
      EffectRestart(f, kind);
      if (kind <= FACE_EFFECT_IRRITATION) FaceEffectPlaceMouse(f);
      break;
    }
  }
  return false;
}

int FaceEdit(int slot) {
  if (slot < 0 || slot >= PAGE_FACE_COUNT) return 0;
  static EditBtn button[FACE_BTN_COUNT];
  for (int i = 0; i < FACE_BTN_COUNT; i++) {
    const FaceButtonRow& row = kButtons[i];
    // The unused row becomes an empty text button at (-100, -100) with zero size.
    if (!row.image) {
      EditTextBtnSet(button[i], "", -100, -100);
      button[i].width = button[i].height = 0;
      continue;
    }
    char path[64];
    std::snprintf(path, sizeof path, "edit\\editbtn_%s.bmp", row.image);
    EditBtnSet(button[i], path, row.x, row.y);
    EditBtnHelpSet(button[i], row.help);
  }
  bool leave = false;
  while (!leave) {
    if (MessageStep() != 0) break;
    EditKeyUpdate();
    int b = -1;
    for (int i = 0; i < FACE_BTN_COUNT; i++) {
      EditBtnUpdate(button[i], -1);
      if (b < 0 && button[i].fired) b = i;
    }
    if (b >= 0) leave = FaceEditPress(slot, b, SubEditorRectOf(button[b]));
    // A click on nothing closes the editor.
    for (int action : {9, 10}) {
      if (InputState(action) == 1) {
        InputConsume(action);
        leave = true;
      }
    }
    // Labels, page, buttons and help are redrawn every frame, so any edit shows at once.
    Labels(button, ScenarioCurrentPage.face[slot]);
    ScreenClear();
    PageDraw(ScenarioCurrentPage);
    for (const EditBtn& btn : button) EditBtnDisp(btn, -1);
    SubEditorHelpBalloon(button, FACE_BTN_COUNT);
    SubEditorFrameEnd();
  }
  for (EditBtn& btn : button) EditBtnFree(btn);
  return 0;
}

void FacePlaceMouse(PageFace& face, int xOnly) {
  // The starting target is kept for a cancel; in x-only mode the kept height is used on every
  // frame.
  const float keepX = face.targetX, keepY = face.targetY;
  for (;;) {
    // Leaving through MessageStep keeps the face wherever the mouse last put it.
    if (MessageStep() != 0) return;
    EditKeyUpdate();
    const float x = static_cast<float>(MouseState.x);
    const float y = xOnly ? keepY : static_cast<float>(MouseState.y);
    PlaceAt(face, x, y);
    // Action 9 decides, with the decide sound, and leaves the face at the mouse; action 10 cancels
    // and restores the position and target. Either way one last frame is drawn before returning.
    if (InputState(9) == 1) {
      InputConsume(9);
      SSEPlay(SSE_DECIDE);
      PlacementFrame();
      return;
    }
    if (InputState(10) == 1) {
      InputConsume(10);
      SSEPlay(SSE_CANCEL);
      PlaceAt(face, keepX, keepY);
      PlacementFrame();
      return;
    }
    PlacementFrame();
  }
}

void FaceEffectPlaceMouse(PageFace& face) {
  const float keepX = face.effectOffsetX, keepY = face.effectOffsetY;
  for (;;) {
    if (MessageStep() != 0) return;
    EditKeyUpdate();
    // The offset is measured from the face's target: with the target at (400, 300) and the mouse
    // at (450, 220), the mark sits at (50, -80).
    face.effectOffsetX = static_cast<float>(MouseState.x) - face.targetX;
    face.effectOffsetY = static_cast<float>(MouseState.y) - face.targetY;
    if (InputState(9) == 1) {
      InputConsume(9);
      SSEPlay(SSE_DECIDE);
      PlacementFrame();
      return;
    }
    if (InputState(10) == 1) {
      InputConsume(10);
      SSEPlay(SSE_CANCEL);
      face.effectOffsetX = keepX;
      face.effectOffsetY = keepY;
      PlacementFrame();
      return;
    }
    PlacementFrame();
  }
}
