// The main-text editor of the scenario editor: the author edits the laid-out
// letters of the page's main text one cell at a time (typing, pasting,
// deleting, restyling, line breaks, icons), and after every change the
// markup is rebuilt from the cells, so that the page always holds the text
// the script writer stores.
#pragma once

#include "story/scenario_page.h"
#include "tools/scenario_editor/page_editors.h"

// The text colours the editor offers, in the order of its buttons.
constexpr int MAIN_COLOUR_COUNT = 8;
// Letters a layout holds; the cell after the last one stays empty.
constexpr int MAIN_CELL_LIMIT = 300;
constexpr int MAIN_ICON_MAX = 11;

// The screen colour of colour index i (0 white .. 7 grey), and the index of
// a screen colour, -1 when it is none of the eight.
unsigned int MainColourOf(int index);
int MainColourIndex(unsigned int colour);

// Letters in the current page's main layout (cells up to the first empty one).
int MainLetterCount();

// Rebuilds the current page's main text from its main layout's cells and
// lays it out again: 1. 0 (reported "MainReload 本文が長すぎる") when the
// markup would be longer than the reader reads back or would not lay out
// into the same letters; the main text then stays as it was and the cells
// are laid out from it again, so that what the author sees is what is kept.
int MainReload();
// Removes cells first..last (either order), closing the gap: the number
// removed.
int MainCellDelete(int first, int last);
// Inserts the characters of a Shift-JIS text as cells from position on, with
// the size and the colour index; a blank becomes the full-width blank and
// '@' the full-width one (the script keeps text as one token, and '@' starts
// a text code), a line end sets the line break of the letter after it and
// other control bytes are left out. With iconCodes, '@' and three digits
// (an icon cell's text, as a copy puts it on the clipboard) become that icon
// cell instead. Letters that find no free cell are refused with
// "MainCellInsert 文字数が多すぎる". The number inserted.
int MainCellInsert(int position, const char* text, int size, int colour, bool iconCodes = false);
// Inserts one icon cell ("@" and three digits): 1, or 0 when no cell is
// free (reported as above).
int MainIconInsert(int position, int icon, int size, int colour);
// The first cell 0..last whose box, moved by (x, y), holds the mouse
// pointer strictly inside; fallback when none does.
int MainCellAt(int fallback, int last, int x, int y);

// MainTextEdit (page_editors.h) is the modal editor over the current page.
