// The face editor of the scenario editor: one face slot of the current page
// (its picture, move type, place by number, by mouse, on the screen's foot
// or off either side, facing and face effect), changed in the page record
// itself; the script writer stores the differences.
#pragma once

#include "story/scenario_page.h"
#include "tools/scenario_editor/page_editors.h"
#include "tools/scenario_editor/sub_editor_frame.h"

// Buttons of the face editor (2 is not used).
enum : int {
  FACE_BTN_PICTURE = 0,
  FACE_BTN_DELETE = 1,
  FACE_BTN_MOVE_TYPE = 3,
  FACE_BTN_X = 4,
  FACE_BTN_Y = 5,
  FACE_BTN_PLACE = 6,
  FACE_BTN_PLACE_SIDE = 7,
  FACE_BTN_FOOT = 8,
  FACE_BTN_OFF_LEFT = 9,
  FACE_BTN_OFF_RIGHT = 10,
  FACE_BTN_MIRROR = 11,
  FACE_BTN_EFFECT_FIRST = 12,  // 12..18: effect kinds 1..7
  FACE_BTN_EFFECT_MIRROR = 19,
  FACE_BTN_EFFECT_END = 20,
  FACE_BTN_QUIT = 21,
  FACE_BTN_COUNT = 22,
};

// What button b does to slot n, with the button's rectangle for the entry
// boxes; true when the editor is to be left. A slot without a picture file
// refuses buttons 3 to 20 with "フェイス画像がロードされていません"; a slot
// whose file is named but did not load can be edited.
bool FaceEditPress(int slot, int b, const SubEditorRect& rect);
// Modal placement with the mouse (x only: the height stays): a left click
// keeps the place, a right click puts the face back on its target.
void FacePlaceMouse(PageFace& face, int xOnly);
// Modal placement of the face's effect mark relative to the face.
void FaceEffectPlaceMouse(PageFace& face);
