// Pieces the scenario editor and its page editors share.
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

// Whether a path typed between a prefix and a suffix (result holds all
// three, as InputStr gives it) is written into a script line as one token
// that the reader takes back as the same file: the typed part may name
// folders, and every part of it must be non-empty, without blanks, control
// bytes or ':', and no ".." may stand anywhere. A refused one is shown to
// the author in a message window (and the error log) and false comes back.
bool SubEditorPathIsSafe(const char* result, const char* prefix, const char* suffix);
