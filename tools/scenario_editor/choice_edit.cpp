/*
 * Runs the choice editor as a modal loop over the current page's choice block. Each frame the
 * first fired button goes to ChoiceEditPress, which changes the answer count, a text, a target
 * page or the result slot in place; then the labels are refreshed and the page is redrawn with a
 * dimmed box for each active answer. A text is turned into a script token before it is stored, and
 * ChoiceRelayout rebuilds every answer's layout after each text change, so Draw only positions and
 * shows those layouts. The loop ends on the quit button or when MessageStep returns non-zero, and
 * the static buttons are freed on exit.
 */
#include "tools/scenario_editor/choice_edit.h"

#include <cstdio>
#include <cstring>

#include "platform/graphics.h"
#include "platform/kit.h"
#include "shell/ui/rich_string.h"
#include "story/page_draw.h"
#include "story/page_reader.h"
#include "tools/kit/edit_btn.h"
#include "tools/kit/edit_io.h"
#include "tools/kit/edit_key.h"
#include "tools/kit/input_entry.h"
#include "tools/scenario_editor/page_write.h"

namespace {

// Geometry of the answer boxes: answer i is drawn at y = 120 + 80 i, so answer 2 spans y 280..320;
// ChoiceEditPress opens answer i's text entry on that same rectangle.
constexpr int kBoxX = 200, kBoxY = 120, kBoxPitch = 80, kBoxW = 400, kBoxH = 40;

PageChoice& Choice() { return ScenarioCurrentPage.choice; }

void Refuse() { EditIo.messageWindow("選択肢数を増やしてください"); }

// Each image is loaded as edit\editbtn_<image>.bmp with its help attached; the text and target
// buttons of answer i share the row y = 100 + 80 i, 20 pixels above that answer's box.
void Setup(EditBtn* button) {
  auto set = [&](int i, const char* image, int x, int y, const char* help) {
    char path[64];
    std::snprintf(path, sizeof path, "edit\\editbtn_%s.bmp", image);
    EditBtnSet(button[i], path, x, y);
    EditBtnHelpSet(button[i], help);
  };
  set(CHOICE_BTN_LAST, "normalbar", 0, 0, "選択肢最大数を指定@n（０を指定すると選択肢消滅）");
  for (int i = 0; i < PAGE_CHOICE_COUNT; i++) {
    set(CHOICE_BTN_TEXT + i, "shortbar", 200, 100 + 80 * i, "選択肢の文章を変更");
    set(CHOICE_BTN_TARGET + i, "normalbar", 280, 100 + 80 * i,
        "選択後のワープ先（ページ数）を指定");
  }
  set(CHOICE_BTN_SLOT, "longbar", 0, 20,
      "選択結果をセーブしておく場所を指定@n（-1を指定すると選択結果をセーブしない）");
  set(CHOICE_BTN_QUIT, "quit", 20, 200, "選択肢編集を終了");
}

// Called every frame, so labels follow each edit at once; a negative result slot shows the no-save
// label instead of a number.
void Labels(EditBtn* button) {
  const PageChoice& c = Choice();
  EditBtnLabelFormat(button[CHOICE_BTN_LAST], "%d", c.lastIndex);
  for (int i = 0; i < PAGE_CHOICE_COUNT; i++) {
    EditBtnLabelSet(button[CHOICE_BTN_TEXT + i], "文章入力");
    EditBtnLabelFormat(button[CHOICE_BTN_TARGET + i], "%dページへ", c.target[i]);
  }
  if (c.resultSlot < 0) {
    EditBtnLabelSet(button[CHOICE_BTN_SLOT], "選択結果を保存しない");
  } else {
    EditBtnLabelFormat(button[CHOICE_BTN_SLOT], "選択セーブ番号;%d", c.resultSlot);
  }
}

void Draw(EditBtn* button) {
  PageChoice& c = Choice();
  ScreenClear();
  PageDraw(ScenarioCurrentPage);
  for (int i = 0; i < CHOICE_BTN_COUNT; i++) EditBtnDisp(button[i], -1);
  // For drawing, lastIndex is clamped to 0..4, so at least one box is drawn even when lastIndex is
  // below zero.
  const int last = c.lastIndex < 0 ? 0 : (c.lastIndex > 4 ? 4 : c.lastIndex);
  for (int i = 0; i <= last; i++) {
    const int y = kBoxY + kBoxPitch * i;
    DrawSetBlend(BLEND_ALPHA, 80);
    BoxDraw(kBoxX, y, kBoxX + kBoxW, y + kBoxH, ColorToScreen(0, 0, 0), 1);
    DrawSetBlend(BLEND_NONE, 255);
    // The position is set every frame because ChoiceRelayout resets the layouts; an empty text
    // leaves its layout unset, and its box is drawn empty.
    if (StringIsSet(c.layout[i])) {
      c.layout[i].x = kBoxX + 10;
      c.layout[i].y = y + 10;
      StringDisp(c.layout[i]);
    }
  }
  DrawSetBlend(BLEND_NONE, 255);
  SubEditorHelpBalloon(button, CHOICE_BTN_COUNT);
  SubEditorFrameEnd();
}

}  // namespace

// Every layout is reset first, so a text that has become empty leaves an unset layout that Draw
// skips; a non-empty text is set at the fixed width PAGE_CHOICE_WIDTH and centred in it.
void ChoiceRelayout() {
  PageChoice& c = Choice();
  for (int i = 0; i < PAGE_CHOICE_COUNT; i++) {
    StringInit(c.layout[i]);
    c.layout[i].maxWidth = PAGE_CHOICE_WIDTH;
    if (c.text[i][0] == '\0') continue;
    StringSet(c.layout[i], c.text[i]);
    c.layout[i].width = PAGE_CHOICE_WIDTH;
    StringCenter(c.layout[i]);
  }
}

bool ChoiceEditPress(int b, const SubEditorRect& r) {
  PageChoice& c = Choice();
  if (b == CHOICE_BTN_QUIT) return true;
  if (b == CHOICE_BTN_LAST) {
    // The range 0..PAGE_CHOICE_COUNT-1 keeps lastIndex a valid answer index.
    c.lastIndex = InputNum(r.x, r.y, r.w, r.h, 0, PAGE_CHOICE_COUNT - 1, "", "", c.lastIndex);
  } else if (b >= CHOICE_BTN_TEXT && b < CHOICE_BTN_TEXT + PAGE_CHOICE_COUNT) {
    const int i = b - CHOICE_BTN_TEXT;
    // Only answers 0..lastIndex exist, so an answer past it is refused before any entry box opens.
    if (c.lastIndex < i) {
      Refuse();
      return false;
    }
    // The entry starts empty rather than holding the old text; a cancelled or empty entry leaves
    // c.text[i] as it was.
    char text[CHOICE_TEXT_ENTRY_SIZE] = {};
    const int y = kBoxY + kBoxPitch * i;
    if (InputStr(kBoxX, y, kBoxW, kBoxH, CHOICE_TEXT_ENTRY_SIZE, text, "", "") == 1 &&
        text[0] != '\0') {
      // ScriptTextToken rewrites the entry in place, bounded by the buffer, before the result is
      // copied with its terminator.
      ScriptTextToken(text, sizeof text, sizeof text - 1);
      std::memcpy(c.text[i], text, std::strlen(text) + 1);
      ChoiceRelayout();
    }
  } else if (b >= CHOICE_BTN_TARGET && b < CHOICE_BTN_TARGET + PAGE_CHOICE_COUNT) {
    const int i = b - CHOICE_BTN_TARGET;
    if (c.lastIndex < i) {
      Refuse();
      return false;
    }
    // A choice always leads forward.
    const int first = ScenarioPlayState.pageIndex + 1;
    // When the page index is 4, the lowest target allowed is 5; the highest is CHOICE_TARGET_MAX.
    c.target[i] = InputNum(r.x, r.y, r.w, r.h, first, CHOICE_TARGET_MAX, "", "", c.target[i]);
  } else if (b == CHOICE_BTN_SLOT) {
    // The lowest value is -1, which the label shows as not saving the result.
    c.resultSlot = InputNum(r.x, r.y, r.w, r.h, -1, SCENARIO_RESULT_SLOT_MAX, "", "", c.resultSlot);
  }
  return false;
}

// The buttons are static: they are set up anew on each call and freed on exit. The returned 0 does
// not say how the loop ended.
int ChoiceEdit() {
  static EditBtn button[CHOICE_BTN_COUNT];
  Setup(button);
  bool leave = false;
  while (!leave) {
    if (MessageStep() != 0) break;
    EditKeyUpdate();
    int b = -1;
    for (int i = 0; i < CHOICE_BTN_COUNT; i++) {
      EditBtnUpdate(button[i], -1);
      // Only the first fired button in index order is acted on in a frame.
      if (b < 0 && button[i].fired) b = i;
    }
    if (b >= 0) leave = ChoiceEditPress(b, SubEditorRectOf(button[b]));
    Labels(button);
    Draw(button);
  }
  for (EditBtn& btn : button) EditBtnFree(btn);
  return 0;
}
