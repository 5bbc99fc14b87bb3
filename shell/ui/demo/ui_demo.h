// The menu toolkit's test screen: a titled window opening from its centre
// with formatted text revealed letter by letter, a frame of gauges, numbers,
// arrows and a sprite, a scrolling frame with ruled lines, the scrolling
// hint line, the animated mouse cursor, and fades. Enter (or a click) shows
// the text again, F fades out and in, the arrows change the gauges; Escape
// or closing the window ends it.
#pragma once

// Runs between KitStart and KitEnd of its own, in the game folder it starts
// in. 0, or -1 when the kit cannot start.
int UiDemoScreen();
