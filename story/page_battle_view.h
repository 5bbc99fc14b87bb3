// What a scenario page asks of the battle: a page whose background type is
// 1 shows the running battle through the scene camera and acts on its
// units (walking, shooting, explosions, smoke, vanishing). Every call of the
// story into the battle world goes through here.
#pragma once

#include "story/scenario_page.h"

enum : int { CAMERA_ACTION_START = 0, CAMERA_ACTION_FRAME = 1, CAMERA_ACTION_FINISH = 2 };

// The scene camera and the page action, in one of the three modes: 0 when
// the player's page does not show the battle (nothing moves); otherwise the
// camera steps and the world is updated once, then 1 when the page has no
// action (or the editor runs and the action is not being finished), 2 when
// the action ran.
int CameraActionRun(PageCameraAction& block, int mode);
// Moves the active battle camera toward the view the page's camera type
// asks for (the player's camera, a fixed cell, a followed id).
void SceneCameraUpdate(PageCameraAction& block);

// The ten page actions by kind (1 to 10), each in one of the three modes,
// on the units (and for 6 to 10 also the forts and objects) whose id begins
// with the block's id 0: walk to a cell; walk a distance in a direction;
// shoot at the thing of id 1; shoot in a direction; sweep a direction;
// small explosions; a big explosion that removes them; a big explosion
// (burning); black smoke; vanish.
void ActionWalkPos(PageCameraAction& block, int mode);
void ActionWalkDir(PageCameraAction& block, int mode);
void ActionAttackId(PageCameraAction& block, int mode);
void ActionAttackDir(PageCameraAction& block, int mode);
void ActionStrafe(PageCameraAction& block, int mode);
void ActionSmallBlast(PageCameraAction& block, int mode);
void ActionBigBlast(PageCameraAction& block, int mode);
void ActionBurn(PageCameraAction& block, int mode);
void ActionSmoke(PageCameraAction& block, int mode);
void ActionVanish(PageCameraAction& block, int mode);

// The battle's game speed (a scene plays at speed 1).
void PageBattleSetGameSpeed(int speed);
// Every unit row (all 101, live or not): action, action timer and the ten
// scene action values to 0, as every page starts.
void PageBattleUnitsClear();
// A sideways shake of the battle camera (the shake effects of a page).
void PageBattleShakeSide(int amount);
// Battle mode 15 (a modal screen over the running battle).
void PageBattleSetModal();
// The battle world drawn as the page's background.
void PageBattleDraw();

// Told of every call above, when set: the call's name and its first value
// (the mode of CameraActionRun). For tests; none in the game.
extern void (*PageBattleViewObserver)(const char* call, int value);
