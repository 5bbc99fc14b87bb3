// The page drawing on pages built in the test, with the draw recorder:
// where the window goes for each type, the band and the balloons with their
// pieces and tails toward the speaker, the faces' order and animations frame
// by frame, the screen effects and the battle view, when a page counts as
// finished; and the choice: its buttons, its answer and its page.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/kit.h"
#include "platform/sound.h"
#include "shell/bgm_sound.h"
#include "shell/game_state.h"
#include "shell/math_util.h"
#include "shell/ui/cursor_graph.h"
#include "story/page_battle_view.h"
#include "story/page_choice.h"
#include "story/page_draw.h"
#include "story/page_face.h"
#include "story/page_reader.h"
#include "tests/story/story_test_support.h"

namespace {

// Every window piece is a 20 x 20 image and every face-effect image 32 x 32, so frame pieces land
// 20 pixels outside the text box. pageIndex 1 is a page after the set-up page, the only kind that
// draws a window.
class PageDrawTest : public StoryTest {
 protected:
  void SetUp() override {
    StoryTest::SetUp();
    for (int i = 0; i < SCENARIO_WINDOW_IMAGE_COUNT; i++)
      ScenarioReader.windowImage[i] = MakeImage(20, 20);
    for (int i = 0; i < SCENARIO_FACE_EFFECT_IMAGE_COUNT; i++)
      ScenarioReader.faceEffectImage[i] = MakeImage(32, 32);
    ScenarioPlayState.pageIndex = 1;
  }
  // A face of the page with an image of w x h at (x, y), at rest at its depth.
  static PageFace& Face(int slot, float x, float y, int w = 100, int h = 160, float depth = 0) {
    // Current and target values are equal, so the face starts at rest. Scale and brightness follow
    // the depth: depth 2 gives scale 0.92 and brightness 215.
    PageFace& f = ScenarioCurrentPage.face[slot];
    f.image = MakeImage(w, h);
    f.halfW = w / 2.0f;
    f.halfH = h / 2.0f;
    f.x = f.targetX = x;
    f.y = f.targetY = y;
    f.depth = f.targetDepth = depth;
    f.scale = 1 - depth * 0.04f;
    f.brightness = static_cast<unsigned char>(255 - static_cast<int>(depth * 20));
    f.stepDir = 0;
    return f;
  }
  // The main text laid out and placed for the window type.
  static void Text(int windowType, const char* text) {
    // MessageWindowPlace runs after the layout, so the laid-out text's width and height decide
    // where the window goes.
    ScenarioPage& p = ScenarioCurrentPage;
    p.windowType = windowType;
    std::snprintf(p.mainText, sizeof p.mainText, "%s", text);
    StringInit(p.mainLayout);
    StringSet(p.mainLayout, p.mainText);
    MessageWindowPlace(p);
  }
  static int Piece(int n) { return ScenarioReader.windowImage[n]; }
  // Where each window piece was drawn: "piece@x,y" (ImageDraw and ImageDrawPart).
  static std::vector<std::string> PiecesDrawn() {
    std::vector<std::string> out;
    // Each recorded draw whose handle is a window piece becomes "n@x,y", with "/wxh" taken from
    // args 4 and 5 for part draws. For example, "3@350,491/20x20" is a 20 x 20 part of piece 3 at
    // (350, 491).
    for (const DrawCall& c : DrawRecordCalls()) {
      if (c.name != "ImageDraw" && c.name != "ImageDrawPart") continue;
      for (int n = 0; n < SCENARIO_WINDOW_IMAGE_COUNT; n++) {
        if (c.handle != Piece(n)) continue;
        std::string s = std::to_string(n) + "@" + std::to_string(static_cast<int>(c.args[0])) +
                        "," + std::to_string(static_cast<int>(c.args[1]));
        if (c.name == "ImageDrawPart")
          s += "/" + std::to_string(static_cast<int>(c.args[4])) + "x" +
               std::to_string(static_cast<int>(c.args[5]));
        out.push_back(s);
      }
    }
    return out;
  }
  static bool Has(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
  }
};

TEST_F(PageDrawTest, TheWindowIsPlacedByItsType) {
  struct Case {
    const char* what;
    int type, speaker;
    float speakerX;
    int w, h;
    int x, y;
  };
  // A band sits at y 520 while the text is at most 60 high, and at 580 - h above that (h 100 gives
  // 480). Balloons centre on the speaker's target x, or 400 with no speaker, and on y 520: h 18
  // gives 511 and h 40 gives 500. Their x is held between 40 and 760 - w.
  const Case cases[] = {
      {"band", WINDOW_BAND, -1, 0, 300, 18, 40, 520},
      {"band of 60", WINDOW_BAND, 2, 700, 300, 60, 40, 520},
      {"band of 100 starts at 480", WINDOW_BAND, -1, 0, 300, 100, 40, 480},
      {"no window", WINDOW_NONE, -1, 0, 300, 18, 40, 520},
      {"balloon without a speaker is centred at 400", WINDOW_BALLOON, -1, 0, 200, 18, 300, 511},
      {"balloon over its speaker", WINDOW_ANGER, 1, 420, 101, 40, 370, 500},
      {"kept at 40", WINDOW_BALLOON, 0, 100, 700, 18, 40, 511},
      {"kept at 760 - w", WINDOW_THOUGHT, 0, 700, 200, 18, 560, 511},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScenarioPage& p = ScenarioCurrentPage;
    p.windowType = c.type;
    p.speaker = c.speaker;
    if (c.speaker >= 0) p.face[c.speaker].targetX = c.speakerX;
    p.mainLayout.width = c.w;
    p.mainLayout.height = c.h;
    // -7 marks a place that MessageWindowPlace has not touched.
    p.mainLayout.x = p.mainLayout.y = -7;
    MessageWindowPlace(p);
    EXPECT_EQ(p.mainLayout.x, c.x);
    EXPECT_EQ(p.mainLayout.y, c.y);
  }
  // Type 9 matches no window type, so x keeps the 560 from the last case.
  ScenarioCurrentPage.windowType = 9;
  MessageWindowPlace(ScenarioCurrentPage);
  EXPECT_EQ(ScenarioCurrentPage.mainLayout.x, 560) << "another type leaves the text where it was";
}

TEST_F(PageDrawTest, TheBandDarkensTheFootWithASoftUpperEdge) {
  Text(WINDOW_BAND, "本文");
  DrawRecordClear();
  MessageWindowDraw(ScenarioCurrentPage);
  std::vector<DrawCall> boxes = Calls("BoxDraw"), lines = Calls("LineDraw");
  // One box darkens 0..800 x 520..600 at blend 80. Forty lines above it soften the edge, from row
  // 519 at blend 80 up to row 480 at blend 2.
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(CallText(boxes[0]), "BoxDraw(0, 520, 800, 600, 1)");
  EXPECT_EQ(boxes[0].blendParam, 80);
  ASSERT_EQ(lines.size(), 40u);
  for (int k = 0; k < 40; k++) {
    EXPECT_EQ(lines[k].args[1], 519 - k) << k;
    EXPECT_EQ(lines[k].blendParam, 80 - 2 * k) << k;
  }
}

// A balloon of text 100 x 18 at (350, 511): the box is 120 x 20; the face
// above it at x 400 gets the top tail.
TEST_F(PageDrawTest, ABalloonIsFramedWithItsPiecesAndPointsAtTheSpeaker) {
  ScenarioPage& p = ScenarioCurrentPage;
  Face(0, 400, 300);
  p.speaker = 0;
  p.mainLayout.width = 100;
  p.mainLayout.height = 18;
  p.windowType = WINDOW_BALLOON;
  p.mainText[0] = 'x';
  MessageWindowPlace(p);
  ASSERT_EQ(p.mainLayout.x, 350);
  ASSERT_EQ(p.mainLayout.y, 511);
  DrawRecordClear();
  MessageWindowDraw(p);
  const std::vector<DrawCall> boxes = Calls("BoxDraw");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(CallText(boxes[0]), "BoxDraw(350, 511, 470, 531, 1)");
  EXPECT_EQ(boxes[0].color, ColorToScreen(17, 17, 17));
  EXPECT_EQ(boxes[0].blendParam, 160);
  // Corners sit at x 330 and 470 and edge pieces every 20 pixels along each side. The tail at y
  // 471 stands one piece above the top edge's row.
  const std::vector<std::string> drawn = PiecesDrawn();
  // The top edge up to 10 before the face (390), the tail, then on to 470.
  for (const char* s :
       {"3@350,491/20x20", "3@370,491/20x20", "27@390,471", "3@410,491/20x20", "3@450,491/20x20",
        "2@330,491", "4@470,491", "7@330,531", "9@470,531", "8@350,531/20x20", "8@450,531/20x20",
        "5@330,511/20x20", "6@470,511/20x20"}) {
    EXPECT_TRUE(Has(drawn, s)) << s;
  }
  // There is exactly one top tail, even though the top edge is drawn in several pieces.
  EXPECT_EQ(std::count_if(drawn.begin(), drawn.end(),
                          [](const std::string& s) { return s.rfind("27@", 0) == 0; }),
            1);

  // The same balloon as a thought: the edge whole, the bubbles over the piece
  // that holds the face's x.
  p.windowType = WINDOW_THOUGHT;
  DrawRecordClear();
  MessageWindowDraw(p);
  const std::vector<std::string> thought = PiecesDrawn();
  // In the thought set, 19 is the top edge, drawn unbroken at x 390, and 35 is the bubbles above
  // it.
  EXPECT_TRUE(Has(thought, "19@390,491/20x20"));
  EXPECT_TRUE(Has(thought, "35@390,471"));

  // A speaker beyond the top-left corner: the corner's tail in place of the corner.
  p.windowType = WINDOW_ANGER;
  p.face[0].x = 100;
  DrawRecordClear();
  MessageWindowDraw(p);
  const std::vector<std::string> corner = PiecesDrawn();
  // In the anger set, 10 and 11 are the top-left corner and the top edge. With the face at x 100,
  // left of the box's 350, tail 26 is drawn at (310, 471) and corner 10 is not drawn.
  EXPECT_TRUE(Has(corner, "26@310,471"));
  EXPECT_FALSE(Has(corner, "10@330,491"));
  EXPECT_TRUE(Has(corner, "11@350,491/20x20"));

  // Below and to the right: the tails on those edges.
  p.windowType = WINDOW_BALLOON;
  p.face[0].x = 400;
  p.face[0].y = 560;
  DrawRecordClear();
  MessageWindowDraw(p);
  // A face at y 560, below the box's foot at 531, gets the bottom tail 32 under x 390. A face at x
  // 600, right of 470, gets tail 30 at (490, 510).
  EXPECT_TRUE(Has(PiecesDrawn(), "32@390,551"));
  p.face[0].x = 600;
  p.face[0].y = 520;
  DrawRecordClear();
  MessageWindowDraw(p);
  EXPECT_TRUE(Has(PiecesDrawn(), "30@490,510"));

  // No speaker: no tail at all.
  p.speaker = -1;
  DrawRecordClear();
  MessageWindowDraw(p);
  // Pieces 26 and above are the tails, so every piece drawn here must be below 26.
  for (const std::string& s : PiecesDrawn()) EXPECT_LT(std::stoi(s), 26) << s;
}

TEST_F(PageDrawTest, TheNamePlateStandsFortyAboveTheText) {
  ScenarioPage& p = ScenarioCurrentPage;
  Text(WINDOW_BAND, "本文");
  std::snprintf(p.name, sizeof p.name, "カイ");
  StringSet(p.nameLayout, p.name);
  DrawRecordClear();
  NamePlateDraw(p);
  const std::vector<DrawCall> boxes = Calls("BoxDraw");
  // The band text sits at (40, 520). The plate goes 40 above it at (40, 480), sized to the name's
  // layout, at blend 80, with its top-left corner piece 2 at (20, 460).
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(CallText(boxes[0]), "BoxDraw(40, 480, " + std::to_string(40 + p.nameLayout.width) +
                                    ", " + std::to_string(480 + p.nameLayout.height) + ", 1)");
  EXPECT_EQ(boxes[0].blendParam, 80);
  EXPECT_EQ(p.nameLayout.x, 40);
  EXPECT_EQ(p.nameLayout.y, 480);
  EXPECT_TRUE(Has(PiecesDrawn(), "2@20,460"));
  // With namePlate off, not even the box is drawn.
  p.namePlate = false;
  DrawRecordClear();
  NamePlateDraw(p);
  EXPECT_TRUE(DrawRecordCalls().empty());
}

TEST_F(PageDrawTest, TheWindowIsDrawnOnlyOnShownPagesWithText) {
  ScenarioPage& p = ScenarioCurrentPage;
  Text(WINDOW_BAND, "あいう");
  StringHideAll(p.mainLayout);
  struct Case {
    const char* what;
    int pageIndex;
    bool shown, ended;
    bool window;
  };
  const Case cases[] = {
      {"a page after the set-up page", 1, true, false, true},
      {"the set-up page", 0, true, false, false},
      {"hidden", 1, false, false, false},
      {"the closing page", 2, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Hidden again for each case, because a drawn window reveals letters.
    StringHideAll(p.mainLayout);
    ScenarioPlayState.pageIndex = c.pageIndex;
    ScenarioPlayState.windowShown = c.shown;
    ScenarioReader.ended = c.ended;
    DrawRecordClear();
    PageDraw(p);
    // No window is drawn on the set-up page, with the window hidden, or once the scene has ended.
    // allShown is then set to 1, so the page does not wait for text nobody sees.
    EXPECT_EQ(!Calls("BoxDraw").empty(), c.window);
    EXPECT_EQ(p.mainLayout.allShown, c.window ? 0 : 1)
        << "a page without its window counts as shown";
  }
  // ended is shared reader state, and the later tests need it false.
  ScenarioReader.ended = false;
}

TEST_F(PageDrawTest, ThePageCursorWaitsForTheWholeTextUnlessInAutoMode) {
  ScenarioPage& p = ScenarioCurrentPage;
  // Sets 1 and 2 each get one 16 x 16 cell; set 1 is drawn in normal play and set 2 in auto mode.
  for (int set : {1, 2}) {
    CursorGraphRecord& g = CursorGraph[set];
    g.cellCount = 1;
    g.cell[0] = MakeImage(16, 16);
    g.lastPattern = 0;
  }
  GameConfig.messageSpeed = 10;  // a letter revealed every frame
  Text(WINDOW_BAND, "あ");
  StringHideAll(p.mainLayout);
  auto cursorAt = [&](int set) {
    for (const DrawCall& c : Calls("ImageDraw")) {
      if (c.handle == CursorGraph[set].cell[0])
        return std::to_string(static_cast<int>(c.args[0])) + "," +
               std::to_string(static_cast<int>(c.args[1]));
    }
    return std::string();
  };
  DrawRecordClear();
  PageDraw(p);  // reveals the letter
  // The first draw reveals the only letter, but the cursor waits for a draw that finds the text
  // whole. On a band that cursor goes at (760, 560).
  EXPECT_EQ(cursorAt(1), "");
  DrawRecordClear();
  PageDraw(p);  // draws it whole
  EXPECT_EQ(cursorAt(1), "760,560");
  // In auto mode, cursor set 2 is drawn on the first draw after hiding, without waiting for the
  // text.
  ScenarioPlayState.autoMode = true;
  StringHideAll(p.mainLayout);
  DrawRecordClear();
  PageDraw(p);
  EXPECT_EQ(cursorAt(2), "760,560");
  // A balloon: at the text's end, 20 above its foot.
  Text(WINDOW_BALLOON, "あ");
  DrawRecordClear();
  PageDraw(p);
  EXPECT_EQ(cursorAt(2), std::to_string(p.mainLayout.x + p.mainLayout.width) + "," +
                             std::to_string(p.mainLayout.y + p.mainLayout.height - 20));
}

TEST_F(PageDrawTest, ShakesRunTheRingAndHalfBlackDarkensTheBackground) {
  ScenarioPage& p = ScenarioCurrentPage;
  p.backType = BACK_IMAGE;
  p.backImage = MakeImage(800, 600);
  p.effect = EFFECT_SHAKE_ON;
  p.effectCounter = PAGE_SHAKE_FRAMES;
  std::vector<std::pair<int, int>> offsets;
  // 62 frames cover one full period of 61 and one frame more.
  for (int frame = 0; frame < 62; frame++) {
    DrawRecordClear();
    PageBackDraw(p);
    const std::vector<DrawCall> draws = CallsOf("ImageDraw", p.backImage);
    ASSERT_EQ(draws.size(), 1u);
    offsets.emplace_back(static_cast<int>(draws[0].args[0]), static_cast<int>(draws[0].args[1]));
  }
  int ox = 0, oy = 0;
  RingOffset(60, &ox, &oy);
  // The first frame uses ring position 60 and the 61st rests at (0, 0). The ring then starts over,
  // so EFFECT_SHAKE_ON never stops on its own.
  EXPECT_EQ(offsets[0], std::make_pair(ox, oy));
  EXPECT_EQ(offsets[60], std::make_pair(0, 0));
  EXPECT_EQ(offsets[61], offsets[0]) << "effect 8 starts again every 61 frames";

  p.effect = EFFECT_SHAKE_ONCE;
  p.effectCounter = 3;
  // SHAKE_ONCE counts down to 0 in three draws and stays at 0 through the extra two.
  for (int i = 0; i < 5; i++) PageBackDraw(p);
  EXPECT_EQ(p.effectCounter, 0);

  p.effect = EFFECT_HALF_BLACK;
  DrawRecordClear();
  PageBackDraw(p);
  const std::vector<DrawCall> boxes = Calls("BoxDraw");
  ASSERT_EQ(boxes.size(), 1u);
  // Half black covers the whole screen at blend 160 over the background.
  EXPECT_EQ(CallText(boxes[0]), "BoxDraw(0, 0, 800, 600, 1)");
  EXPECT_EQ(boxes[0].blendParam, 160);
}

TEST_F(PageDrawTest, ABattleViewPageStepsTheSceneAndDrawsTheBattle) {
  ScenarioPage& p = ScenarioCurrentPage;
  p.backType = BACK_BATTLE;
  p.effect = EFFECT_SHAKE_ONCE;
  p.effectCounter = PAGE_SHAKE_FRAMES;
  p.camera.actionKind = 1;
  ClearBattleCalls();
  PageBackDraw(p);
  PageBackDraw(p);
  // The side shake of 60 starts once, on the first draw, from SHAKE_ONCE. Each draw then sets the
  // modal mode, runs the camera action with mode 1 and draws the battle, in that order.
  EXPECT_EQ(BattleCalls(), (std::vector<std::string>{"PageBattleShakeSide 60",
                                                     "PageBattleSetModal 15", "CameraActionRun 1",
                                                     "PageBattleDraw 0", "PageBattleSetModal 15",
                                                     "CameraActionRun 1", "PageBattleDraw 0"}));
  // A frame returns 2 in play and 1 in the editor, while a finish returns 2 even in the editor.
  EXPECT_EQ(CameraActionRun(p.camera, CAMERA_ACTION_FRAME), 2);
  ScenarioPlayState.editorMode = true;
  EXPECT_EQ(CameraActionRun(p.camera, CAMERA_ACTION_FRAME), 1);
  EXPECT_EQ(CameraActionRun(p.camera, CAMERA_ACTION_FINISH), 2);
  p.backType = BACK_IMAGE;
  EXPECT_EQ(CameraActionRun(p.camera, CAMERA_ACTION_FINISH), 0) << "no battle view: nothing moves";
}

TEST_F(PageDrawTest, FacesAreDrawnFarthestFirstInSlotOrderWhenEqual) {
  ScenarioPage& p = ScenarioCurrentPage;
  const int front = Face(3, 100, 300, 100, 160, 0).image;
  const int rest0 = Face(0, 200, 300, 100, 160, 2.00f).image;
  const int rest5 = Face(5, 300, 300, 100, 160, 2.05f).image;
  const int equal = Face(7, 400, 300, 100, 160, 2.00f).image;
  DrawRecordClear();
  PageFacesDraw(p);
  std::vector<int> order;
  for (const DrawCall& c : Calls("ImageDrawRotatedF")) order.push_back(c.handle);
  // Drawn farthest first: slot 5 at depth 2.05, then slots 0 and 7 at 2.00 in slot order, then
  // slot 3 at depth 0.
  EXPECT_EQ(order, (std::vector<int>{rest5, rest0, equal, front}));
}

// Frames of FaceMoveUpdate / FaceEffectUpdate until the face is idle.
int FramesUntilIdle(PageFace& f, int limit = 200) {
  // The limit bounds the loop for a face that never rests, so a broken update fails the count
  // instead of hanging.
  int frames = 0;
  while (!FaceIsIdle(f) && frames < limit) {
    FaceMoveUpdate(f);
    FaceEffectUpdate(f);
    frames++;
  }
  return frames;
}

TEST_F(PageDrawTest, AFaceTurnsInTwentyFramesFlippingAtPointSix) {
  PageFace& f = Face(0, 400, 300);
  f.mirrored = true;
  f.turnScale = 1;
  f.turning = true;
  // After 10 of the 20 frames the scale is at -0.6, already past zero, yet the picture is still
  // shown unmirrored.
  for (int i = 0; i < 10; i++) FaceMoveUpdate(f);
  EXPECT_FLOAT_EQ(f.turnScale, -0.6f);
  EXPECT_FALSE(f.shownMirrored);
  // The other 10 frames finish the turn: mirrored, scale exactly -1, full brightness.
  EXPECT_EQ(FramesUntilIdle(f), 10);
  EXPECT_TRUE(f.shownMirrored);
  EXPECT_EQ(f.turnScale, -1);
  EXPECT_EQ(f.brightness, 255);
  // And back, with the signs swapped.
  f.mirrored = false;
  f.turnScale = -1;
  f.turning = true;
  // Starting from -1, the way back also takes the whole 20 frames.
  EXPECT_EQ(FramesUntilIdle(f), 20);
  EXPECT_EQ(f.turnScale, 1);
  EXPECT_FALSE(f.shownMirrored);
}

TEST_F(PageDrawTest, TheMarksStartingPhasesKeepTheFaceBusy) {
  struct Case {
    unsigned char kind;
    int frames;
  };
  // Frames until idle from the start of each mark's starting phase: 21 for exclamation and anger,
  // 40 for question, sweat and fall, and 1 for irritation.
  for (const Case& c :
       {Case{FACE_EFFECT_EXCLAIM, 21}, Case{FACE_EFFECT_QUESTION, 40}, Case{FACE_EFFECT_ANGER, 21},
        Case{FACE_EFFECT_SWEAT, 40}, Case{FACE_EFFECT_IRRITATION, 1}, Case{FACE_EFFECT_FALL, 40}}) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    PageFace& f = Face(1, 400, 300);
    f.effectKind = c.kind;
    f.effectStarting = true;
    f.effectTimer = 0;
    EXPECT_EQ(FramesUntilIdle(f), c.frames);
    EXPECT_EQ(f.effectKind, c.kind) << "the mark stays for its running phase";
  }
  // The exclamation plays the scene's base sound on its first frame.
  ScenarioReader.baseSound = -1;
  WriteSound("scenario/wav/base.wav", 22050);
  ScenarioReader.baseSound = SoundLoad("scenario\\wav\\base.wav", 3, -1);
  ASSERT_NE(ScenarioReader.baseSound, -1);
  PageFace& f = Face(1, 400, 300);
  f.effectKind = FACE_EFFECT_EXCLAIM;
  f.effectStarting = true;
  f.effectTimer = 0;
  EXPECT_EQ(SoundIsPlaying(ScenarioReader.baseSound), 0);
  // The first update of an exclamation plays the base sound and sets the mark's scale to 0.4.
  FaceEffectUpdate(f);
  EXPECT_EQ(SoundIsPlaying(ScenarioReader.baseSound), 1);
  EXPECT_FLOAT_EQ(f.effectScale, 0.4f);
}

TEST_F(PageDrawTest, AWarpInPlaceOnlyFadesIn) {
  PageFace& f = Face(0, 400, 300);
  f.moveType = FACE_MOVE_WARP;
  f.moving = true;
  f.alpha = 100;
  EXPECT_EQ(FramesUntilIdle(f), 20);  // 155 in steps of 8
  EXPECT_EQ(f.alpha, 255);
  EXPECT_EQ(f.x, 400);
  // Elsewhere: out to 0 (32 frames, the jump on the last), then in again (32).
  f.targetX = 500;
  f.moving = true;
  EXPECT_EQ(FramesUntilIdle(f), 64);
  EXPECT_EQ(f.x, 500);
}

TEST_F(PageDrawTest, MovesReachTheirTargets) {
  PageFace& f = Face(0, 100, 300);
  f.targetX = 160;
  f.moveType = FACE_MOVE_SLOW;
  f.moving = true;
  // The slow move covers the 60 pixels from 100 to 160 in 20 frames.
  EXPECT_EQ(FramesUntilIdle(f), 20);
  f.targetX = 400;
  f.moveType = FACE_MOVE_FAST;
  f.moving = true;
  FaceMoveUpdate(f);
  // A fast move takes a fifth of the remaining distance each frame, so one update gives 160 + 240
  // * 0.2 = 208. It still lands exactly on 400 in the end.
  EXPECT_FLOAT_EQ(f.x, 160 + 240 * 0.2f);
  EXPECT_LT(FramesUntilIdle(f), 60);
  EXPECT_EQ(f.x, 400);
  f.targetX = 10;
  f.moveType = FACE_MOVE_INSTANT;
  f.moving = true;
  // An instant move reaches its target in a single update.
  EXPECT_EQ(FramesUntilIdle(f), 1);
}

TEST_F(PageDrawTest, ASpeakerSideStepsTwentyFramesAndPassesAtTheWidestPoint) {
  PageFace& f = Face(0, 400, 300, 100, 160, 2.0f);
  f.targetDepth = 0;
  f.depthChanging = true;
  f.stepDir = 1;
  f.stepCounter = 10;
  std::vector<int> offsets;
  for (int i = 0; i < 20; i++) {
    FaceMoveUpdate(f);
    offsets.push_back(f.stepOffset);
    if (i == 8) {
      EXPECT_EQ(f.depth, 2.0f);
    }
    if (i == 9) {
      EXPECT_EQ(f.depth, 0.0f) << "the depth changes at the widest point";
    }
  }
  // The offset climbs by 3 a frame to 30 at the tenth frame, then falls by 3 to 0. Once the step
  // ends, brightness 255 and scale 1 match the new depth 0.
  EXPECT_EQ(offsets[0], 3);
  EXPECT_EQ(offsets[9], 30);
  EXPECT_EQ(offsets[10], 27);
  EXPECT_EQ(offsets[19], 0);
  EXPECT_FALSE(f.depthChanging);
  EXPECT_EQ(f.brightness, 255);
  EXPECT_FLOAT_EQ(f.scale, 1.0f);
  // The side-step is drawn at x + offset.
  f.stepOffset = 12;
  DrawRecordClear();
  FaceDraw(f);
  // Drawn at 400 + 12 = 412.
  EXPECT_EQ(Calls("ImageDrawRotatedF").at(0).args[0], 412);
}

TEST_F(PageDrawTest, AFaceOffScreenIsSettledAtOnce) {
  // The 240-wide face at x -300 spans -420 to -180, left of x 0, so its depth change settles in
  // one update: depth 2, brightness 255.
  PageFace& f = Face(0, -300, 300, 240, 360, 0);
  f.targetX = 200;
  f.moveType = FACE_MOVE_FAST;
  f.moving = true;
  f.targetDepth = 2;
  f.depthChanging = true;
  f.brightness = 100;
  FaceMoveUpdate(f);
  EXPECT_FALSE(f.depthChanging);
  EXPECT_EQ(f.depth, 2);
  EXPECT_EQ(f.brightness, 255);
  EXPECT_GT(f.x, -300) << "the move goes on in the same frame";
}

TEST_F(PageDrawTest, APageIsFinishedWhenItsTextIsShownAndItsFacesRest) {
  ScenarioPage& p = ScenarioCurrentPage;
  Text(WINDOW_BAND, "あいう");
  StringHideAll(p.mainLayout);
  PageFace& f = Face(2, 400, 300);
  f.targetX = 600;
  f.moveType = FACE_MOVE_SLOW;
  f.moving = true;
  p.face[5].moving = true;  // no image: not counted
  // The page is not finished while its text is hidden, and still not once the text shows, because
  // face 2 is moving.
  EXPECT_EQ(PageIsFinished(p), 0);
  StringShowAll(p.mainLayout);
  EXPECT_EQ(PageIsFinished(p), 0);
  ClearBattleCalls();
  // PageComplete ends the moves (face 2 lands on 600) and runs the camera action once with mode 2.
  PageComplete(p);
  EXPECT_EQ(PageIsFinished(p), 1);
  EXPECT_EQ(f.x, 600);
  EXPECT_EQ(BattleCalls(), std::vector<std::string>{"CameraActionRun 2"});
  // An empty page counts as soon as its faces rest.
  p.mainText[0] = '\0';
  StringInit(p.mainLayout);
  EXPECT_EQ(PageIsFinished(p), 1);
}

// --- choices ------------------------------------------------------------------------

class ChoiceTest : public PageDrawTest {
 protected:
  // Page 1 offers two answers to pages 2 and 4, stored in slot 3.
  void OpenChoice(const std::string& input, const char* choiceLine = "choice 1 3\n",
                  int secondTarget = 4) {
    // Restarts the driver with the given input and 400 frames, and clears the window pieces to -1
    // so none is drawn. The two PageLoads bring the page with the choice into ScenarioCurrentPage.
    // GameStateReset leaves every choice slot at -1 until an answer is stored.
    Restart(input, 400);
    UnloadSystemSounds();
    for (int i = 0; i < SCENARIO_WINDOW_IMAGE_COUNT; i++) ScenarioReader.windowImage[i] = -1;
    Open(ScriptText(std::string("next page:1\nmain どちら？\n") + choiceLine +
                    "choicedata 0 2 北へ\nchoicedata 1 " + std::to_string(secondTarget) +
                    " 南へ\nnext page:2\nmain 北\nnext page:3\nmain 三\nnext page:4\n"
                    "main 南\nnext page:5\n"));
    PageLoad(ScenarioCurrentPage);
    PageLoad(ScenarioCurrentPage);
    GameStateReset();
  }
  // The log without the system sounds' lines.
  static std::vector<std::string> Reports() {
    std::vector<std::string> out;
    for (const std::string& l : LogLines()) {
      // Lines starting with "SSEPlay" are dropped.
      if (l.rfind("SSEPlay", 0) != 0) out.push_back(l);
    }
    return out;
  }
  static std::string Click(int frame, int x, int y) {
    // Moves to (x, y) with the button up, presses two frames later and releases two frames after
    // that.
    return std::to_string(frame) + " mouse " + std::to_string(x) + " " + std::to_string(y) +
           " 0\n" + std::to_string(frame + 2) + " mouse " + std::to_string(x) + " " +
           std::to_string(y) + " 1\n" + std::to_string(frame + 4) + " mouse " + std::to_string(x) +
           " " + std::to_string(y) + " 0\n";
  }
};

TEST_F(ChoiceTest, AnswersStackFromTheMiddleAndTheChosenOneIsStoredAndFollowed) {
  GameConfig.mouseOn = 1;
  OpenChoice(Click(10, 400, 240));
  const PageChoice& c = ScenarioCurrentPage.choice;
  // Each button is 20 taller and 20 wider than its answer, and the buttons are centred on x 400.
  // The first ends at y 200 and the second starts 20 below it, so a click at y 240 hits the
  // second.
  const int h = c.layout[0].height;
  int x = 0, y = 0, w = 0, bh = 0;
  ChoiceButtonRect(c, 0, &x, &y, &w, &bh);
  EXPECT_EQ(bh, h + 20);
  EXPECT_EQ(w, PAGE_CHOICE_WIDTH + 20);
  EXPECT_EQ(x, 400 - (PAGE_CHOICE_WIDTH + 20) / 2);
  EXPECT_EQ(y, 200 - (h + 20));
  int y1 = 0;
  ChoiceButtonRect(c, 1, &x, &y1, &w, &bh);
  EXPECT_EQ(y1, y + bh + 20);

  // Answer 1 is stored in slot 3, and its target, page 4, is loaded.
  EXPECT_EQ(ChoiceSelect(ScenarioCurrentPage.choice), 1);
  EXPECT_EQ(GameState.choice[3], 1);
  EXPECT_EQ(ScenarioPlayState.pageIndex, 4);
  EXPECT_STREQ(ScenarioCurrentPage.mainText, "南") << "the pages between are skipped";
  // Each answer was framed where its button stands: a dark box and an outline.
  bool outline = false;
  for (const DrawCall& call : Calls("BoxDraw")) {
    // A white box spanning the second button's rows shows its outline was drawn.
    outline = outline || (call.color == ColorToScreen(255, 255, 255) && call.args[1] == y1 &&
                          call.args[3] == y1 + bh);
  }
  EXPECT_TRUE(outline);
  // The choice plays one decide sound and reports nothing.
  EXPECT_EQ(SoundsPlayed(SSE_DECIDE), 1);
  EXPECT_EQ(Reports(), std::vector<std::string>{});
}

TEST_F(ChoiceTest, WithoutAResultSlotNothingIsStored) {
  GameConfig.mouseOn = 1;
  // y 175 falls in the first button, which ends at 200. With slot -1 nothing is stored, and the
  // answer's page 2 is loaded.
  OpenChoice(Click(10, 400, 175), "choice 1 -1\n");
  EXPECT_EQ(ChoiceSelect(ScenarioCurrentPage.choice), 0);
  for (int slot : GameState.choice) EXPECT_EQ(slot, -1);
  EXPECT_EQ(ScenarioPlayState.pageIndex, 2);
  // A slot past the last one (an editor's record) stores nothing either.
  OpenChoice(Click(10, 400, 175));
  // GAME_CHOICE_COUNT is one past the last slot.
  ScenarioCurrentPage.choice.resultSlot = GAME_CHOICE_COUNT;
  EXPECT_EQ(ChoiceSelect(ScenarioCurrentPage.choice), 0);
  for (int slot : GameState.choice) EXPECT_EQ(slot, -1);
}

TEST_F(ChoiceTest, AnAnswerThatCannotBeFollowedEndsTheScene) {
  GameConfig.mouseOn = 1;
  OpenChoice(Click(10, 400, 240), "choice 1 3\n", 1);  // the second answer leads back to page 1
  EXPECT_EQ(ChoiceSelect(ScenarioCurrentPage.choice), 1);
  // A target before the current page is refused by PageSkip, both reports are logged, and the
  // scene ends.
  EXPECT_TRUE(ScenarioReader.ended);
  EXPECT_EQ(ScenarioCurrentPage.choice.lastIndex, 0) << "never offered again";
  EXPECT_EQ(Reports(),
            (std::vector<std::string>{"PageSkip 現在のページより前が指定された",
                                      "ChoiceSelect 選択肢の行き先のページに進めない 1"}));
}

TEST_F(ChoiceTest, ClosingTheWindowTakesTheFirstAnswer) {
  // A window close at frame 20 gives answer 0, stored in slot 3 like any other answer.
  OpenChoice("20 close\n");
  EXPECT_EQ(ChoiceSelect(ScenarioCurrentPage.choice), 0);
  EXPECT_EQ(GameState.choice[3], 0);
}

TEST_F(ChoiceTest, CancelDoesNotDecline) {
  GameConfig.mouseOn = 0;
  // With the mouse off, only the scripted keys answer. The first key is the cancel of the test's
  // name, and the choice still comes back with answer 1.
  OpenChoice(
      "5 key down 14\n7 key up 14\n"
      "20 key down 208\n22 key up 208\n"
      "26 key down 208\n28 key up 208\n"
      "32 key down 28\n34 key up 28\n");
  EXPECT_EQ(ChoiceSelect(ScenarioCurrentPage.choice), 1);
}

}  // namespace
