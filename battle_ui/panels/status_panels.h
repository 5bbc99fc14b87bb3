// The status panels: fixed-layout blocks, 360 pixels wide, that show what a
// unit, a unit type or an infantry type is (pilot and vehicle, durability
// and morale, special weapons, the five values as a bar chart, the rates
// against the target kinds as a diamond, the infantry slots). They only
// draw; they read no input and change nothing.
//
// Positions are the panel's top-left corner on the screen. Units are
// UnitData rows, types UnitStatus rows, infantry types InfantryStatus rows;
// a number outside its table draws nothing (a unit row that is free draws
// nothing either).
//
// The type forms and the infantry panel need no battle: outside one (the
// intermission's menus) call them as they are, e.g.
//
//   UnitTypePanelDisp(420, 60, GameState.unitType[member]);
//   ProductionPanelDisp(420, 60, type);
//   InfantryPanelDisp(420, 60.0f, infantryRow);
//   ...
//   StatusPanelImagesFree();  // when the menu closes
//
// They read the icons of StatusGraph and the fonts of GameConfig (both
// loaded at start-up) and the four target-kind icons, which the battle
// loads with its display images; without a battle the panels load those
// four themselves on first use, and StatusPanelImagesFree deletes them.
#pragma once

// The pieces, at float positions.
void TypeHeaderDisp(float x, float y, int type);
void UnitGaugeDisp(float x, float y, int unit);
void TypeGaugeDisp(float x, float y, int type);
void SpecialTagDisp(float x, float y, int type);
// The five-value chart, 360 x 90.
void UnitValueDisp(float x, float y, int unit);
void TypeValueDisp(float x, float y, int type);
// The diamond of the rates against precision, biped, multi-leg and
// structures, 60 x 60 around (x + 180, y + 30) with its labels.
void UnitEffectDisp(float x, float y, int unit);
void TypeEffectDisp(float x, float y, int type);
// The slot grid (rows of 20 from y) with the unit's live squads.
void InfantryListDisp(float x, float y, int unit);
// One squad's line of the grid, 360 x 20: icon, name, durability and its
// gauge; nothing for a slot without a live squad.
void InfantryRowDisp(float x, float y, int unit, int slot);

// Whole panels.
void UnitPanelDisp(int x, int y, int unit);
void UnitTypePanelDisp(int x, int y, int type);
// As the type panel, with the price and production time in place of the
// special weapons.
void ProductionPanelDisp(int x, int y, int type);
// A dock line: the type's header, the progress (ticks) of its production
// for the side, and the time left and the finishing hour by the battle
// clock.
void ProductionTimeDisp(int x, int y, int type, int side, int progress);
void InfantryPanelDisp(float x, float y, int infantryType);

// Deletes the target-kind icons the panels loaded for themselves (none in
// a battle, which lends its own).
void StatusPanelImagesFree();
