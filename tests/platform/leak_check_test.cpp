// Leak detection stays on where the window opens: the kit keeps the graphics
// driver loaded, so what the driver holds stays reachable and only its own
// modules are passed over, while a leak of the game's is still reported.
// Each case is a fresh process that ends through exit, where the check runs.

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/graphics.h"
#include "platform/kit.h"
#include "platform/script_driver.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kLeakChecked = true;
#else
constexpr bool kLeakChecked = false;
#endif

void OpenDrawAndClose() {
  DisplaySetMode(800, 600, 32, 60);
  WindowSetMode(1);
  KitOptions o;
  o.virtualClock = true;
  o.noAudio = true;
  KitSetOptions(o);
  if (KitStart() != 0) std::_Exit(9);
  ScreenClear();
  BoxDraw(10, 10, 100, 100, ColorToScreen(0, 255, 0), 1);
  ScreenPresent();
  KitEnd();
}

void* volatile gLost;

__attribute__((noinline)) void LoseAnAllocation() {
  gLost = std::malloc(77);
  gLost = nullptr;
}

TEST(LeakCheckDeathTest, TheDriverLeavesNoReportAndTheGamesOwnLeakIsReported) {
  if (!kLeakChecked) GTEST_SKIP() << "no leak checker in this build";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The window opened again after the kit's end, as the tools and tests do.
  EXPECT_EXIT(
      {
        OpenDrawAndClose();
        OpenDrawAndClose();
        std::exit(0);
      },
      testing::ExitedWithCode(0), "");
  EXPECT_EXIT(
      {
        OpenDrawAndClose();
        LoseAnAllocation();
        OpenDrawAndClose();
        std::exit(0);
      },
      testing::ExitedWithCode(1), "Direct leak of 77 byte");
}

}  // namespace
