/*
 * Keeps the menu buttons as a doubly linked list behind a head node. The head is never drawn or
 * stacked, and searches start after the node they are given. GameBtnInit makes a node with
 * defaults, and GameBtnAdd appends one at the tail. The setters give it a look (two images, an
 * arrow or a text label) and a size. A button tied to a DispFrame keeps content coordinates.
 * BtnScreenRect turns them into screen ones through the frame's position and scroll, and
 * BtnVisible tests them against the frame's target size. Deleting frees only the images a node
 * loaded itself.
 */
#include "shell/ui/game_btn.h"

#include <cstdint>
#include <cstring>
#include <new>
#include <string_view>

#include "platform/graphics.h"
#include "platform/sjis.h"
#include "shell/error_log.h"
#include "shell/ui/disp_frame.h"
#include "shell/ui/draw_helpers.h"
#include "shell/ui/game_btn_internal.h"
#include "shell/ui/rich_string.h"
#include "shell/ui/widgets.h"

namespace {

// Texts of a node are kept zero-terminated by the setters, but screens may
// write the arrays themselves: never read past them.
size_t FieldLength(const char* field, size_t size) { return strnlen(field, size - 1); }

// A field's text into out (of the field's size), zero-terminated.
void FieldCopy(char* out, const char* field, size_t size) {
  // n is at most size - 1, so the terminator always fits in an out of the field's size.
  const size_t n = FieldLength(field, size);
  std::memcpy(out, field, n);
  out[n] = '\0';
}

// Copies text into a field of `size` bytes, cut on a character boundary.
void CopyCut(char* field, size_t size, const char* text) {
  const std::string_view t(text ? text : "");
  // A null text stores an empty field. At most size - 1 bytes are kept, so the terminator always
  // fits.
  const size_t n = SjisCutLength(t, size - 1);
  std::memcpy(field, t.data(), n);
  field[n] = '\0';
}

void ReleaseImages(GameBtn& b) {
  // Only images this node loaded are deleted. Both handles and flags are reset, so a second
  // release does nothing.
  if (b.offImage != -1 && b.offImageOwned) ImageDelete(b.offImage);
  if (b.onImage != -1 && b.onImageOwned) ImageDelete(b.onImage);
  b.offImage = b.onImage = -1;
  b.offImageOwned = b.onImageOwned = 0;
}

// Loads one of the two looks; the size of the loaded picture becomes the
// button's.
int SetGraph(GameBtn* button, const char* path, bool on, const char* caller, const char* missing) {
  if (!GameBtnCheck(button, caller)) return 0;
  int& image = on ? button->onImage : button->offImage;
  unsigned char& owned = on ? button->onImageOwned : button->offImageOwned;
  // The old look goes before loading. On failure the slot stays at -1, the size is kept, and 0 is
  // returned.
  if (image != -1 && owned) ImageDelete(image);
  image = -1;
  owned = 0;
  const int loaded = path ? ImageLoad(path, 0) : -1;
  if (loaded == -1) {
    ErrorReport(missing);
    ErrorReport(path ? path : "");
    return 0;
  }
  image = loaded;
  owned = 1;
  int w = 0, h = 0;
  // The picture's size is adopted only when ImageGetSize returns 0; otherwise the earlier w and h
  // stand.
  if (ImageGetSize(loaded, &w, &h) == 0) {
    button->w = w;
    button->h = h;
  }
  return 1;
}

// The frame's buttons stacked from its top: widest w, summed h, the frame
// set centred on the screen around them.
void FrameStack(GameBtn* head, DispFrame* frame, bool centred, const char* caller) {
  if (!GameBtnCheck(head, caller) || !frame) return;
  int width = 0;
  // The height is summed in 64 bits and then clamped, so many tall buttons cannot overflow an int.
  int64_t height = 0;
  for (GameBtn* b = head->next; b; b = b->next) {
    if (b->frame != frame) continue;
    if (b->w > width) width = b->w;
    height += b->h;
  }
  const int h = BtnClampInt(height);
  // Example: buttons 100 x 30 and 60 x 30 give width 100 and h 60, so the target is (350, 270,
  // 100, 60). The frame itself starts as the small box at that centre.
  DispFrameSet(*frame, static_cast<float>(400 - width / 2), static_cast<float>(300 - h / 2),
               static_cast<float>(width), static_cast<float>(h));
  int64_t y = 0;
  for (GameBtn* b = head->next; b; b = b->next) {
    if (b->frame != frame) continue;
    // For centred stacking, a 60-wide button in a 100-wide frame gets x = 50 - 30 = 20. For left
    // stacking, x is 0. y is the running sum of the heights above: 0, then 30.
    b->x = centred ? UiTrunc(frame->targetW / 2 - static_cast<float>(b->w / 2)) : 0;
    b->y = BtnClampInt(y);
    y += b->h;
  }
}

bool NameStartsWith(const GameBtn& b, const char* prefix) {
  if (!prefix) return false;
  const size_t n = std::strlen(prefix);
  // Any name beginning with the prefix matches; for example, "item3" matches "item". An empty
  // prefix matches every button and a null one matches none.
  return n <= FieldLength(b.name, sizeof b.name) && std::memcmp(b.name, prefix, n) == 0;
}

// Where a look of size (iw, ih) sits in the rectangle by the alignment.
int AlignedStart(int from, int to, int size, int align) {
  switch (align) {
    case BTN_ALIGN_LEFT: return from;
    case BTN_ALIGN_RIGHT: return to - size;
    // from + to is summed in 64 bits against overflow. Example: from 10, to 110, size 40 gives 60
    // - 20 = 40.
    default: return static_cast<int>((int64_t{from} + to) / 2) - size / 2;
  }
}

// An arrow's centre: half its size in from the aligned edge.
int AlignedCentre(int from, int to, int size, int align) {
  switch (align) {
    case BTN_ALIGN_LEFT: return from + size / 2;
    case BTN_ALIGN_RIGHT: return to - size / 2;
    default: return static_cast<int>((int64_t{from} + to) / 2);
  }
}

}  // namespace

// --- shared with the selection -------------------------------------------------

int BtnClampInt(int64_t v) {
  if (v < INT32_MIN) return INT32_MIN;
  if (v > INT32_MAX) return INT32_MAX;
  return static_cast<int>(v);
}

BtnRect BtnScreenRect(const GameBtn& b) {
  // A button without a frame keeps screen coordinates. In a frame, the frame's current corner is
  // shifted back by scrollPos along its axis. Example: a frame at y 100 scrolled by 40 puts a
  // button at y 60 on screen at 120.
  if (!b.frame) return {b.x, b.y, b.w, b.h};
  const DispFrame& f = *b.frame;
  float fx = f.x, fy = f.y;
  if (f.scrollMode == SCROLL_VERTICAL) fy -= f.scrollPos;
  else if (f.scrollMode == SCROLL_HORIZONTAL) fx -= f.scrollPos;
  return {UiTrunc(fx + static_cast<float>(b.x)), UiTrunc(fy + static_cast<float>(b.y)), b.w, b.h};
}

bool BtnVisible(const GameBtn& b) {
  // Visibility uses content coordinates against the target size, not the animated one. Example:
  // with th 200 and scrollPos 50, a button spanning 240 to 270 shows, since 240 < 250.
  const int64_t x1 = b.x, y1 = b.y, x2 = x1 + b.w, y2 = y1 + b.h;
  if (!b.frame) return x2 > 0 && x1 < 800 && y2 > 0 && y1 < 600;
  const DispFrame& f = *b.frame;
  const float tw = f.targetW, th = f.targetH, s = f.scrollPos;
  const auto fl = [](int64_t v) { return static_cast<float>(v); };
  switch (f.scrollMode) {
    case SCROLL_VERTICAL: return x2 > 0 && fl(x1) < tw && fl(y2) > s && fl(y1) < s + th;
    case SCROLL_HORIZONTAL: return fl(x2) > s && fl(x1) < s + tw && y2 > 0 && fl(y1) < th;
    default: return x2 > 0 && fl(x1) < tw && y2 > 0 && fl(y1) < th;
  }
}

// --- building ------------------------------------------------------------------

GameBtn* GameBtnInit() {
  GameBtn* b = new (std::nothrow) GameBtn;
  if (!b) {
    ErrorReport("GameBtnInit メモリ確保失敗");
    return nullptr;
  }
  // Zeroing clears links, frame, texts and flags. The lines below set the non-zero defaults.
  std::memset(b, 0, sizeof *b);
  b->offImage = b->onImage = -1;
  b->w = b->h = GAME_BTN_DEFAULT_SIZE;
  b->alignX = b->alignY = BTN_ALIGN_CENTRE;
  b->red = b->green = b->blue = 255;
  b->transparent = 1;
  return b;
}

GameBtn* GameBtnAdd(GameBtn* list) {
  // The tail is found by walking from the given node, so any node of the list serves.
  if (!GameBtnCheck(list, "GameBtnAdd")) return nullptr;
  GameBtn* last = list;
  while (last->next) last = last->next;
  GameBtn* b = GameBtnInit();
  if (!b) return nullptr;
  last->next = b;
  b->prev = last;
  return b;
}

void GameBtnDelete(GameBtn* button) {
  if (!GameBtnCheck(button, "GameBtnDelete")) return;
  // The neighbours are joined around the node before it is freed. A node without neighbours is
  // simply freed.
  if (button->prev) button->prev->next = button->next;
  if (button->next) button->next->prev = button->prev;
  ReleaseImages(*button);
  delete button;
}

void GameBtnDeleteAll(GameBtn* head) {
  if (!GameBtnCheck(head, "GameBtnDeleteAll")) return;
  // The head and every node after it are freed. A node before it is kept and now ends the list.
  if (head->prev) head->prev->next = nullptr;
  for (GameBtn* b = head; b;) {
    GameBtn* next = b->next;
    ReleaseImages(*b);
    delete b;
    b = next;
  }
}

bool GameBtnCheck(const GameBtn* button, const char* caller) {
  if (button) return true;
  ErrorReportFormat("%s 存在しないボタン", caller ? caller : "");
  return false;
}

int GameBtnSetOffGraph(GameBtn* button, const char* path) {
  return SetGraph(button, path, false, "GameBtnSetOffGraph",
                  "GameBtnSetOffGraph 画像ファイルが見つからない");
}

int GameBtnSetOnGraph(GameBtn* button, const char* path) {
  return SetGraph(button, path, true, "GameBtnSetOnGraph",
                  "GameBtnSetOnGraph 画像ファイルが見つからない");
}

int GameBtnSetDirection(GameBtn* button, Direction* arrow) {
  if (!GameBtnCheck(button, "GameBtnSetDirection")) return 0;
  button->direction = arrow;
  // The rectangle is centred on the arrow's point. For example, an arrow at (100, 50) of size 32
  // gives (84, 34, 32, 32). A null arrow only clears the link.
  if (arrow) {
    button->x = arrow->x - arrow->size / 2;
    button->y = arrow->y - arrow->size / 2;
    button->w = button->h = arrow->size;
  }
  return 1;
}

int GameBtnSetStr(GameBtn* button, const char* text) {
  if (!GameBtnCheck(button, "GameBtnSetStr")) return 0;
  CopyCut(button->label, sizeof button->label, text);
  RichString rs;
  StringInit(rs);
  StringSet(rs, button->label);
  // The button is the measured text plus 10 pixels on each axis.
  button->w = rs.width + 10;
  button->h = rs.height + 10;
  return 1;
}

int GameBtnSetDet(GameBtn* button, const char* text) {
  if (!GameBtnCheck(button, "GameBtnSetDet")) return 0;
  CopyCut(button->detail, sizeof button->detail, text);
  return 1;
}

int GameBtnSetName(GameBtn* button, const char* name) {
  if (!GameBtnCheck(button, "GameBtnSetName")) return 0;
  CopyCut(button->name, sizeof button->name, name);
  return 1;
}

void GameBtnFrameSetCenter(GameBtn* head, DispFrame* frame) {
  FrameStack(head, frame, true, "GameBtnFrameSetCenter");
}

void GameBtnFrameSetLeft(GameBtn* head, DispFrame* frame) {
  FrameStack(head, frame, false, "GameBtnFrameSetLeft");
}

// --- queries -------------------------------------------------------------------

void GameBtnGetXY(const GameBtn* button, int* x, int* y) {
  BtnRect r{0, 0, 0, 0};
  // A null button reports and yields 0 for every output. Each null output pointer is skipped.
  if (GameBtnCheck(button, "GameBtnGetXY")) r = BtnScreenRect(*button);
  if (x) *x = r.x;
  if (y) *y = r.y;
}

void GameBtnGetXYXY(const GameBtn* button, int* x1, int* y1, int* x2, int* y2) {
  BtnRect r{0, 0, 0, 0};
  if (GameBtnCheck(button, "GameBtnGetXY")) r = BtnScreenRect(*button);
  if (x1) *x1 = r.x;
  if (y1) *y1 = r.y;
  // The far corner is clamped so x + w cannot overflow.
  if (x2) *x2 = BtnClampInt(int64_t{r.x} + r.w);
  if (y2) *y2 = BtnClampInt(int64_t{r.y} + r.h);
}

void GameBtnGetXYWH(const GameBtn* button, int* x, int* y, int* w, int* h) {
  BtnRect r{0, 0, 0, 0};
  if (GameBtnCheck(button, "GameBtnGetXYWH")) r = BtnScreenRect(*button);
  if (x) *x = r.x;
  if (y) *y = r.y;
  if (w) *w = r.w;
  if (h) *h = r.h;
}

int GameBtnIsFrameIn(const GameBtn* button) {
  if (!GameBtnCheck(button, "GameBtnIsFrameIn")) return 0;
  return BtnVisible(*button) ? 1 : 0;
}

GameBtn* GameBtnNext(GameBtn* node) { return node ? node->next : nullptr; }

GameBtn* GameBtnFind(GameBtn* node, const char* name) {
  // The search begins after node: passing the head scans the whole list, and passing a found
  // button continues past it.
  for (GameBtn* b = GameBtnNext(node); b; b = b->next) {
    if (NameStartsWith(*b, name)) return b;
  }
  return nullptr;
}

GameBtn* GameBtnFindNum(GameBtn* node, const char* name, int index, int value) {
  // An index outside the value array returns null without searching.
  if (index < 0 || index >= GAME_BTN_VALUE_COUNT) return nullptr;
  for (GameBtn* b = GameBtnNext(node); b; b = b->next) {
    if (NameStartsWith(*b, name) && b->value[index] == value) return b;
  }
  return nullptr;
}

GameBtn* GameBtnFindFrame(GameBtn* node, const DispFrame* frame) {
  for (GameBtn* b = GameBtnNext(node); b; b = b->next) {
    if (b->frame == frame) return b;
  }
  return nullptr;
}

// --- drawing -------------------------------------------------------------------

void GameBtnDraw(const GameBtn* head, const GameBtn* current) {
  // A null current button, head or empty list is reported, and nothing is drawn.
  if (!GameBtnCheck(current, "GameBtnDraw") || !GameBtnCheck(head, "GameBtnDraw") ||
      !GameBtnCheck(head->next, "GameBtnDraw")) {
    return;
  }
  for (const GameBtn* b = head->next; b; b = b->next) {
    // Each drawn button is clipped to its frame grown by 5 pixels. The clip is then reset to the
    // full 800 x 600 screen for the next button.
    if (b->hidden || !BtnVisible(*b)) continue;
    if (b->frame) DispFrameClip(*b->frame);
    GameBtnDrawOne(b, current);
    DrawSetClip(0, 0, 800, 600);
  }
}

void GameBtnDrawOne(const GameBtn* button, const GameBtn* current) {
  if (!GameBtnCheck(button, "GameBtnDrawOne") || !BtnVisible(*button)) return;
  const GameBtn& b = *button;
  DrawSetBlend(BLEND_NONE, 255);
  DrawSetTint(b.red, b.green, b.blue);
  const BtnRect r = BtnScreenRect(b);
  const int x1 = r.x, y1 = r.y, x2 = BtnClampInt(int64_t{r.x} + r.w),
            y2 = BtnClampInt(int64_t{r.y} + r.h);
  // Rectangles lying wholly off the screen are skipped.
  if (x2 < 0 || x1 > 800 || y2 < 0 || y1 > 600) return;
  const bool isCurrent = &b == current;
  if (b.offImage != -1) {
    // An image look wins over an arrow and an arrow over a label. The current button shows its on
    // image when one is loaded.
    const int image = isCurrent && b.onImage != -1 ? b.onImage : b.offImage;
    int iw = 0, ih = 0;
    ImageGetSize(image, &iw, &ih);
    ImageDraw(AlignedStart(x1, x2, iw, b.alignX), AlignedStart(y1, y2, ih, b.alignY), image,
              b.transparent);
    return;
  }
  if (b.direction) {
    Direction& arrow = *b.direction;
    // Drawing writes hover and position back into the shared Direction before DirectionDisp.
    arrow.hover = isCurrent ? 1 : 0;
    arrow.x = AlignedCentre(x1, x2, arrow.size, b.alignX);
    arrow.y = AlignedCentre(y1, y2, arrow.size, b.alignY);
    DirectionDisp(arrow);
    return;
  }
  if (b.label[0] == '\0') return;
  char label[GAME_BTN_LABEL_SIZE];
  // The label goes through a local copy so a field without a terminator still ends within its
  // size.
  FieldCopy(label, b.label, sizeof label);
  RichString rs;
  StringInit(rs);
  StringSet(rs, label);
  rs.x = AlignedStart(x1, x2, rs.width, b.alignX);
  rs.y = AlignedStart(y1, y2, rs.height, b.alignY);
  StringDisp(rs);
}

int GameBtnDetSet(const GameBtn* button) {
  if (!GameBtnCheck(button, "GameBtnDetSet")) return 0;
  char detail[GAME_BTN_DETAIL_SIZE];
  FieldCopy(detail, button->detail, sizeof detail);
  // 0 when there is no detail; otherwise the detail is centred, shown as the hint, and 1 is
  // returned.
  if (detail[0] == '\0') return 0;
  RichString rs;
  StringInit(rs);
  StringSet(rs, detail);
  StringCenter(rs);
  HintDisp(rs);
  return 1;
}
