// The choice editor of the scenario editor: how many answers the page
// offers, their texts, the page each leads to and the choice-result slot
// that keeps the answer, changed in the page's choice block itself.
#pragma once

#include "tools/scenario_editor/page_editors.h"
#include "tools/scenario_editor/sub_editor_frame.h"

constexpr int CHOICE_TEXT_ENTRY_SIZE = 64;  // the entry takes 63 bytes of a text
constexpr int CHOICE_TARGET_MAX = 9999;

// The choice boxes: answer i at (200, 120 + 80 i), 400 x 40.
enum : int {
  CHOICE_BTN_LAST = 0,
  CHOICE_BTN_TEXT = 1,    // + i
  CHOICE_BTN_TARGET = 6,  // + i
  CHOICE_BTN_SLOT = 11,
  CHOICE_BTN_QUIT = 12,
  CHOICE_BTN_COUNT = 13,
};

// What button b does to the current page's choice block, with the button's
// rectangle for the number boxes; true when the editor is to be left. A
// cancelled number box keeps the value; a text or target of an answer past
// the last index is refused with "選択肢数を増やしてください"; an empty text
// keeps the old one (the script keeps every text as one token).
bool ChoiceEditPress(int b, const SubEditorRect& rect);
// The five answer texts laid out again as the page reader lays them out.
void ChoiceRelayout();
