// The page editors the scenario editor's buttons open. Each is modal, works
// on the page being edited (ScenarioEditor.page, the player's current page)
// in place, and returns when the author leaves it or the window closes; the
// scenario editor lays the page out again afterwards where its button says
// so.
#pragma once

// The main text, letter by letter (the "本文入力" button).
void MainTextEdit();
// Face slot 0..9: image, move, place, facing and face effect (keypad digit).
int FaceEdit(int slot);
// The answers of the page's choice, their target pages and the result slot.
int ChoiceEdit();
// The page's scene camera and unit action, picked on the test battle view.
int ActionEdit();
