// Drawing of a scenario page: the background (an image, nothing, or the
// running battle), the faces farthest first, the message window with the
// name plate and the text, the page cursor and the screen effects; and the
// questions the player asks of a page.
#pragma once

#include "story/scenario_page.h"

// Window pieces of ScenarioReader.windowImage: eight 20 x 20 pieces each, in
// the order top-left corner, top edge, top-right corner, left edge, right
// edge, bottom-left corner, bottom edge, bottom-right corner.
enum : int {
  WINDOW_PIECES_BALLOON = 2,  // also the name plate
  WINDOW_PIECES_ANGER = 10,
  WINDOW_PIECES_THOUGHT = 18,
  WINDOW_PIECES_SPEECH_TAIL = 26,
  WINDOW_PIECES_THOUGHT_TAIL = 34,
};

// Background and effects 7 to 9, the faces, then (on pages after the
// set-up page, with the window shown, before the closing page) the window,
// the name plate, the text and the page cursor. A page whose window is not
// drawn has its text marked fully shown.
void PageDraw(ScenarioPage& page);
// The background with the shake effects (7, 8) and the half-black (9). A
// battle-view page steps the scene camera and the world once and draws it.
void PageBackDraw(ScenarioPage& page);
// Every face that has an image, largest depth first (equal depths in slot
// order), each animated once and drawn.
void PageFacesDraw(ScenarioPage& page);
// Puts the main text where the page's window type wants it: the band at
// x 40 near the foot, a balloon centred over its speaker (or the screen)
// and kept on the screen.
void MessageWindowPlace(ScenarioPage& page);
void MessageWindowDraw(const ScenarioPage& page);
void NamePlateDraw(ScenarioPage& page);
// 1 when the main text is fully shown and every face with an image is idle.
int PageIsFinished(const ScenarioPage& page);
// The whole text at once, every face finished, the page action finished.
void PageComplete(ScenarioPage& page);
// The closing effect of a script's last page: fade out to black (effect 2)
// or white (effect 4), else nothing.
void PageEndEffect(ScenarioPage& page);
