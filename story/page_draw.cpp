/*
 * Draws a scenario page for one frame, layer by layer: the background (a still image or the
 * running battle, with shake and half-black effects), then the faces from the largest depth down,
 * then the message window, name plate, text and waiting cursor. Balloon and name frames are tiled
 * from 20-pixel pieces taken from the reader's window images. Each piece's index is a base (the
 * frame set or the tail set) plus its Piece position, and a tail points toward the speaking face.
 * MessageWindowPlace has to set the main text's position before PageDraw runs, because the window,
 * the name plate and the cursor are all drawn from it. PageIsFinished, PageComplete and
 * PageEndEffect let the page loop test for the end of a page, force it and close it.
 */
#include "story/page_draw.h"

#include <algorithm>

#include "platform/graphics.h"
#include "platform/kit.h"
#include "shell/math_util.h"
#include "shell/ui/back_buffer.h"
#include "shell/ui/cursor_graph.h"
#include "shell/ui/draw_helpers.h"
#include "shell/ui/rich_string.h"
#include "story/page_battle_view.h"
#include "story/page_face.h"
#include "story/page_reader.h"

namespace {

constexpr int kPiece = 20;

// These values are offsets added to a base image index, for both the frame pieces and the tail
// pieces. The corner and edge loops below rely on them.
enum Piece : int {
  TOP_LEFT = 0,
  TOP = 1,
  TOP_RIGHT = 2,
  LEFT = 3,
  RIGHT = 4,
  BOTTOM_LEFT = 5,
  BOTTOM = 6,
  BOTTOM_RIGHT = 7
};

// An index outside the reader's window image table gives -1 instead of reading past it.
int WindowImage(int n) {
  return n >= 0 && n < SCENARIO_WINDOW_IMAGE_COUNT ? ScenarioReader.windowImage[n] : -1;
}

// Pieces along a horizontal edge from x1 to x2 at y: whole pieces, the last
// one cut to what remains.
void TileAcross(int x1, int x2, int y, int image) {
  // For x1 0 and x2 50, pieces are drawn at 0 and 20 at full width and at 40 cut to 10 pixels.
  for (int x = x1; x < x2; x += kPiece)
    ImageDrawPart(x, y, 0, 0, std::min(kPiece, x2 - x), kPiece, image, 1);
}

void TileDown(int x, int y1, int y2, int image) {
  for (int y = y1; y < y2; y += kPiece)
    ImageDrawPart(x, y, 0, 0, kPiece, std::min(kPiece, y2 - y), image, 1);
}

// Where the tail of a balloon goes: an edge (at the face's coordinate along
// it) or a corner, or nowhere.
struct Tail {
  int piece = -1;  // Piece, -1 no tail
  int at = 0;      // the face's x (top, bottom) or y (left, right)
};

// A face outside the box on both axes gets a corner tail, and outside on one axis an edge tail at
// its coordinate. A face inside the box gets no tail, and so does a page without a valid speaker.
Tail TailOf(const ScenarioPage& page, int x, int y, int w, int h) {
  Tail t;
  if (page.speaker < 0 || page.speaker >= PAGE_FACE_COUNT) return t;
  const PageFace& f = page.face[page.speaker];
  const int fx = UiTrunc(f.x), fy = UiTrunc(f.y);
  const bool above = (fy < y), below = (fy > y + h), left = (fx < x), right = (fx > x + w);
  if ((above || below) && (left || right)) {
    t.piece = above ? (left ? TOP_LEFT : TOP_RIGHT) : (left ? BOTTOM_LEFT : BOTTOM_RIGHT);
  } else if (above || below) {
    t.piece = above ? TOP : BOTTOM;
    t.at = fx;
  } else if (left || right) {
    t.piece = left ? LEFT : RIGHT;
    t.at = fy;
  }
  return t;
}

// One edge of the frame of the box (x, y, w, h), with the tail when it
// stands on this edge: a speech tail takes the 20 pixels centred on the
// face's coordinate (the pieces before and after it cut there), a thought
// tail stands over the whole piece that holds the coordinate; both 20
// pixels further out than the edge.
void EdgeDraw(int edge, int x, int y, int w, int h, int pieces, const Tail& tail, int tails,
              bool thought) {
  const int image = WindowImage(pieces + edge);
  const int tailImage = WindowImage(tails + edge);
  const bool across = edge == TOP || edge == BOTTOM;
  const int start = across ? x : y, end = across ? x + w : y + h;
  // line is the row or column just outside the box where the edge pieces go. out lies one further
  // piece outward, where the tail is drawn.
  const int line = edge == TOP      ? y - kPiece
                   : edge == BOTTOM ? y + h
                   : edge == LEFT   ? x - kPiece
                                    : x + w;
  const int out = edge == TOP || edge == LEFT ? line - kPiece : line + kPiece;
  auto tile = [&](int a, int b) {
    if (across) {
      TileAcross(a, b, line, image);
    } else {
      TileDown(line, a, b, image);
    }
  };
  auto tailAt = [&](int a) {
    if (across) {
      ImageDraw(a, out, tailImage, 1);
    } else {
      ImageDraw(out, a, tailImage, 1);
    }
  };
  if (tail.piece != edge) {
    tile(start, end);
  } else if (thought) {
    tile(start, end);
    // A thought tail snaps to the piece grid counted from the edge start. With start 100 and the
    // face at 147, it is drawn at 140.
    tailAt(start + (tail.at - start) / kPiece * kPiece);
  } else {
    // The max and min keep the cut pieces inside the edge when the tail sits within 10 pixels of
    // either end.
    tile(start, std::max(start, tail.at - kPiece / 2));
    tailAt(tail.at - kPiece / 2);
    tile(std::min(end, tail.at + kPiece / 2), end);
  }
}

// The frame of pieces around the box (x, y, w, h), outside it, with a tail.
void FrameDraw(int x, int y, int w, int h, int pieces, const Tail& tail, int tails, bool thought) {
  for (int edge : {TOP, LEFT, RIGHT, BOTTOM})
    EdgeDraw(edge, x, y, w, h, pieces, tail, tails, thought);
  const int corners[4][3] = {{TOP_LEFT, x - kPiece, y - kPiece},
                             {TOP_RIGHT, x + w, y - kPiece},
                             {BOTTOM_LEFT, x - kPiece, y + h},
                             {BOTTOM_RIGHT, x + w, y + h}};
  for (const auto& c : corners) {
    const bool hasTail = tail.piece == c[0];
    // A corner that holds a speech tail loses its piece to the tail. A thought corner keeps its
    // piece and adds the tail diagonally outside it.
    if (!hasTail || thought) ImageDraw(c[1], c[2], WindowImage(pieces + c[0]), 1);
    if (hasTail) {
      const int ox = c[0] == TOP_LEFT || c[0] == BOTTOM_LEFT ? -kPiece : kPiece;
      const int oy = c[0] == TOP_LEFT || c[0] == TOP_RIGHT ? -kPiece : kPiece;
      ImageDraw(c[1] + ox, c[2] + oy, WindowImage(tails + c[0]), 1);
    }
  }
}

// The window is drawn only when there is text, the window is shown and the page index is past 0.
// Once the scenario has ended it is drawn only in the editor.
bool WindowDrawn(const ScenarioPage& page) {
  return StringIsSet(page.mainLayout) && ScenarioPlayState.windowShown &&
         ScenarioPlayState.pageIndex > 0 && (!ScenarioReader.ended || ScenarioPlayState.editorMode);
}

void ShakeStep(ScenarioPage& page, int* ox, int* oy) {
  if (page.effect == EFFECT_SHAKE_ONCE) {
    RingOffset(page.effectCounter, ox, oy);
    // A single shake counts down to 0 by one per frame and then stops. A lasting shake wraps
    // around PAGE_SHAKE_FRAMES.
    page.effectCounter = static_cast<int>(Approach(static_cast<float>(page.effectCounter), 0, 1));
  } else if (page.effect == EFFECT_SHAKE_ON) {
    RingOffset(page.effectCounter, ox, oy);
    page.effectCounter = WrapPrev(page.effectCounter, PAGE_SHAKE_FRAMES);
  }
}

}  // namespace

void PageBackDraw(ScenarioPage& page) {
  int ox = 0, oy = 0;
  const bool shakes = page.effect == EFFECT_SHAKE_ONCE || page.effect == EFFECT_SHAKE_ON;
  if (page.backType == BACK_IMAGE) {
    ShakeStep(page, &ox, &oy);
    DrawSetBlend(BLEND_NONE, 255);
    DrawSetTint(255, 255, 255);
    if (page.backImage != -1) ImageDraw(ox, oy, page.backImage, 0);
  } else if (page.backType == BACK_BATTLE) {
    // The battle camera shake starts only on the frame the counter is full, that is, once per
    // shake cycle and not on every frame.
    if (shakes && page.effectCounter == PAGE_SHAKE_FRAMES) PageBattleShakeSide(PAGE_SHAKE_FRAMES);
    ShakeStep(page, &ox, &oy);
    PageBattleSetModal();
    CameraActionRun(page.camera, CAMERA_ACTION_FRAME);
    PageBattleDraw();
  }
  if (page.effect == EFFECT_HALF_BLACK) {
    DrawSetBlend(BLEND_ALPHA, 160);
    DrawSetTint(255, 255, 255);
    BoxDraw(0, 0, 800, 600, ColorToScreen(0, 0, 0), 1);
  }
}

void PageFacesDraw(ScenarioPage& page) {
  int order[PAGE_FACE_COUNT];
  float depth[PAGE_FACE_COUNT];
  for (int i = 0; i < PAGE_FACE_COUNT; i++) {
    order[i] = i;
    // Empty face slots get depth -1, so they sort behind every face in use.
    depth[i] = page.face[i].image != -1 ? page.face[i].depth : -1;
  }
  // Largest depth first; a bubble sort keeps equal depths in slot order.
  for (int pass = 0; pass < PAGE_FACE_COUNT - 1; pass++) {
    for (int k = 0; k + 1 < PAGE_FACE_COUNT - pass; k++) {
      if (depth[order[k]] < depth[order[k + 1]]) std::swap(order[k], order[k + 1]);
    }
  }
  for (int slot : order) {
    PageFace& f = page.face[slot];
    if (f.image == -1) continue;
    FaceMoveUpdate(f);
    FaceEffectUpdate(f);
    FaceDraw(f);
    FaceEffectDraw(f);
  }
}

void MessageWindowPlace(ScenarioPage& page) {
  RichString& rs = page.mainLayout;
  const int w = rs.width, h = rs.height;
  switch (page.windowType) {
    case WINDOW_BAND:
    case WINDOW_NONE:
      rs.x = 40;
      // Band text up to 60 high sits at y 520. Taller text grows upward so its bottom stays at
      // 580; a height of 100 gives y 480.
      rs.y = h <= 60 ? 520 : 580 - h;
      break;
    case WINDOW_BALLOON:
    case WINDOW_ANGER:
    case WINDOW_THOUGHT:
      if (page.speaker >= 0 && page.speaker < PAGE_FACE_COUNT) {
        // A balloon is centred on the speaker's target x, then clamped so it stays between x 40
        // and 760 - w.
        const int x = UiTrunc(page.face[page.speaker].targetX - static_cast<float>(w / 2));
        rs.x = static_cast<int>(ClampValue(40, static_cast<float>(x), static_cast<float>(760 - w)));
      } else {
        rs.x = 400 - w / 2;
      }
      rs.y = 520 - h / 2;
      break;
    default: break;
  }
}

void MessageWindowDraw(const ScenarioPage& page) {
  const RichString& rs = page.mainLayout;
  // The box is 20 wider than the text and at least 20 high, so empty text still gets a frame.
  const int x = rs.x, y = rs.y, w = rs.width + 20, h = std::max(rs.height, 20);
  const unsigned int black = ColorToScreen(0, 0, 0);
  DrawSetTint(255, 255, 255);
  switch (page.windowType) {
    case WINDOW_BAND:
      DrawSetBlend(BLEND_ALPHA, 80);
      BoxDraw(0, y, 800, 600, black, 1);
      for (int k = 0; k < 40; k++) {  // a soft upper edge
        DrawSetBlend(BLEND_ALPHA, 80 - 2 * k);
        LineDraw(0, y - 1 - k, 800, y - 1 - k, black);
      }
      break;
    case WINDOW_BALLOON:
    case WINDOW_ANGER:
    case WINDOW_THOUGHT: {
      const bool thought = page.windowType == WINDOW_THOUGHT;
      const int pieces = page.windowType == WINDOW_BALLOON ? WINDOW_PIECES_BALLOON
                         : page.windowType == WINDOW_ANGER ? WINDOW_PIECES_ANGER
                                                           : WINDOW_PIECES_THOUGHT;
      DrawSetBlend(BLEND_ALPHA, 160);
      BoxDraw(x, y, x + w, y + h, ColorToScreen(17, 17, 17), 1);
      FrameDraw(x, y, w, h, pieces, TailOf(page, x, y, w, h),
                thought ? WINDOW_PIECES_THOUGHT_TAIL : WINDOW_PIECES_SPEECH_TAIL, thought);
      break;
    }
    default: break;
  }
}

void NamePlateDraw(ScenarioPage& page) {
  RichString& name = page.nameLayout;
  if (!page.namePlate || !StringIsSet(name)) return;
  // The name plate sits 40 pixels above the main text, at the same x, so MessageWindowPlace must
  // run first.
  const int x = page.mainLayout.x, y = page.mainLayout.y - 40;
  DrawSetTint(255, 255, 255);
  DrawSetBlend(BLEND_ALPHA, 80);
  BoxDraw(x, y, x + name.width, y + name.height, ColorToScreen(17, 17, 17), 1);
  FrameDraw(x, y, name.width, name.height, WINDOW_PIECES_BALLOON, Tail{}, WINDOW_PIECES_SPEECH_TAIL,
            false);
  DrawSetBlend(BLEND_NONE, 255);
  name.x = x;
  name.y = y;
  StringDisp(name);
}

void PageDraw(ScenarioPage& page) {
  PageBackDraw(page);
  PageFacesDraw(page);
  if (!WindowDrawn(page)) {
    StringShowAll(page.mainLayout);
    return;
  }
  MessageWindowDraw(page);
  NamePlateDraw(page);
  RichString& rs = page.mainLayout;
  StringDisp(rs);
  // Window types outside the balloon range put the cursor at a fixed 760, 560. Balloons put it at
  // the bottom right of their text.
  const bool band = page.windowType < WINDOW_BALLOON || page.windowType > WINDOW_THOUGHT;
  const int cx = band ? 760 : rs.x + rs.width, cy = band ? 560 : rs.y + rs.height - 20;
  // Cursor 2 shows auto mode. Otherwise cursor 1 appears only once all the text is shown.
  if (ScenarioPlayState.autoMode) {
    CursorGraphDisp(2, cx, cy);
  } else if (rs.allShown) {
    CursorGraphDisp(1, cx, cy);
  }
}

// A page is finished only when all its text is out and every face in use is idle.
int PageIsFinished(const ScenarioPage& page) {
  if (!page.mainLayout.allShown) return 0;
  for (const PageFace& f : page.face) {
    if (f.image != -1 && !FaceIsIdle(f)) return 0;
  }
  return 1;
}

void PageComplete(ScenarioPage& page) {
  StringShowAll(page.mainLayout);
  for (PageFace& f : page.face) FaceFinish(f);
  // Running the camera action in FINISH mode snaps walking units to their targets and stops
  // shooting. This forces the state the page would have reached by itself.
  CameraActionRun(page.camera, CAMERA_ACTION_FINISH);
}

void PageEndEffect(ScenarioPage& page) {
  if (page.effect != EFFECT_BLACK_OUT && page.effect != EFFECT_WHITE_OUT) return;
  ScreenClear();
  // The current page is redrawn before the fade, so the fade starts from the page as it stands.
  PageDraw(ScenarioCurrentPage);
  BufferCapture();
  if (page.effect == EFFECT_BLACK_OUT) {
    FadeOut();
  } else {
    FadeOutWhite();
  }
}
