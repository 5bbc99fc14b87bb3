// The reference room: the entries available at this point of the story,
// under their category headings, and the text view of the chosen one with
// its picture. Entries not read yet are listed in red.

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/file.h"
#include "platform/graphics.h"
#include "platform/kit.h"
#include "shell/bgm_sound.h"
#include "shell/campaign_tables.h"
#include "shell/error_log.h"
#include "shell/game_state.h"
#include "shell/input_action.h"
#include "shell/ui/back_buffer.h"
#include "shell/ui/dialogs.h"
#include "shell/ui/disp_frame.h"
#include "shell/ui/game_btn.h"
#include "shell/ui/select_cursor.h"
#include "story/intermission/intermission_kit.h"
#include "story/intermission/intermission_screens.h"

namespace {

// FileReadLine gets the whole buffer, and the sscanf widths of 399 leave room for the terminator.
constexpr int kLineBytes = 400;  // 399 bytes a line at most
constexpr int kEntryHeight = 20;
// An empty text line adds this height but takes no line slot.
constexpr int kEmptyLine = 20;
// Gap below each text line, added to its height.
constexpr int kLineGap = 7;
// Visible heights of the text and list frames; content taller than these turns on vertical
// scrolling.
constexpr float kTextH = 500, kListH = 500;

// Indexed by ReferenceCategory, whose results stay in 0..kCategoryCount - 1, so the eight headings
// must stay in the order of the categories.
const char* const kHeadings[] = {
    "@cc国家・団体", "@cc部隊名", "@cc戦争・事件",       "@cc地名",
    "@cc人物",       "@cc響家",   "@cc歩行戦車（LEGS）", "@ccその他",
};
constexpr int kCategoryCount = 8;

// A row flagged new gets the @cr prefix that lists it in red; the %.*s precision cuts the title to
// CAMPAIGN_TEXT_SIZE - 1 bytes. It is called again after reading, which drops the prefix.
void EntryLabel(GameBtn* b, int row) {
  char label[CAMPAIGN_TEXT_SIZE + 4];  // cut to the label's size by GameBtnSetStr
  const ReferenceStatusRecord& r = ReferenceStatus[row];
  if (GameState.referenceNew[row] == 1) {
    std::snprintf(label, sizeof label, "@cr%.*s", CAMPAIGN_TEXT_SIZE - 1, r.title);
  } else {
    std::snprintf(label, sizeof label, "%.*s", CAMPAIGN_TEXT_SIZE - 1, r.title);
  }
  GameBtnSetStr(b, label);
  b->h = kEntryHeight;
}

bool IsNamed(const GameBtn* b, const char* name) {
  // The name is compared over the length of the given name only, so it is a prefix match; a node
  // without a previous one never matches.
  return b && b->prev && std::strncmp(b->name, name, std::strlen(name)) == 0;
}

// The picture of a "graph <path>" line; a line without the path shows none.
void LoadPicture(ReferenceView& view, const char* line) {
  // The first word is discarded and the second taken as the path. With fewer than two words, or a
  // picture that does not load, no picture is set and imageH stays 0.
  char keyword[kLineBytes], path[kLineBytes];
  if (std::sscanf(line, "%399s %399s", keyword, path) != 2) {
    MessageWindow("ReferenceSet graph指定が間違っている");
    return;
  }
  const int image = ImageLoad(path);
  if (image == -1) {
    ErrorReportFormat("ReferenceSet 画像ファイルロード失敗 %s", path);
    return;
  }
  view.image = image;
  ImageGetSize(image, &view.imageW, &view.imageH);
}

void AddLine(ReferenceView& view, const char* line) {
  // An empty line only adds height, and it still does after the 64 slots are full.
  if (line[0] == '\0') {
    view.contentHeight += kEmptyLine;
    return;
  }
  // Lines past the 64th are reported and dropped.
  if (view.lines >= REFERENCE_LINE_COUNT) {
    ErrorReport("ReferenceSet 本文の行数が多すぎる");
    return;
  }
  RichString& rs = view.line[view.lines];
  StringSet(rs, line);
  StringShowAll(rs);
  // The offset is the line's top within the content. With a 100-pixel picture the first line sits
  // at 110; a 16-pixel line moves the next one to 110 + 16 + 7 = 133.
  view.offset[view.lines] = view.contentHeight;
  view.contentHeight += rs.height + kLineGap;
  view.lines++;
}

}  // namespace

int ReferenceCategory(int row) {
  // An invalid row and an invalid category both fall under the last heading, 7.
  if (row < 0 || row >= REFERENCE_STATUS_COUNT) return kCategoryCount - 1;
  const int c = ReferenceStatus[row].category;
  return c >= 0 && c < kCategoryCount ? c : kCategoryCount - 1;
}

void ReferenceViewReset(ReferenceView& view) {
  // -1 marks no entry and no picture, which ReferenceViewFree and ReferenceViewDisp test for.
  view.number = -1;
  view.image = -1;
  view.imageW = view.imageH = 0;
  for (int i = 0; i < REFERENCE_LINE_COUNT; i++) {
    StringInit(view.line[i]);
    view.line[i].maxWidth = REFERENCE_LINE_WIDTH;
    view.offset[i] = 0;
  }
  view.lines = 0;
  view.contentHeight = 0;
}

// Deletes the picture, then resets, so the view can be filled again.
void ReferenceViewFree(ReferenceView& view) {
  if (view.image != -1) ImageDelete(view.image);
  ReferenceViewReset(view);
}

int ReferenceSet(ReferenceView& view, int number) {
  // The previous entry is freed first, so a bad number leaves the view empty. The number is stored
  // before the file opens, so a missing file leaves a number with no text.
  ReferenceViewFree(view);
  if (number < 0 || number >= REFERENCE_STATUS_COUNT) {
    ErrorReportFormat("ReferenceSet 不正な資料番号 %d", number);
    return 0;
  }
  view.number = number;
  const char* path = ReferenceStatus[number].textFile;
  const int file = FileOpen(path);
  if (file == 0) {
    ErrorReportFormat("ReferenceSet 資料ファイルが見つからない %s", path);
    return 0;
  }
  char line[kLineBytes];
  // held is true while a line has been read but not yet used.
  bool held = FileReadLine(line, sizeof line, file) == 0;
  if (held && std::strncmp(line, "graph ", 6) == 0) {
    LoadPicture(view, line);
    // The picture line is used up, so the text loop reads the next one.
    held = false;
  }
  // Set after the picture: with no picture the text starts at 10.
  view.contentHeight = view.imageH + 10;
  // A first line that is no picture's is the first text line.
  while (held || FileReadLine(line, sizeof line, file) == 0) {
    // Cleared so that each later pass reads a fresh line.
    held = false;
    AddLine(view, line);
  }
  FileClose(file);
  return 1;
}

void ReferenceViewDisp(ReferenceView& view, const DispFrame& frame) {
  IntermissionShade(INTERMISSION_FULL);
  DispFrameClip(frame);
  const int fx = static_cast<int>(frame.x), fy = static_cast<int>(frame.y),
            fh = static_cast<int>(frame.h);
  // The content scrolls upward by scrollPos, starting 10 pixels below the frame's top.
  const int top = fy + 10 - static_cast<int>(frame.scrollPos);
  if (view.image != -1) ImageDraw(fx + 10, top, view.image, 1);
  for (int i = 0; i < view.lines; i++) {
    RichString& rs = view.line[i];
    rs.x = fx + 10;
    rs.y = top + view.offset[i];
    // A line is drawn when any part of it overlaps the frame: its top below fy - height and above
    // the frame's bottom.
    if (rs.y > fy - rs.height && rs.y < fy + fh) StringDisp(rs);
  }
  // Restores the clip to the full 800 by 600 screen.
  DrawSetClip(0, 0, 800, 600);
  IntermissionShade(INTERMISSION_FULL);
}

int ReferenceRoom() {
  BufferLoad("intermission\\back1\\reference.bmp");
  FadeIn();
  static ReferenceView view;  // 64 laid-out lines: kept off the stack
  // Reset on each visit, because the static view would otherwise keep the previous visit's fields.
  ReferenceViewReset(view);
  DispFrame text, list, back;
  DispFrameInit(text);
  DispFrameSet(text, 280, 80, 500, kTextH);
  DispFrameInit(list);
  DispFrameSet(list, 20, 80, 240, kListH);
  DispFrameInit(back);
  DispFrameSet(back, 20, 20, 80, 30);
  DispFrameJump(back);

  GameBtn* head = GameBtnInit();
  int offset = 0, heading = -1;
  // Rows go in table order, and a heading is added whenever the category changes, so a category
  // split by another one gets its heading twice.
  for (int row = 0; head && row < REFERENCE_STATUS_COUNT; row++) {
    if (GameState.referenceAvail[row] != 1) continue;
    const int category = ReferenceCategory(row);
    if (category != heading) {
      heading = category;
      if (GameBtn* h = GameBtnAdd(head)) {
        GameBtnSetName(h, "category");
        h->value[0] = category;
        GameBtnSetStr(h, kHeadings[category]);
        h->x = 0;
        h->y = offset;
        h->h = kEntryHeight;
        h->frame = &list;
        // Headings are disabled, and the cursor's starting search skips them.
        h->disabled = 1;
      }
      // The offset grows even when the add failed, so later rows keep their places.
      offset += kEntryHeight;
    }
    if (GameBtn* b = GameBtnAdd(head)) {
      GameBtnSetName(b, "reference");
      b->value[0] = row;
      EntryLabel(b, row);
      b->x = 10;
      b->y = offset;
      b->frame = &list;
    }
    offset += kEntryHeight;
  }
  // Scrolling starts at more than 500 pixels, that is more than 25 entries and headings.
  if (offset > kListH) {
    DispFrameSetScroll(list, SCROLL_VERTICAL);
    DispFrameSetContent(list, static_cast<float>(offset));
  }
  if (GameBtn* b = head ? GameBtnAdd(head) : nullptr) {
    GameBtnSetName(b, "command");
    GameBtnSetStr(b, "戻る");
    b->w = 80;
    b->alignX = BTN_ALIGN_CENTRE;
    b->frame = &back;
  }
  DispFrameMoveLoop2(text, list);
  SelectCursor cursor;
  SelectCursorInit(cursor);
  // The cursor starts on the first enabled button, while current starts at the head, so nothing is
  // selected for the decide key until the player moves.
  GameBtn* first = head ? head->next : nullptr;
  while (first && first->disabled) first = first->next;
  SelectCursorSetBtn(cursor, first);
  SelectCursorJump(cursor);
  GameBtn* current = head;

  for (bool open = true; open && MessageStep() == 0;) {
    InputUpdate();
    for (int a = ACTION_UP; a <= ACTION_RIGHT; a++) InputRepeat(a);
    if (GameBtn* next = GameBtnSelect(head, current)) current = next;
    DispFrameScrollUpdate(text);
    DispFrameScrollUpdate(list);
    if (InputState(ACTION_DECIDE) == 1) {
      InputConsume(ACTION_DECIDE);
      if (IsNamed(current, "command")) {
        SSEPlay(SSE_DECIDE);
        open = false;
      } else if (IsNamed(current, "reference")) {
        const int row = current->value[0];
        ReferenceSet(view, row);
        // The text frame scrolls only when the entry is taller than the frame, and is reset
        // otherwise so a short entry doesn't keep the last one's scrolling.
        if (static_cast<float>(view.contentHeight) > kTextH) {
          DispFrameSetScroll(text, SCROLL_VERTICAL);
          DispFrameSetContent(text, static_cast<float>(view.contentHeight));
        } else {
          DispFrameScrollReset(text);
        }
        // Marked read at once, and relabelled so the red goes on this frame.
        GameState.referenceNew[row] = 0;
        EntryLabel(current, row);
        SSEPlay(SSE_DECIDE);
      }
    }
    // Cancel and menu both close the room; both are consumed, whichever was pressed.
    if (open && (InputState(ACTION_CANCEL) == 1 || InputState(ACTION_MENU) == 1)) {
      InputConsume(ACTION_CANCEL);
      InputConsume(ACTION_MENU);
      SSEPlay(SSE_CANCEL);
      open = false;
    }
    ScreenClear();
    BufferDisp();
    IntermissionCaption("資料室", 368);
    DispFrameDraw(text);
    DispFrameDraw(list);
    DispFrameDraw(back);
    ReferenceViewDisp(view, text);
    SelectCursorSetBtn(cursor, current);
    SelectCursorDisp(cursor);
    GameBtnDraw(head, current);
    IntermissionPresent(false);
  }
  // Buttons, picture and frames are freed before the fade-out.
  GameBtnDeleteAll(head);
  ReferenceViewFree(view);
  DispFrameClose(text);
  DispFrameClose(list);
  DispFrameMoveLoop2(text, list);
  FadeOut();
  return 1;
}
