// The parts of the game's start-up that every program of the game shares
// (the game itself and the test screens that show the battle): the draw
// state the screens expect, and the data tables read from status\ with the
// status icons.
#pragma once

// Back buffer as target, bilinear filter, the default font, camera near 20
// and far 6000, the one directional light and the default material.
void DrawDefaults();
// The data tables in their fixed order, the status icons, the new-game
// state and the progress table.
void DataTablesLoad();
