// Fog of war and areas: which map columns the player's side sees, and which
// side's forts and objects control each column. Rebuilt once a frame.
#pragma once

void FogUpdate();
void AreaUpdate();
