// The logo, end, press-key and title-menu screens headless under scripted
// input: how long each picture stays, what input cuts it short, the pulse
// of the prompt, the choice made on the menu by keys and by mouse with its
// highlight, and the settings screen opening from the title.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/game_hooks.h"
#include "app/title_screen.h"
#include "platform/draw_record.h"
#include "platform/graphics.h"
#include "platform/kit.h"
#include "shell/bgm_sound.h"
#include "shell/input_action.h"
#include "shell/ui/system_graph.h"
#include "tests/app/app_fakes.h"
#include "tests/app/app_script.h"
#include "tests/shell/ui/ui_test_support.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int kLimit = 2000;
constexpr int kButtonW = 60, kButtonH = 30;

class TitleScreens : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    WriteBmp(dir_, "back/logo.bmp", 800, 600, 0xFF203040);
    WriteBmp(dir_, "back/trial_end.bmp", 800, 600, 0xFF401818);
    WriteBmp(dir_, "back/title.bmp", 800, 600, 0xFF102848);
    for (const char* name : {"top_sta", "top_lo", "top_tut", "top_conf", "top_end"}) {
      WriteBmp(dir_, std::string("title/") + name + ".bmp", kButtonW, kButtonH, 0xFF606060);
      WriteBmp(dir_, std::string("title/") + name + "_o.bmp", kButtonW, kButtonH, 0xFFFFFFFF);
    }
    WriteBmp(dir_, "title/top_o_back.bmp", 90, 50, 0xFFFFD060);
    FakeHooksInstall();
  }
  void TearDown() override {
    GameHooksReset();
    UiTest::TearDown();
  }

  void Start(const std::string& script) {
    InputDefaults();
    RestartWithScript(script, kLimit);
    MakeSystemGraph();
    UnloadSystemSounds();
    ErrorLogClear();
    DrawRecordClear();
  }

  // Frames whose picture lay under a fading veil: full-screen boxes, but
  // not the one the error log draws under its lines.
  static int VeilFrames() {
    const std::vector<DrawCall>& calls = DrawRecordCalls();
    int n = 0;
    for (size_t i = 0; i < calls.size(); i++) {
      bool box =
          calls[i].name == "BoxDraw" && calls[i].args == std::vector<double>{0, 0, 800, 600, 1};
      bool underLog = i + 1 < calls.size() && calls[i + 1].name == "TextDraw";
      n += box && !underLog ? 1 : 0;
    }
    return n;
  }

  TempGameDir dir_;
};

struct PictureCase {
  const char* name;
  void (*screen)();
  int frames;          // shown at most
  const char* script;  // input or a close at frame 50, or nothing
  int shown;           // frames shown between the fades
  bool cut;            // by input: system sound 2
};

void PrintTo(const PictureCase& c, std::ostream* os) { *os << c.name; }

// The picture is shown from frame 32, so an input at frame 50 is seen in
// its 19th frame, which is still shown.
const PictureCase kPictureCases[] = {
    {"LogoRunsItsTime", LogoScreen, LOGO_FRAMES, "", LOGO_FRAMES, false},
    {"LogoCutByKey", LogoScreen, LOGO_FRAMES, "50 key down 44\n", 19, true},
    {"LogoCutByDecide", LogoScreen, LOGO_FRAMES, "50 key down 28\n", 19, true},
    {"LogoCutByPad", LogoScreen, LOGO_FRAMES, "50 pad 16\n", 19, true},
    {"LogoCutByMouseButton", LogoScreen, LOGO_FRAMES, "50 mouse 400 300 2\n", 19, true},
    {"LogoHeldKeyEndsAtOnce", LogoScreen, LOGO_FRAMES, "0 key down 57\n", 1, true},
    {"EndScreenRunsItsTime", EndScreen, END_SCREEN_FRAMES, "", END_SCREEN_FRAMES, false},
    {"EndScreenCutByKey", EndScreen, END_SCREEN_FRAMES, "50 key down 1\n", 19, true},
};

class PictureScreens : public TitleScreens, public ::testing::WithParamInterface<PictureCase> {};

TEST_P(PictureScreens, ShowTheirTimeOrUntilInput) {
  const PictureCase& c = GetParam();
  Start(c.script);
  c.screen();
  EXPECT_EQ(KitFrameCount(), kFadeFrames + c.shown + kFadeFrames);
  EXPECT_EQ(VeilFrames(), 2 * kFadeFrames);
  ASSERT_NE(SystemGraph.background, -1);
  EXPECT_EQ(static_cast<int>(CallsOf("ImageDraw", SystemGraph.background).size()), KitFrameCount());
  EXPECT_EQ(SoundsPlayed(SSE_DECIDE), c.cut ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Title, PictureScreens, ::testing::ValuesIn(kPictureCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TitleScreens, ClosedWindowEndsTheLogoWithoutItsFade) {
  Start("50 close\n");
  LogoScreen();
  EXPECT_EQ(KitFrameCount(), 50);
  EXPECT_EQ(SoundsPlayed(SSE_DECIDE), 0);
}

TEST_F(TitleScreens, PromptPulsesUntilInput) {
  Start("210 key down 44\n");
  PressKeyScreen();
  EXPECT_EQ(KitFrameCount(), 211);
  std::vector<DrawCall> prompt = CallsOf("ImageDrawRotated", SystemGraph.title[0]);
  ASSERT_EQ(prompt.size(), 211u);
  for (size_t i = 0; i < prompt.size(); i++) {
    int n = static_cast<int>(i) + 1;
    ASSERT_EQ(prompt[i].blendMode, BLEND_ALPHA) << n;
    ASSERT_EQ(prompt[i].blendParam, std::abs(n % 200 - 100) * 2 + 55) << n;
    ASSERT_EQ(prompt[i].args, (std::vector<double>{300, 450, 1, 0, 1, 0})) << n;
  }
  EXPECT_EQ(prompt[0].blendParam, 253);
  EXPECT_EQ(prompt[99].blendParam, 55);
  EXPECT_EQ(prompt[199].blendParam, 255);
  // The prompt's blending does not leak into what is drawn next.
  EXPECT_EQ(Calls("ImageDraw").back().blendMode, BLEND_NONE);
  EXPECT_EQ(SoundsPlayed(SSE_DECIDE), 1);
}

struct MenuCase {
  const char* name;
  std::string script;
  int id;  // the result
  bool chosen;
};

void PrintTo(const MenuCase& c, std::ostream* os) { *os << c.name; }

// From nothing chosen, the first direction press takes the first button and
// moves on from it, so Left stays on the first button and Right reaches the second.
const MenuCase kMenuCases[] = {
    {"LeftStartsTheGame", Keys(10, {KEY_LEFT, KEY_RETURN}), TITLE_BTN_START, true},
    {"RightLoads", Keys(10, {KEY_RIGHT, KEY_RETURN}), TITLE_BTN_LOAD, true},
    {"Training", Keys(10, {KEY_RIGHT, KEY_RIGHT, KEY_RETURN}), TITLE_BTN_TRAINING, true},
    {"Settings", Keys(10, {KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_RETURN}), TITLE_BTN_CONFIG, true},
    {"End", Keys(10, {KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_RETURN}), TITLE_BTN_END,
     true},
    {"PastTheLastButton", Keys(10, {KEY_D, KEY_D, KEY_D, KEY_D, KEY_D, KEY_D, KEY_RETURN}),
     TITLE_BTN_END, true},
    {"BackAgain", Keys(10, {KEY_RIGHT, KEY_RIGHT, KEY_LEFT, KEY_RETURN}), TITLE_BTN_LOAD, true},
    {"DecideWithNothingChosenWaits", Keys(10, {KEY_RETURN, KEY_LEFT, KEY_RETURN}), TITLE_BTN_START,
     true},
    {"MouseClick", "10 mouse 370 415 0\n14 mouse 370 415 1\n16 mouse 370 415 0\n", TITLE_BTN_CONFIG,
     true},
    {"ClosedWindow", Keys(10, {KEY_RIGHT}) + "30 close\n", TITLE_BTN_START, false},
};

class TitleMenuCases : public TitleScreens, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(TitleMenuCases, ChoosesAButton) {
  const MenuCase& c = GetParam();
  Start(c.script);
  EXPECT_EQ(TitleMenu(), c.id);
  EXPECT_EQ(SoundsPlayed(SSE_DECIDE), c.chosen ? 1 : 0);
  if (!c.chosen) return;
  // The last frame shows the chosen button in its on look over the
  // highlight, centred on it.
  const int x = 100 + 80 * c.id, y = 400;
  std::vector<DrawCall> glow = Calls("ImageDrawRotated");
  ASSERT_FALSE(glow.empty());
  EXPECT_EQ(glow.back().args,
            (std::vector<double>{x + kButtonW / 2.0, y + kButtonH / 2.0, 1, 0, 1, 0}));
  EXPECT_EQ(ImageGetSize(glow.back().handle, nullptr, nullptr), -1)
      << "the highlight is deleted with the menu";
  std::vector<DrawCall> images = Calls("ImageDraw");
  std::vector<double> lastRow;
  for (size_t i = images.size() - 5; i < images.size(); i++) lastRow.push_back(images[i].args[0]);
  EXPECT_EQ(lastRow, (std::vector<double>{100, 180, 260, 340, 420}));
}

INSTANTIATE_TEST_SUITE_P(Title, TitleMenuCases, ::testing::ValuesIn(kMenuCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TitleScreens, MenuShowsTheChosenButtonsDetail) {
  Start(Keys(10, {KEY_LEFT, KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_RETURN}));
  GameConfig.hintOn = 1;
  TitleMenu();
  std::string text;
  for (const DrawCall& c : Calls("TextDrawFont")) text += c.text;
  EXPECT_NE(text.find("ゲームを終了します"), std::string::npos);
  EXPECT_NE(text.find("最初からゲームを開始します"), std::string::npos);
}

// Settings opens from the menu and comes back to it; end then leaves the title.
TEST_F(TitleScreens, SettingsReturnToTheMenu) {
  const int pressKey = kFadeFrames + 8;
  const int menu = pressKey + 1;
  std::string script =
      Keys(pressKey, {KEY_SPACE}) + Keys(menu + 10, {KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_RETURN});
  const int again = KeysEnd(menu + 10, 4) + 10;
  script += Keys(again, {KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_RETURN});
  Start(script);
  EXPECT_EQ(TitleScreen(), TITLE_END);
  EXPECT_EQ(FakeTrace, (std::vector<std::string>{"config"}));
  EXPECT_EQ(VeilFrames(), 2 * kFadeFrames);  // in at the start, out at the end
}

TEST_F(TitleScreens, ClosedWindowBeforeAChoiceIsNewGame) {
  Start("45 close\n");
  EXPECT_EQ(TitleScreen(), TITLE_NEW_GAME);
  EXPECT_EQ(KitFrameCount(), 45);
  EXPECT_TRUE(FakeTrace.empty());
}

}  // namespace
