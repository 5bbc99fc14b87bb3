// Whether the mouse is over a panel of the battle view this frame, for the
// world's picking (which then points at nothing): a hovered notice or any
// part of the minimap in every mode, a unit-list or fort-list row only in
// the modes that pick (free command, order targets, special target, build
// site, editor view); elsewhere a row left hovered does not count.
#pragma once

int PanelHover();
