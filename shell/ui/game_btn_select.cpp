// The selection step of a button list: mouse first, then the direction keys.

#include <cstdint>

#include "shell/bgm_sound.h"
#include "shell/input_action.h"
#include "shell/ui/disp_frame.h"
#include "shell/ui/game_btn.h"
#include "shell/ui/game_btn_internal.h"

namespace {

constexpr int64_t kFrameReach = 2800;
constexpr int64_t kListReach = 5600;

int64_t Abs64(int64_t v) { return v < 0 ? -v : v; }

bool Selectable(const GameBtn* b, const GameBtn* current) { return b != current && !b->disabled; }

// Within the frame: the candidate must overlap the current button across
// the direction and lie beyond it along it.
bool FrameCandidate(const BtnRect& c, const BtnRect& b, int direction) {
  const int64_t cx = c.x, cy = c.y, cw = c.w, ch = c.h, bx = b.x, by = b.y, bw = b.w, bh = b.h;
  const bool acrossX = cx - bw <= bx && bx <= cx + cw;
  const bool acrossY = cy - bh <= by && by <= cy + ch;
  switch (direction) {
    case ACTION_UP: return acrossX && by < cy;
    case ACTION_DOWN: return acrossX && by > cy;
    case ACTION_LEFT: return acrossY && bx < cx;
    case ACTION_RIGHT: return acrossY && bx > cx;
    default: return false;
  }
}

// Over the whole list: anything beyond along the direction, the sideways
// distance counted double.
bool ListCandidate(const BtnRect& c, const BtnRect& b, int direction, int64_t* distance) {
  const int64_t dx = Abs64(int64_t{c.x} - b.x), dy = Abs64(int64_t{c.y} - b.y);
  switch (direction) {
    case ACTION_UP:
    case ACTION_DOWN:
      *distance = 2 * dx + dy;
      return direction == ACTION_UP ? b.y < c.y : b.y > c.y;
    case ACTION_LEFT:
    case ACTION_RIGHT:
      *distance = dx + 2 * dy;
      return direction == ACTION_LEFT ? b.x < c.x : b.x > c.x;
    default: return false;
  }
}

// The scroll target moves just far enough to show the button: its start at
// the window's start, or its end at the window's end.
void ScrollIntoView(const GameBtn& b) {
  if (!b.frame) return;
  DispFrame& f = *b.frame;
  float start = 0, length = 0;
  if (f.scrollMode == SCROLL_VERTICAL) {
    start = static_cast<float>(b.y);
    length = static_cast<float>(b.h);
  } else if (f.scrollMode == SCROLL_HORIZONTAL) {
    start = static_cast<float>(b.x);
    length = static_cast<float>(b.w);
  } else {
    return;
  }
  if (start <= f.scrollTarget) DispFrameSetScrollPos(f, start);
  else if (start + length >= f.scrollTarget + f.visibleSize)
    DispFrameSetScrollPos(f, start + length - f.visibleSize);
}

// The enabled button other than current that `measure` accepts, nearest by
// the distance it gives and below reach; the earlier of equals.
template <typename Measure>
GameBtn* Nearest(GameBtn* head, const GameBtn* current, int64_t reach, Measure measure) {
  GameBtn* best = nullptr;
  int64_t bestDistance = reach;
  for (GameBtn* b = head->next; b; b = b->next) {
    int64_t distance = 0;
    if (!Selectable(b, current) || !measure(*b, &distance)) continue;
    if (distance < bestDistance) {
      best = b;
      bestDistance = distance;
    }
  }
  return best;
}

}  // namespace

GameBtn* GameBtnSelectFrame(GameBtn* head, const GameBtn* current, int direction) {
  if (!head || !current) return nullptr;
  const BtnRect c = BtnScreenRect(*current);
  return Nearest(head, current, kFrameReach, [&](const GameBtn& b, int64_t* distance) {
    const BtnRect r = BtnScreenRect(b);
    *distance = Abs64(int64_t{c.y} - r.y) + Abs64(int64_t{c.x} - r.x);
    return b.frame == current->frame && FrameCandidate(c, r, direction);
  });
}

GameBtn* GameBtnSelectAll(GameBtn* head, const GameBtn* current, int direction) {
  if (!head || !current) return nullptr;
  const BtnRect c = BtnScreenRect(*current);
  return Nearest(head, current, kListReach, [&](const GameBtn& b, int64_t* distance) {
    return ListCandidate(c, BtnScreenRect(b), direction, distance);
  });
}

GameBtn* GameBtnSelect(GameBtn* head, GameBtn* current) {
  if (!GameBtnCheck(head, "GameBtnSelect")) return nullptr;
  // A list without buttons answers with its head, never with nothing, so
  // the screen still has a current button to hand back next frame.
  if (!GameBtnCheck(head->next, "GameBtnSelect")) return head;
  if (!GameBtnCheck(current, "GameBtnSelect")) return nullptr;

  if (MouseIsActive()) {
    bool any = false;
    for (GameBtn* b = head->next; b; b = b->next) {
      int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
      GameBtnGetXYXY(b, &x1, &y1, &x2, &y2);
      if (b->disabled || !MouseInXYXY(x1, y1, x2, y2) || !BtnVisible(*b)) continue;
      any = true;
      // Each button found takes over from the one before with a sound, so
      // the last one under the pointer wins.
      if (b != current) {
        SSEPlay(SSE_CURSOR);
        current = b;
      }
    }
    if (!any) current = head;
  }

  bool directionHeld = false;
  for (int a = ACTION_UP; a <= ACTION_RIGHT; a++)
    directionHeld = directionHeld || InputState(a) > 0;
  if (directionHeld) {
    MouseReset();
    if (current == head) {
      for (GameBtn* b = head->next; b; b = b->next) {
        if (!b->disabled) {
          current = b;
          break;
        }
      }
    }
  }

  for (int a = ACTION_UP; a <= ACTION_RIGHT; a++) {
    if (InputState(a) != 1) continue;
    InputConsume(a);
    GameBtn* target = current->frame ? GameBtnSelectFrame(head, current, a) : nullptr;
    if (!target) target = GameBtnSelectAll(head, current, a);
    if (!target) continue;
    SSEPlay(SSE_CURSOR);
    ScrollIntoView(*target);
    return target;
  }
  return current;
}
