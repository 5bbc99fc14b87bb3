// The scenario editor's 52 buttons: set up from their table, labelled from
// the page every frame, and the buttons that change one field of the page.
#pragma once

#include "tools/scenario_editor/scenario_edit_state.h"

void ScenarioEditButtonsSet(ScenarioEditState& editor);
void ScenarioEditButtonsFree(ScenarioEditState& editor);
// Updates every button; the face editors' shortcuts stay quiet while left
// Shift is held, so Shift with a keypad digit picks the speaker only.
void ScenarioEditButtonsUpdate(ScenarioEditState& editor);
// The labels the page gives the buttons.
void ScenarioEditLabelsSet(ScenarioEditState& editor);
// The act of one of the buttons that change the page (7 to 50, the page
// editors included); false for any other button.
bool ScenarioEditFieldAct(ScenarioEditState& editor, int n);
