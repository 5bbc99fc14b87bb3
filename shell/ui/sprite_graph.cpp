/*
 * Animates one loaded picture in or out over SPGRAPH_FRAMES frames, in one of three looks chosen
 * by its kind. SpGraphSet loads the picture and zeroes the timer. SpGraphDispIn then draws one
 * frame per call with the timer counting up, through DrawAppearing. SpGraphDispOut counts the
 * timer back down through DrawVanishing. The two calls share the timer, so vanishing starts from
 * wherever appearing stopped.
 */
#include "shell/ui/sprite_graph.h"

#include "platform/graphics.h"
#include "shell/error_log.h"
#include "shell/ui/draw_helpers.h"

namespace {

// Clamps the strength to 0..255, since the callers pass multiples of the timer such as 6 * t or 4
// * (40 - t).
void Alpha(int a) { DrawSetBlend(BLEND_ALPHA, a < 0 ? 0 : (a > 255 ? 255 : a)); }

void Centred(float x, float y, double scale, int image) {
  ImageDrawRotated(UiTrunc(x), UiTrunc(y), scale, 0, image, 1);
}

// The four copies above, right of, below and left of the centre.
void FourCopies(const SpGraph& s, float ox, float oy, double scale) {
  Centred(s.x, s.y - oy, scale, s.image);
  Centred(s.x + ox, s.y, scale, s.image);
  Centred(s.x, s.y + oy, scale, s.image);
  Centred(s.x - ox, s.y, scale, s.image);
}

void DrawAppearing(const SpGraph& s, int t, int iw, int ih) {
  switch (s.kind) {
    case SPGRAPH_CONVERGE: {
      Alpha(3 * t);
      float ox, oy;
      if (t < 30) {
        // Before frame 30 the offset is a third of the size less a shrinking square. With iw 300
        // it is 100 - 900 = -800 at t 0 (the copies start on the far side) and 99 at t 29. From t
        // 30 on it shrinks linearly from 100 to 10, while the scale falls from 3 to 1.05.
        ox = static_cast<float>(iw / 3 - (30 - t) * (30 - t));
        oy = static_cast<float>(ih / 3 - (30 - t) * (30 - t));
      } else {
        ox = static_cast<float>(iw / 3) * 0.1f * (40 - t);
        oy = static_cast<float>(ih / 3) * 0.1f * (40 - t);
      }
      FourCopies(s, ox, oy, 3 - 0.05 * t);
      break;
    }
    case SPGRAPH_WIPE:
      Alpha(6 * t);
      // Shows only the leftmost t * iw / 40 pixels, so with iw 200 and t 20 the left 100 pixels
      // show. The whole picture is drawn by SpGraphDispIn once the timer reaches 40.
      ImageDrawPart(UiTrunc(s.x - iw / 2), UiTrunc(s.y - ih / 2), 0, 0, UiTrunc(t * iw * 0.025), ih,
                    s.image, 1);
      break;
    case SPGRAPH_FLASH:
      // The picture is drawn opaque at full size under an enlarged copy that fades in. A white
      // band of half-height 10 * t spans x 0 to 800 and fades out as t rises.
      DrawSetBlend(BLEND_NONE, 255);
      Centred(s.x, s.y, 1, s.image);
      Alpha(6 * t);
      Centred(s.x, s.y, 1 + 0.03 * (40 - t), s.image);
      Alpha(4 * (40 - t));
      BoxDraw(0, UiTrunc(s.y - 10 * t), 800, UiTrunc(s.y + 10 * t), ColorToScreen(255, 255, 255),
              1);
      break;
    default: break;
  }
}

void DrawVanishing(const SpGraph& s, int t, int iw, int ih) {
  switch (s.kind) {
    case SPGRAPH_CONVERGE: {
      Alpha(3 * t);
      // The copies spread by (40 - t) squared as the timer falls: 0 at t 40, 100 at t 30, 1600 at
      // t 0.
      const float d = static_cast<float>((40 - t) * (40 - t));
      FourCopies(s, d, d, 3 - 0.05 * t);
      break;
    }
    case SPGRAPH_WIPE: {
      Alpha(6 * t);
      // Keeps the rightmost w pixels, drawn so that their right edge stays where the picture's
      // was. The picture therefore disappears from the left as w shrinks.
      const int w = UiTrunc(t * iw * 0.025);
      ImageDrawPart(UiTrunc(s.x + iw / 2 - w), UiTrunc(s.y - ih / 2), iw - w, 0, w, ih, s.image, 1);
      break;
    }
    case SPGRAPH_FLASH:
      Alpha(6 * t);
      Centred(s.x, s.y, 1 + 0.03 * (40 - t), s.image);
      break;
    default: break;
  }
}

bool KnownKind(int kind) {
  return kind == SPGRAPH_CONVERGE || kind == SPGRAPH_WIPE || kind == SPGRAPH_FLASH;
}

// A failed size query gives 0 x 0, so the offsets and the wipe width come out 0 instead of using
// unset values.
void PictureSize(int image, int* w, int* h) {
  if (ImageGetSize(image, w, h) != 0) *w = *h = 0;
}

}  // namespace

void SpGraphSet(SpGraph& sprite, const char* path, int kind, float x, float y) {
  sprite.kind = kind;
  sprite.image = path ? ImageLoad(path, 0) : -1;
  sprite.timer = 0;
  sprite.x = x;
  sprite.y = y;
  if (sprite.image == -1)
    ErrorReportFormat("SpGraphSet 画像ファイルロード失敗　%s", path ? path : "");
}

int SpGraphDispIn(SpGraph& sprite) {
  int t = sprite.timer;
  // Once finished, the picture is drawn whole and opaque, but only for the three known kinds. The
  // timer is pinned at 40 so that SpGraphDispOut starts from the full picture.
  if (t >= SPGRAPH_FRAMES) {
    if (KnownKind(sprite.kind)) {
      DrawSetBlend(BLEND_NONE, 255);
      Centred(sprite.x, sprite.y, 1, sprite.image);
    }
    sprite.timer = SPGRAPH_FRAMES;
    return 1;
  }
  // A timer below 0 counts as 0, so the picture always arrives in 40 frames.
  if (t < 0) t = 0;
  int iw, ih;
  PictureSize(sprite.image, &iw, &ih);
  DrawAppearing(sprite, t, iw, ih);
  sprite.timer = t + 1;
  return 0;
}

int SpGraphDispOut(SpGraph& sprite) {
  int t = sprite.timer;
  if (t <= 0) {
    sprite.timer = 0;
    return 1;
  }
  // A timer above 40 is treated as 40, so vanishing never takes more than 40 frames.
  if (t > SPGRAPH_FRAMES) t = SPGRAPH_FRAMES;
  int iw, ih;
  PictureSize(sprite.image, &iw, &ih);
  DrawVanishing(sprite, t, iw, ih);
  sprite.timer = t - 1;
  return 0;
}

void SpGraphDelete(SpGraph& sprite) {
  // The handle becomes -1 so the record shows that no picture is held.
  ImageDelete(sprite.image);
  sprite.image = -1;
}
