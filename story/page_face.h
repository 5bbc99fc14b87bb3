// The faces of a scenario page: each glides, walks, warps or jumps to its
// target, turns with a squeeze and a flip, steps back and darkens while
// another face speaks (side-stepping past one it overlaps), and may carry
// an animated mark. PageFacesDraw (page_draw.h) steps and draws every face
// that has an image once a drawn frame, farthest first.
#pragma once

#include "story/scenario_page.h"

// One frame of the depth change, else the turn, else the move.
void FaceMoveUpdate(PageFace& face);
// One frame of the face effect: its starting phase, then its running motion.
void FaceEffectUpdate(PageFace& face);
void FaceDraw(const PageFace& face);
// The effect's mark over its shadow (kinds 1 to 5).
void FaceEffectDraw(const PageFace& face);
// 0 while the face moves, turns, changes depth or its effect starts; else 1.
int FaceIsIdle(const PageFace& face);
// The face where its animations would end; a running effect goes on.
void FaceFinish(PageFace& face);
