// The status panels of the battle interface as the intermission's
// confirmations show them: one call per panel, at a frame's top-left corner.
#pragma once

// The unit type's panel (the promotion's before and after).
void IntermissionTypePanel(int unitType, int x, int y);
// The unit type as the forts produce it (the development's).
void IntermissionProductionPanel(int unitType, int x, int y);
// The infantry type's panel (the training's).
void IntermissionInfantryPanel(int infantryType, int x, int y);
// Gives back the pictures the panels loaded for themselves (none in a battle).
void IntermissionPanelsFree();
