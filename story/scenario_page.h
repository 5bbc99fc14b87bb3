// One page of a scenario scene as the player, the page drawing and the
// scenario editor hold it. A script page only lists what changes against
// the page before it, so one record is kept for the whole scene and each
// page's lines are applied to it in turn; what a page does not mention stays
// as it was, except for the one-shot items (sound effect, voice, screen
// effect, choice, page skip, morale change, page action, autoclick) that
// every page starts without.
#pragma once

#include "shell/ui/rich_string.h"

constexpr int PAGE_FACE_COUNT = 10;
constexpr int PAGE_CHOICE_COUNT = 5;  // answers 0..4
constexpr int PAGE_ACTION_ID_COUNT = 3;
constexpr int PAGE_ACTION_VALUE_COUNT = 10;
constexpr int PAGE_CHOICE_WIDTH = 380;  // answer texts are laid out and centred in this width

// Field sizes (each holds one byte less of text).
constexpr int PAGE_NAME_SIZE = 64;
constexpr int PAGE_MAIN_SIZE = 401;
constexpr int PAGE_BACK_PATH_SIZE = 65;
constexpr int PAGE_BGM_PATH_SIZE = 65;
constexpr int PAGE_SOUND_PATH_SIZE = 66;  // loop sound, sound effect and voice
constexpr int PAGE_FACE_PATH_SIZE = 64;
constexpr int PAGE_ID_SIZE = 32;

enum : int {
  WINDOW_BAND = 0,  // bottom band across the screen
  WINDOW_BALLOON = 1,
  WINDOW_ANGER = 2,    // anger balloon
  WINDOW_THOUGHT = 3,  // thought balloon
  WINDOW_NONE = 4,     // the text alone
};

enum : int { BACK_IMAGE = -1, BACK_NOTHING = 0, BACK_BATTLE = 1 };

enum : unsigned char { BGM_COMMAND_NONE = 0, BGM_COMMAND_STOP = 1, BGM_COMMAND_PLAY = 255 };

// Screen effects of a page.
enum : int {
  EFFECT_NONE = 0,
  EFFECT_BLACK_IN = 1,   // after the page is read
  EFFECT_BLACK_OUT = 2,  // when the next page is read, or at the end of the script
  EFFECT_WHITE_IN = 3,
  EFFECT_WHITE_OUT = 4,
  EFFECT_CROSS_FADE = 5,  // from the screen captured by the page before (effect 6)
  EFFECT_CAPTURE = 6,     // the page is captured when the next page is read
  EFFECT_SHAKE_ONCE = 7,
  EFFECT_SHAKE_ON = 8,
  EFFECT_HALF_BLACK = 9,
};
constexpr int PAGE_SHAKE_FRAMES = 60;

// Face move types.
enum : unsigned char {
  FACE_MOVE_FAST = 0,  // a fifth of the way a frame, at least a pixel
  FACE_MOVE_SLOW = 1,  // 3 pixels a frame
  FACE_MOVE_WARP = 2,  // fade out, jump, fade in
  FACE_MOVE_INSTANT = 3,
  FACE_MOVE_SYSTEM = 4,  // instant, and the face stays in front, unmirrored, at full brightness
};
constexpr int FACE_MOVE_TYPE_MAX = 4;

// Face effect kinds (0 none).
enum : unsigned char {
  FACE_EFFECT_NONE = 0,
  FACE_EFFECT_EXCLAIM = 1,
  FACE_EFFECT_QUESTION = 2,
  FACE_EFFECT_ANGER = 3,
  FACE_EFFECT_SWEAT = 4,
  FACE_EFFECT_IRRITATION = 5,
  FACE_EFFECT_TREMBLE = 6,
  FACE_EFFECT_FALL = 7,
};
constexpr int FACE_EFFECT_KIND_MAX = 7;

// One face slot. The fields after `angle` are animation state (page_face.h).
struct PageFace {
  char path[PAGE_FACE_PATH_SIZE];  // "" none
  int image;                       // -1 none
  float halfW, halfH;              // half the image's size
  float x, y;                      // the face's centre on the screen now
  float scale;
  float angle;  // drawn turned by it; nothing changes it
  float targetX, targetY;
  unsigned char alpha;
  unsigned char brightness;  // drawn as a grey tint
  bool moving;
  unsigned char moveType;  // FACE_MOVE_*
  bool turning;
  bool shownMirrored;  // the facing drawn when not turning
  bool mirrored;       // the facing wanted
  float turnScale;     // across scale while turning, +1 unmirrored .. -1 mirrored
  float depth;         // 0 the front; a face that does not speak rests at 2 + slot x 0.01
  float targetDepth;
  bool depthChanging;
  signed char stepDir;  // side-step: -1, 0 or +1
  int stepCounter;
  int stepOffset;  // pixels added to x when drawn
  bool effectStarting;
  unsigned char effectKind;  // FACE_EFFECT_*
  int effectTimer;
  float effectOffsetX, effectOffsetY;  // where the mark stands from the face centre
  float effectMotionX, effectMotionY;
  float effectScale;
  float effectAngle;
  bool effectMirrored;
  unsigned char effectAlpha;
  unsigned char effectBrightness;
};

struct PageChoice {
  int lastIndex;  // 0: no choice on this page; else the answers are 0..lastIndex
  char text[PAGE_CHOICE_COUNT][PAGE_MAIN_SIZE];
  RichString layout[PAGE_CHOICE_COUNT];
  int target[PAGE_CHOICE_COUNT];  // the page each answer leads to
  int resultSlot;                 // GameState.choice slot that receives the answer, -1 none
};

enum : int { CAMERA_PLAYER = 0, CAMERA_FIXED = 1, CAMERA_FOLLOW = 2 };

// The battle camera and the unit action of a battle-view page.
struct PageCameraAction {
  int cameraType;  // CAMERA_*; stays from page to page
  float yaw, pitch, roll, distance;
  char followId[PAGE_ID_SIZE];
  int cellX, cellY, cellZ;
  int actionKind;  // 0 none, 1..10; cleared on every page
  int actionParam;
  int actionState;
  char id[PAGE_ACTION_ID_COUNT][PAGE_ID_SIZE];
  int value[PAGE_ACTION_VALUE_COUNT];
};

struct ScenarioPage {
  char name[PAGE_NAME_SIZE];      // the speaker's name, "" none
  char mainText[PAGE_MAIN_SIZE];  // "" none
  RichString nameLayout;
  RichString mainLayout;  // its x, y are where the text is drawn
  int windowType;         // WINDOW_*
  bool namePlate;         // the name plate is shown
  int speaker;            // the speaking face slot, -1 none
  char backPath[PAGE_BACK_PATH_SIZE];
  int backType;  // BACK_*
  int backImage;
  char bgmPath[PAGE_BGM_PATH_SIZE];
  unsigned char bgmCommand;  // BGM_COMMAND_*; the script writer empties it after each page
  char loopPath[PAGE_SOUND_PATH_SIZE];
  int loopSound;
  char sePath[PAGE_SOUND_PATH_SIZE];
  int seSound;
  char voicePath[PAGE_SOUND_PATH_SIZE];
  int voiceSound;
  int effect;         // EFFECT_*
  int effectCounter;  // frames of the shakes
  PageFace face[PAGE_FACE_COUNT];
  PageChoice choice;
  int skipTarget;    // page to skip to after this one, -1 none
  int moraleMember;  // roster member 0..15, -1 none
  int moraleAmount;
  PageCameraAction camera;
  int autoclickFrames;  // the page advances by itself after them, 0 never
  int autoclickCounter;
};

// The player's page and the script writer's copy of the page before it.
extern ScenarioPage ScenarioCurrentPage;
extern ScenarioPage ScenarioPreviousPage;
