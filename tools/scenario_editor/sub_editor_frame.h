// Pieces the page editors of the scenario editor share in their frames.
#pragma once

struct EditBtn;

// The help text of the first of the buttons under the mouse, in a balloon
// pointing at the button's centre; nothing when none is hovered or it has no
// help.
void SubEditorHelpBalloon(const EditBtn* buttons, int count);
// The end of an editor frame: the mouse cursor, the error log and the
// present.
void SubEditorFrameEnd();
// The button's rectangle handed to an entry box opened over it.
struct SubEditorRect {
  int x, y, w, h;
};
SubEditorRect SubEditorRectOf(const EditBtn& button);

// Whether a name entered between a prefix and a suffix stays one token in
// its folder: no blank, no '\', '/' or ':' and no "..". An unsafe one is
// shown to the author ("%sは使えない名前です") and false comes back.
bool SubEditorPathIsSafe(const char* path);
