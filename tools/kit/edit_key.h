// The editors' input step: actions 0 to 16 from fixed keys and the mouse,
// whatever the player has bound, so every editor behaves the same.
//
// Inside the editors: 0-3 camera forward, back, left, right (arrows or
// W S A D), 4 and 5 turn (Q, E), 6 zoom out (R), 7 zoom in (F), 8 middle,
// 9 left and 10 right mouse button, 11 wheel turned back, 12 wheel turned
// forward (the mouse actions only while the mouse is active), 13 Space,
// 14 either Shift, 15 C (copy), 16 V (paste). Actions 17 to 27 are left alone.
#pragma once

constexpr int EDIT_KEY_ACTION_COUNT = 17;

// Once a frame before anything reads input: a held action is pressed (its
// consumed flag kept), a released one has both flags cleared.
void EditKeyUpdate();
