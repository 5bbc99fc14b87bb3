// The settings screens; each writes the settings file when it closes.
#pragma once

// From the title menu.
void ConfigScreen();
// From the battle's overall-command menu and the scenario menu.
void ConfigScreenInGame();
// Volumes, speeds and font.
void MessageConfigScreen();
