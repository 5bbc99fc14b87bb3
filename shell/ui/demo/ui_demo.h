// The menu toolkit's test screen: a titled window opening from its centre
// with formatted text revealed letter by letter, a row of command buttons, a
// frame of gauges, numbers, arrows and a sprite, a scrolling list of button
// rows with ruled lines, the selection cursor gliding to the button chosen
// by mouse or direction keys, the current button's detail (or a running
// hint) on the hint line, the animated mouse cursor, and fades. Enter (or a
// click) on a command opens a message window or a confirm dialog, on a row
// a message naming it, elsewhere shows the text again; F fades out and in,
// the arrows change the gauges; Escape or closing the window ends it.
#pragma once

// Runs between KitStart and KitEnd of its own, in the game folder it starts
// in. 0, or -1 when the kit cannot start.
int UiDemoScreen();
