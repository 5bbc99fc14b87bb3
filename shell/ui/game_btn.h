// Button lists: every menu screen offers its choices as one list of GameBtn
// nodes on the heap, a head followed by its buttons in the order they were
// added. The head has the form of a button but is never drawn nor selected;
// a screen's current button pointing at the head means nothing is selected.
//
// Each frame the screen lets GameBtnSelect move the current button by mouse
// and the four direction actions, draws the list with GameBtnDraw, usually
// glides a SelectCursor to the current button, and shows its detail text on
// the hint line with GameBtnDetSet; the screen reads decide and cancel
// itself. The screen that builds a list frees it with GameBtnDeleteAll.
//
// A button looks like its image, else its arrow, else its label. Its
// rectangle is relative to its frame's content (scrolled with it), or to the
// screen when it has no frame. Arrows and frames belong to the screen.
//
// A missing button or list is reported as "<operation> 存在しないボタン" and
// the operation then does nothing (and answers 0 or none).
#pragma once

struct Direction;
struct DispFrame;

constexpr int GAME_BTN_NAME_SIZE = 20;  // at most 19 bytes
constexpr int GAME_BTN_VALUE_COUNT = 5;
constexpr int GAME_BTN_LABEL_SIZE = 40;    // at most 39 bytes
constexpr int GAME_BTN_DETAIL_SIZE = 300;  // at most 299 bytes
constexpr int GAME_BTN_DEFAULT_SIZE = 20;  // w and h of a fresh node

enum : int { BTN_ALIGN_LEFT = 0, BTN_ALIGN_CENTRE = 1, BTN_ALIGN_RIGHT = 2 };

struct GameBtn {
  int offImage;                 // the normal look, -1 none
  int onImage;                  // the look while current, -1 none
  unsigned char offImageOwned;  // 0/1: loaded by the button, deleted with it
  unsigned char onImageOwned;
  int x, y;  // top-left, in its frame's content (or on the screen)
  int w, h;
  unsigned char alignX, alignY;     // BTN_ALIGN_*: where the look sits in the rectangle (top for 0)
  unsigned char red, green, blue;   // tint of the image
  char name[GAME_BTN_NAME_SIZE];    // the button's kind, matched by prefix
  int value[GAME_BTN_VALUE_COUNT];  // for the screen; value[0] is the id
  char label[GAME_BTN_LABEL_SIZE];  // text with text codes, the look of a button without image or
                                    // arrow
  char detail[GAME_BTN_DETAIL_SIZE];  // the hint-line text
  Direction* direction;               // an arrow as the look; not owned
  DispFrame* frame;                   // the frame whose content holds the button; not owned
  GameBtn* next;
  GameBtn* prev;              // none for a head
  unsigned char disabled;     // 0/1: never becomes current
  unsigned char hidden;       // 0/1: not drawn, still selectable
  unsigned char transparent;  // 0/1: images drawn with their alpha
};

// --- building ------------------------------------------------------------------

// A fresh node (images none, 20 x 20, centred, untinted, transparent), the
// head of a new list; none after "GameBtnInit メモリ確保失敗".
GameBtn* GameBtnInit();
// A fresh button appended after the list's last node; none (the list
// unchanged) when no node could be made.
GameBtn* GameBtnAdd(GameBtn* list);
// Frees the button with the images it owns, after taking it out of its list,
// so no list ever holds a freed node. Deleting a head leaves its buttons as
// a list led by the first of them.
void GameBtnDelete(GameBtn* button);
// Frees the node and every node after it (a screen passes its head).
void GameBtnDeleteAll(GameBtn* head);
// False, after "<caller> 存在しないボタン", for a missing button.
bool GameBtnCheck(const GameBtn* button, const char* caller);

// Loads the look (normal or current) and takes its size as the button's.
// A file that cannot be loaded reports "GameBtnSetOffGraph
// 画像ファイルが見つからない" (or ...OnGraph...) and then the path, leaves the
// button without that look and keeps its size: 0. An image the button
// loaded before is deleted either way.
int GameBtnSetOffGraph(GameBtn* button, const char* path);
int GameBtnSetOnGraph(GameBtn* button, const char* path);
// The arrow becomes the look and the button the arrow's square; none takes
// the arrow off.
int GameBtnSetDirection(GameBtn* button, Direction* arrow);
// The label, cut to 39 bytes on a character boundary; the button becomes
// the laid-out text's size + 10 each way.
int GameBtnSetStr(GameBtn* button, const char* text);
// The hint-line text, cut to 299 bytes on a character boundary.
int GameBtnSetDet(GameBtn* button, const char* text);
// The kind name, cut to 19 bytes on a character boundary.
int GameBtnSetName(GameBtn* button, const char* name);
// Size the frame to its buttons (widest w, summed h), open it centred on the
// screen and stack them from its top, centred across it (...SetCenter) or at
// its left edge (...SetLeft).
void GameBtnFrameSetCenter(GameBtn* head, DispFrame* frame);
void GameBtnFrameSetLeft(GameBtn* head, DispFrame* frame);

// --- queries -------------------------------------------------------------------

// The button's rectangle on the screen now: through its frame's current
// place and scroll position. Outputs 0 for a missing button.
void GameBtnGetXY(const GameBtn* button, int* x, int* y);
void GameBtnGetXYXY(const GameBtn* button, int* x1, int* y1, int* x2, int* y2);
void GameBtnGetXYWH(const GameBtn* button, int* x, int* y, int* w, int* h);
// 1 when the button lies at least partly in its frame's visible window (in
// the screen, without a frame).
int GameBtnIsFrameIn(const GameBtn* button);

// Searches start after the node given and follow the list; none when
// nothing matches, so feeding a result back in walks every match.
GameBtn* GameBtnNext(GameBtn* node);
// The first button whose name starts with `name`.
GameBtn* GameBtnFind(GameBtn* node, const char* name);
// ... whose name starts with `name` and whose value[index] is `value`.
GameBtn* GameBtnFindNum(GameBtn* node, const char* name, int index, int value);
// ... that belongs to the frame.
GameBtn* GameBtnFindFrame(GameBtn* node, const DispFrame* frame);

// --- per frame -----------------------------------------------------------------

// One selection step. While the mouse is active, the last enabled button in
// list order under the pointer and visible in its frame becomes current
// (system sound 1 on each change), the head when there is none. A direction
// held hands over to the keys (MouseReset) and, with nothing selected,
// selects the first enabled button; a fresh press moves to the nearest
// enabled button that way, in the same frame first, then anywhere, and
// scrolls it into view. The new current button; the head for a list
// without buttons; none for a missing head or current.
GameBtn* GameBtnSelect(GameBtn* head, GameBtn* current);
// The key searches of GameBtnSelect, for a direction ACTION_UP..ACTION_RIGHT:
// the nearest enabled button of current's frame that overlaps it across the
// direction (distance |dx| + |dy| below 2800), and the nearest anywhere
// (the distance across the direction counted double, below 5600); ties go
// to the earlier button. None when nothing qualifies.
GameBtn* GameBtnSelectFrame(GameBtn* head, const GameBtn* current, int direction);
GameBtn* GameBtnSelectAll(GameBtn* head, const GameBtn* current, int direction);
// Every button that is not hidden and is visible in its frame, clipped to
// its frame.
void GameBtnDraw(const GameBtn* head, const GameBtn* current);
void GameBtnDrawOne(const GameBtn* button, const GameBtn* current);
// Shows the button's detail text centred on the hint line: 1, or 0 when it
// has none.
int GameBtnDetSet(const GameBtn* button);
