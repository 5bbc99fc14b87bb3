// The battle-map editor: blocks, units, forts, objects and player starts.
#pragma once

// Runs until the editor is left. The title does not use the result.
int MapEdit();
