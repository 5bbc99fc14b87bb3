// Window, drawing context, back buffer, frame loop and clock.
//
// The game draws into an 800 x 600 framebuffer object; ScreenPresent scales
// it into the window keeping its aspect ratio. Under the virtual clock
// (scripted runs, tests) time advances one frame per present and nothing
// waits, so every run is the same.

#include <SDL2/SDL.h>
#include <dlfcn.h>
#include <epoxy/gl.h>
#include <link.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/kit.h"
#include "platform/random.h"
#include "platform/script_driver.h"
#include "platform/sjis.h"
#include "platform/src/kit_internal.h"

namespace {

struct KitPlatform {
  std::string title = "game";
  int bits = 32;
  int refreshRate = 60;
  KitOptions options;
  SDL_Window* window = nullptr;
  SDL_GLContext gl = nullptr;
  GLuint fbo = 0, colorTex = 0, depthRb = 0;
  uint64_t startCounter = 0;
  uint64_t lastPresentCounter = 0;
  int64_t virtualUs = 0;  // time waited under the virtual clock, besides the frames
  bool sdlStarted = false;
  std::vector<std::string> screenLog;
};

KitCore gCore;
KitPlatform gP;

int64_t RealMicroseconds() {
  if (gP.startCounter == 0) {
    gP.startCounter = SDL_GetPerformanceCounter();
  }
  uint64_t now = SDL_GetPerformanceCounter();
  uint64_t freq = SDL_GetPerformanceFrequency();
  return static_cast<int64_t>((now - gP.startCounter) * 1000000ull / freq);
}

bool CreateBackBuffer() {
  glGenFramebuffers(1, &gP.fbo);
  glGenTextures(1, &gP.colorTex);
  glBindTexture(GL_TEXTURE_2D, gP.colorTex);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, gCore.width, gCore.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glGenRenderbuffers(1, &gP.depthRb);
  glBindRenderbuffer(GL_RENDERBUFFER, gP.depthRb);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, gCore.width, gCore.height);
  glBindFramebuffer(GL_FRAMEBUFFER, gP.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, gP.colorTex, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                            gP.depthRb);
  bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glViewport(0, 0, gCore.width, gCore.height);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  return ok;
}

void DestroyBackBuffer() {
  if (gP.fbo) glDeleteFramebuffers(1, &gP.fbo);
  if (gP.colorTex) glDeleteTextures(1, &gP.colorTex);
  if (gP.depthRb) glDeleteRenderbuffers(1, &gP.depthRb);
  gP.fbo = gP.colorTex = gP.depthRb = 0;
}

// The shared objects of the process, by the names they were loaded under.
std::vector<std::string> LoadedObjects() {
  std::vector<std::string> names;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* out) {
        if (info->dlpi_name && info->dlpi_name[0])
          static_cast<std::vector<std::string>*>(out)->push_back(info->dlpi_name);
        return 0;
      },
      &names);
  return names;
}

// The graphics driver is loaded once and then stays for the life of the
// process. SDL unloads it with the last window, and a kit started again (a
// tool after the game's start-up, every test after the one before) would
// load it afresh; and what the driver still held through its globals would
// read as leaked once they were unmapped.
void KeepLoadedSince(const std::vector<std::string>& before) {
  for (const std::string& name : LoadedObjects()) {
    bool old = false;
    for (const std::string& b : before) old = old || b == name;
    // No dlclose: the reference taken here is never given back.
    if (!old) dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
  }
}

bool OpenWindow() {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (!gCore.windowed) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  std::string title = SjisToUtf8(gP.title);
  gP.window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               gCore.width, gCore.height, flags);
  if (!gP.window) return false;
  gP.gl = SDL_GL_CreateContext(gP.window);
  if (!gP.gl) {
    SDL_DestroyWindow(gP.window);
    gP.window = nullptr;
    return false;
  }
  SDL_GL_MakeCurrent(gP.window, gP.gl);
  SDL_GL_SetSwapInterval(gCore.virtualClock ? 0 : 1);
  if (!CreateBackBuffer()) {
    DestroyBackBuffer();
    SDL_GL_DeleteContext(gP.gl);
    SDL_DestroyWindow(gP.window);
    gP.gl = nullptr;
    gP.window = nullptr;
    return false;
  }
  gCore.hasGl = true;
  return true;
}

void PumpEvents() {
  if (!gP.sdlStarted) return;
  bool deviceInput = !ScriptDriverIsActive();
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (InputHandleEvent(&e, deviceInput)) gCore.closed = true;
  }
}

}  // namespace

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KIT_LEAK_CHECKED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(KIT_LEAK_CHECKED)
// Sanitizer builds: the leak check at exit passes over what the graphics
// driver never frees (kept loaded above, so its modules have names). Only
// stacks through the driver's own modules; every other leak is reported.
// NOLINTNEXTLINE(bugprone-reserved-identifier): the name the sanitizer runtime looks up.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libEGL_mesa.so\n"
         "leak:libGLX_mesa.so\n"
         "leak:libglapi.so\n"
         "leak:_dri.so\n"
         "leak:libgallium\n"
         "leak:libLLVM\n";
}

// The runtime's hook on __tls_get_addr guesses a dynamic TLS block's
// bounds from a header glibc no longer writes; a block the driver's
// threads get at the wrong offset in a page hands the leak check a bogus
// range, and its thread-stopping tracer dies on it at exit ("Tracer caught
// signal 11") after every test passed. The blocks are heap chunks that
// glibc's own tables point to, so without the hook the check still reaches
// what they hold.
// NOLINTNEXTLINE(bugprone-reserved-identifier): the name the sanitizer runtime looks up.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
#endif

KitCore& Kit() { return gCore; }

void KitSetOptions(const KitOptions& options) { gP.options = options; }
KitOptions& KitOptionsMutable() { return gP.options; }

int WindowSetTitle(const char* title) {
  gP.title = title ? title : "";
  if (gP.window) {
    std::string utf8 = SjisToUtf8(gP.title);
    SDL_SetWindowTitle(gP.window, utf8.c_str());
  }
  return 0;
}

int LogSetFileOutput(int) { return 0; }

int DisplaySetMode(int width, int height, int bits, int refreshRate) {
  if (gCore.started || width <= 0 || height <= 0) return -1;
  gCore.width = width;
  gCore.height = height;
  gP.bits = bits;
  gP.refreshRate = refreshRate > 0 ? refreshRate : 60;
  return 0;
}

int WindowSetMode(int windowed) {
  gCore.windowed = windowed ? 1 : 0;
  if (gP.window) {
    SDL_SetWindowFullscreen(gP.window, gCore.windowed ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  }
  return 0;
}

int KitStart() {
  if (gCore.started) return -1;
  if (gP.options.failStart) return -1;
  if (ScriptDriverIsActive()) gP.options.virtualClock = true;
  gCore.headless = gP.options.headless;
  gCore.virtualClock = gP.options.virtualClock;
  gCore.closed = false;
  gCore.frame = 0;
  gP.virtualUs = 0;

  Uint32 sub = SDL_INIT_EVENTS | SDL_INIT_TIMER;
  if (!gCore.headless) sub |= SDL_INIT_VIDEO;
  const std::vector<std::string> loaded = LoadedObjects();
  if (SDL_Init(sub) != 0) return -1;
  gP.sdlStarted = true;
  if (!gCore.headless && !OpenWindow()) {
    SDL_Quit();
    gP.sdlStarted = false;
    return -1;
  }
  if (gCore.hasGl) KeepLoadedSince(loaded);
  gP.startCounter = SDL_GetPerformanceCounter();
  gP.lastPresentCounter = gP.startCounter;
  gCore.started = true;

  RandomSeed(gCore.virtualClock ? gP.options.seed : static_cast<uint32_t>(TimeMilliseconds()));
  FileLayerStartInternal();
  InputStartInternal();
  if (gCore.hasGl) Graphics2DStartInternal();
  FontStartInternal();
  Draw3DStartInternal();
  SoundStartInternal();
  ScriptDriverBeginFrame(0);
  return 0;
}

int KitEnd() {
  if (!gCore.started) {
    ScriptDriverStop();
    gP.options = KitOptions{};
    return -1;
  }
  SoundEndInternal();
  Draw3DEndInternal();
  FontEndInternal();
  if (gCore.hasGl) Graphics2DEndInternal();
  InputEndInternal();
  FileLayerEndInternal();
  if (gCore.hasGl) {
    DestroyBackBuffer();
    SDL_GL_DeleteContext(gP.gl);
    gP.gl = nullptr;
    gCore.hasGl = false;
  }
  if (gP.window) {
    SDL_DestroyWindow(gP.window);
    gP.window = nullptr;
  }
  SDL_Quit();
  gP.sdlStarted = false;
  gP.screenLog.clear();
  gCore.started = false;
  ScriptDriverStop();
  gP.options = KitOptions{};
  return 0;
}

int KitIsStarted() { return gCore.started ? 1 : 0; }

void KitRequestClose() {
  if (gCore.started) gCore.closed = true;
}

int MessageStep() {
  if (!gCore.started) return -1;
  PumpEvents();
  if (gP.options.frameLimit >= 0 && gCore.frame >= gP.options.frameLimit) gCore.closed = true;
  return gCore.closed ? -1 : 0;
}

int ScreenClear() {
  if (!gCore.hasGl) return gCore.started ? 0 : -1;
  Graphics2DFlushInternal();
  glBindFramebuffer(GL_FRAMEBUFFER, gP.fbo);
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0, 0, 0, 1);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  return 0;
}

ScreenRect KitScreenRectInWindow() {
  int ww = gCore.width, wh = gCore.height;
  if (gP.window) SDL_GetWindowSize(gP.window, &ww, &wh);
  if (ww <= 0 || wh <= 0) return {0, 0, gCore.width, gCore.height};
  // Largest rectangle of the screen's aspect ratio inside the window, centred.
  int64_t w = ww, h = static_cast<int64_t>(ww) * gCore.height / gCore.width;
  if (h > wh) {
    h = wh;
    w = static_cast<int64_t>(wh) * gCore.width / gCore.height;
  }
  return {static_cast<int>((ww - w) / 2), static_cast<int>((wh - h) / 2), static_cast<int>(w),
          static_cast<int>(h)};
}

int ScreenPresent() {
  if (!gCore.started) return -1;
  if (gCore.hasGl) {
    Graphics2DFlushInternal();
    if (!gP.screenLog.empty()) {
      ScreenLogDrawInternal(gP.screenLog);
      Graphics2DFlushInternal();
    }
    ScriptDriverFramePresented(gCore.frame);
    // Scale the back buffer into the window, black bars around it.
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(gP.window, &dw, &dh);
    ScreenRect r = KitScreenRectInWindow();
    int ww = 1, wh = 1;
    SDL_GetWindowSize(gP.window, &ww, &wh);
    double sx = ww > 0 ? static_cast<double>(dw) / ww : 1.0,
           sy = wh > 0 ? static_cast<double>(dh) / wh : 1.0;
    int x0 = static_cast<int>(r.x * sx), y0 = static_cast<int>(r.y * sy);
    int x1 = static_cast<int>((r.x + r.w) * sx), y1 = static_cast<int>((r.y + r.h) * sy);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, dw, dh);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, gP.fbo);
    // The back buffer's first row is the screen's top row; flip while blitting.
    glBlitFramebuffer(0, 0, gCore.width, gCore.height, x0, dh - y0, x1, dh - y1,
                      GL_COLOR_BUFFER_BIT,
                      (x1 - x0 == gCore.width && y1 - y0 == gCore.height) ? GL_NEAREST : GL_LINEAR);
    SDL_GL_SwapWindow(gP.window);
    glBindFramebuffer(GL_FRAMEBUFFER, gP.fbo);
    glViewport(0, 0, gCore.width, gCore.height);
  } else {
    ScriptDriverFramePresented(gCore.frame);
  }
  gCore.frame++;
  if (!gCore.virtualClock) {
    // Hold the frame rate when the swap does not wait for the display.
    uint64_t freq = SDL_GetPerformanceFrequency();
    uint64_t want = freq / static_cast<uint64_t>(gP.refreshRate);
    uint64_t now = SDL_GetPerformanceCounter();
    uint64_t spent = now - gP.lastPresentCounter;
    if (spent + freq / 1000 < want) SDL_Delay(static_cast<Uint32>((want - spent) * 1000 / freq));
    gP.lastPresentCounter = SDL_GetPerformanceCounter();
  }
  ScriptDriverBeginFrame(gCore.frame);
  return 0;
}

int TimeWait(int ms) {
  if (ms < 0) ms = 0;
  if (gCore.virtualClock) {
    gP.virtualUs += static_cast<int64_t>(ms) * 1000;
    PumpEvents();
    return 0;
  }
  int64_t end = RealMicroseconds() + static_cast<int64_t>(ms) * 1000;
  for (;;) {
    PumpEvents();
    int64_t left = end - RealMicroseconds();
    if (left <= 0) break;
    SDL_Delay(static_cast<Uint32>(left > 5000 ? 5 : (left + 999) / 1000));
  }
  return 0;
}

int64_t TimeMicroseconds() {
  if (gCore.virtualClock) return gCore.frame * 1000000 / 60 + gP.virtualUs;
  return RealMicroseconds();
}

int TimeMilliseconds() {
  if (gCore.virtualClock) return static_cast<int>(TimeMicroseconds() / 1000);
  return static_cast<int>(SDL_GetTicks64() & 0x7FFFFFFF);
}

int64_t KitFrameCount() { return gCore.frame; }

unsigned KitBackBufferFbo() { return gP.fbo; }

bool KitReadBackBuffer(std::vector<uint32_t>* argb) {
  if (!gCore.hasGl) return false;
  Graphics2DFlushInternal();
  int w = gCore.width, h = gCore.height;
  std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
  glBindFramebuffer(GL_FRAMEBUFFER, gP.fbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  argb->assign(static_cast<size_t>(w) * h, 0);
  // The framebuffer's row 0 holds the screen's top row (the 2D projection draws it so).
  for (int y = 0; y < h; y++) {
    for (int x = 0; x < w; x++) {
      const uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
      (*argb)[static_cast<size_t>(y) * w + x] = (static_cast<uint32_t>(p[3]) << 24) |
                                                (static_cast<uint32_t>(p[0]) << 16) |
                                                (static_cast<uint32_t>(p[1]) << 8) | p[2];
    }
  }
  return true;
}

bool ScreenReadPixels(std::vector<uint32_t>* argb) { return KitReadBackBuffer(argb); }

void KitFillRectDirect(int x, int y, int w, int h, uint32_t argb) {
  if (!gCore.hasGl || w <= 0 || h <= 0) return;
  Graphics2DFlushInternal();
  glBindFramebuffer(GL_FRAMEBUFFER, gP.fbo);
  glEnable(GL_SCISSOR_TEST);
  // Row 0 of the framebuffer is the top of the screen.
  glScissor(x, y, w, h);
  glClearColor(((argb >> 16) & 255) / 255.0f, ((argb >> 8) & 255) / 255.0f, (argb & 255) / 255.0f,
               ((argb >> 24) & 255) / 255.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
}

// --- logs ---------------------------------------------------------------------------------

void LogWrite(const char* text) {
#ifndef NDEBUG
  if (text && std::getenv("GAME_KIT_LOG")) std::fputs(SjisToUtf8(text).c_str(), stderr);
#else
  (void)text;
#endif
}

int ScreenLogPrint(const char* format, ...) {
  char buf[1024];
  va_list ap;
  va_start(ap, format);
  std::vsnprintf(buf, sizeof buf, format, ap);
  va_end(ap);
  // Lines of the overlay: one per line feed (a last line without one too).
  std::string text = buf;
  size_t start = 0;
  for (;;) {
    size_t nl = text.find('\n', start);
    if (nl == std::string::npos) {
      if (start < text.size()) gP.screenLog.push_back(text.substr(start));
      break;
    }
    gP.screenLog.push_back(text.substr(start, nl - start));
    start = nl + 1;
  }
  while (gP.screenLog.size() > 40) gP.screenLog.erase(gP.screenLog.begin());
  return 0;
}

int ScreenLogClear() {
  gP.screenLog.clear();
  return 0;
}

int KitBatchPrint(const char* text) {
  if (!gCore.started || !gP.options.batchText) return 0;
  std::string line = SjisToUtf8(text ? text : "");
  line.push_back('\n');
  std::fputs(line.c_str(), stdout);
  std::fflush(stdout);
  return 1;
}

const std::vector<std::string>& ScreenLogLines() { return gP.screenLog; }
