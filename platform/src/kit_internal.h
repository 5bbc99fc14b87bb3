// What the parts of platform/ tell each other. Not for game code.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// --- kit core (kit.cpp) --------------------------------------------------------

struct KitCore {
  bool started = false;
  bool closed = false;    // the window was closed (sticky)
  bool headless = false;  // no window and no drawing context
  bool hasGl = false;     // a drawing context exists
  bool virtualClock = false;
  int width = 800, height = 600;
  int windowed = 1;
  int64_t frame = 0;  // frames presented
};
KitCore& Kit();
struct KitOptions;
// The options the next KitStart (or the running kit) uses.
KitOptions& KitOptionsMutable();

// Where the 800 x 600 screen lies in the window's pixels (letterboxed).
struct ScreenRect {
  int x, y, w, h;
};
ScreenRect KitScreenRectInWindow();
// The framebuffer object that holds the back buffer (0 without a context).
unsigned KitBackBufferFbo();
// Reads the back buffer as 800 x 600 ARGB pixels, top row first.
bool KitReadBackBuffer(std::vector<uint32_t>* argb);
// Fills a screen rectangle directly (test pattern before 2D drawing exists).
void KitFillRectDirect(int x, int y, int w, int h, uint32_t argb);

// --- file layer (file_layer.cpp) ---------------------------------------------------

void FileLayerStartInternal();
void FileLayerEndInternal();

// --- input (input.cpp) --------------------------------------------------------------

struct InputDeviceState {
  uint8_t keys[256] = {};
  int mouseX = 0, mouseY = 0;
  int mouseButtons = 0;
  int wheel = 0;
  int scriptedPad = 0;
  std::string text;  // Shift-JIS, typed since the last take
};
InputDeviceState& InputDevice();
void InputStartInternal();  // pads
void InputEndInternal();
// One SDL event (void* to keep SDL out of this header). Returns true for a quit.
bool InputHandleEvent(const void* sdlEvent, bool deviceInputEnabled);
// SDL scancode to DirectInput scan code, 0 when the key has none.
int ScanCodeFromSdl(int sdlScancode);
// The reverse, for tests: 0 when none.
int SdlFromScanCode(int scanCode);

// --- scripted driver (script_driver.cpp) -------------------------------------------------

bool ScriptDriverIsActive();
// Applies the events of the frame that begins now (after `frame` presents).
void ScriptDriverBeginFrame(int64_t frame);
// Called with the frame just drawn, before it is shown: captures it if asked.
void ScriptDriverFramePresented(int64_t frame);

// --- modules started and ended with the kit (each in its own file) ---------------------

// 2D drawing: after the context exists, before it goes; flush before present/readback.
void Graphics2DStartInternal();
void Graphics2DEndInternal();
void Graphics2DFlushInternal();
// Fonts and the screen-log overlay (drawn into the back buffer at present).
void FontStartInternal();
void FontEndInternal();
void ScreenLogDrawInternal(const std::vector<std::string>& lines);
// Sound device and mixer.
void SoundStartInternal();
void SoundEndInternal();
// The smoke screen's sound check, called once a frame (frame 0 first) and
// with -1 when the screen ends.
void SmokeScreenSound(int frame);
// 3D state (with or without a drawing context) and the 3D device.
void Draw3DStartInternal();
void Draw3DEndInternal();
// Draws the 3D draws batched so far; the 2D layer calls it before it adds
// or draws anything, so 2D and 3D draws reach the screen in call order.
void Draw3DBatchFlushInternal();

// The screen log's lines (kit.cpp).
const std::vector<std::string>& ScreenLogLines();
