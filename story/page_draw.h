// Drawing of a scenario page: the background (an image, nothing, or the
// running battle), the faces farthest first, the message window with the
// name plate and the text, the page cursor and the screen effects.
#pragma once

#include "story/scenario_page.h"

// Draws the page.
void PageDraw(ScenarioPage& page);
// Puts the main text where the page's window type wants it.
void MessageWindowPlace(ScenarioPage& page);
