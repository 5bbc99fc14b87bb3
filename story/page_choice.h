// The answers of a page that ends in a choice, offered as buttons over the
// page as it goes on being drawn.
#pragma once

#include "story/scenario_page.h"

// Waits until an answer is taken (there is no declining; a closed window
// takes answer 0), stores its index in the GameState choice slot the page
// names (none for -1 or a slot outside 0..10) and skips the script to the
// answer's page. An answer whose page cannot be reached ends the scene
// instead, so the choice is never offered again. The chosen index.
int ChoiceSelect(PageChoice& choice);

// Where answer i of the choice stands on the screen: the answers stacked
// from y 200 - S / 2 (S the sum of the answer heights + 20 each), 20
// pixels apart, each centred on x 400 and 20 larger than its text.
void ChoiceButtonRect(const PageChoice& choice, int i, int* x, int* y, int* w, int* h);
