// The background buffer and the fades. Menu screens do not redraw the scene
// behind them: each frame starts with one full-screen picture, the buffer,
// and the windows go over it. The buffer is SystemGraph.background; every
// fill deletes the picture it held before.
#pragma once

// The buffer becomes a copy of the screen as drawn so far.
void BufferCapture();
// The buffer becomes the picture file. One that cannot be loaded reports
// "BufferLoad 画像ファイルロードエラー" and then the path, and leaves the buffer
// empty.
void BufferLoad(const char* path);
// Draws the buffer at (0, 0), opaque, tint white; nothing while it is empty.
void BufferDisp();

// A veil over the buffer, 8 steps of opacity a frame (32 frames), black or
// white, closing (0 to 255) or opening (255 to 0). Each runs its own frames
// until the end value has been presented; a closed window ends it at once.
// Neither the mouse cursor nor the error log is drawn meanwhile.
void FadeOut();
void FadeIn();
void FadeOutWhite();
void FadeInWhite();
