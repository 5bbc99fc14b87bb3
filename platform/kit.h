// Window, frame loop, time and the kit's log.
//
// Everything the game asks of the machine goes through platform/. Strings
// handed in are Shift-JIS; coordinates are those of the 800 x 600 screen.
#pragma once

#include <cstdint>

// --- before KitStart -------------------------------------------------------

// Window caption (Shift-JIS). May be called before or after KitStart.
int WindowSetTitle(const char* title);
// 0: the kit writes no log file. This program never writes one; kept for callers.
int LogSetFileOutput(int on);
// Size and colour depth of the back buffer and the wanted refresh rate.
int DisplaySetMode(int width, int height, int bits, int refreshRate);
// 1 window, 0 full screen. At run time the switch keeps the drawing context,
// but callers reload their images and fonts afterwards as the kit demands.
int WindowSetMode(int windowed);

// --- life cycle ------------------------------------------------------------

// Opens the window and the drawing context, the audio device and the pads,
// and installs the file layer. 0 on success, -1 on failure.
int KitStart();
// Releases everything KitStart made. Harmless when the kit is not started.
int KitEnd();
// 1 between KitStart and KitEnd.
int KitIsStarted();

// Pumps the window's events. 0 while the game goes on; non-zero once the
// window was closed (and from then on).
int MessageStep();
// Counts as the player closing the window: every loop that asks
// MessageStep ends, the nested ones included (a test screen's quit key).
void KitRequestClose();

// Clears the back buffer to black.
int ScreenClear();
// Shows the back buffer (with the screen-log overlay) and starts the next frame.
// Waits for the display's refresh unless the clock is virtual.
int ScreenPresent();

// Waits `ms` milliseconds while pumping events (virtual clock: advances it).
int TimeWait(int ms);
// Microseconds since KitStart (or since the first call), 64 bits.
int64_t TimeMicroseconds();
// Milliseconds counter, the seed source of the random generator.
int TimeMilliseconds();

// Number of frames presented since KitStart.
int64_t KitFrameCount();

// --- kit log and screen log --------------------------------------------------

// The kit's own log: lines go to standard error in debug builds, nowhere else.
void LogWrite(const char* text);
// printf-style text added to the overlay that ScreenPresent draws.
int ScreenLogPrint(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Empties the overlay (the battle loops call it after each present).
int ScreenLogClear();

// --- batch runs ------------------------------------------------------------------

// In a batch run (a tool started from a shell with no one at the window) the
// text (Shift-JIS) is written to standard output as a UTF-8 line and 1 is
// returned, so that a message box can stand aside; otherwise nothing is
// written and 0 is returned.
int KitBatchPrint(const char* text);
