// Until the battle interface's status panels are in, each call draws a
// plain box of the panel's size with the name of what it shows, so that the
// confirmations can be read and tested.

#include "story/intermission/intermission_panels.h"

#include "platform/graphics.h"
#include "story/intermission/intermission_kit.h"

namespace {

constexpr int kPanelW = 360, kPanelH = 400;

void PlaceholderPanel(int x, int y, const char* kind, const char* name) {
  IntermissionShade(INTERMISSION_FULL);
  BoxDraw(x + 10, y + 10, x + kPanelW - 10, y + kPanelH - 10, ColorToScreen(255, 255, 255), 0);
  IntermissionText(x + 20, y + 20, kind);
  IntermissionText(x + 20, y + 44, name);
}

}  // namespace

void IntermissionTypePanel(int unitType, int x, int y) {
  PlaceholderPanel(x, y, IntermissionPilotName(unitType), IntermissionVehicleName(unitType));
}

void IntermissionProductionPanel(int unitType, int x, int y) {
  PlaceholderPanel(x, y, "生産", IntermissionVehicleName(unitType));
}

void IntermissionInfantryPanel(int infantryType, int x, int y) {
  PlaceholderPanel(x, y, "歩兵", IntermissionInfantryName(infantryType));
}
