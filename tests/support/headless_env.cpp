// Linked into every test: tests run headless (offscreen video, dummy audio)
// unless the caller's environment names other drivers explicitly.
#include <cstdlib>

namespace {
struct HeadlessDefaults {
  HeadlessDefaults() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
  }
} gHeadlessDefaults;
}  // namespace
