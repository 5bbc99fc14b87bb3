// The fixture of the placement and property-editor tests: the battle file
// fixture's game folder and status rows, a floor at height 100, a headless
// kit (no script: no key or button is down), the editors' dialogs and entry
// boxes answered by the tool fakes, and helpers that stand for the mouse:
// what the pointer points at and a fresh press of an input action.
#pragma once

#include <string>

#include "battle/mission/pointed_thing.h"
#include "battle/units/unit_file.h"
#include "platform/kit.h"
#include "platform/script_driver.h"
#include "shell/input_action.h"
#include "tests/battle/support/battle_files_fixture.h"
#include "tests/tools/tool_fakes.h"
#include "tools/kit/edit_btn.h"
#include "tools/kit/edit_io.h"
#include "tools/map_editor/map_edit_state.h"

class MapPropsTest : public BattleFilesTest {
 protected:
  static constexpr int kSmallType = 2;  // at most squads in slots 0..1, a bigger body

  void SetUp() override {
    BattleFilesTest::SetUp();
    MapBuilder(40, 4, 40).Floor();
    UnitStatusRecord& t = UnitStatus[kSmallType];
    t = UnitStatus[kType];
    t.infantryMax = 1;
    t.scale = Vec3{2, 2, 2};
    t.offset = Vec3{0, -80, 0};
    t.size = Vec3{80, 90, 80};
    KitOptions options;
    options.headless = true;
    options.virtualClock = true;
    options.noAudio = true;
    KitSetOptions(options);
    std::string error;
    ASSERT_TRUE(ScriptDriverStartText("", -1, &error)) << error;
    ASSERT_EQ(KitStart(), 0);
    ToolFakesInstall();
    for (int a = 0; a < INPUT_ACTION_COUNT; a++) Release(a);
    MapEditStateInit(state_, "test");
  }
  void TearDown() override {
    EditIoReset();
    for (int a = 0; a < INPUT_ACTION_COUNT; a++) Release(a);
    KitEnd();
    BattleFilesTest::TearDown();
  }

  static void Press(int action) {
    InputAction[action].pressed = 1;
    InputAction[action].consumed = 0;
  }
  static void Release(int action) {
    InputAction[action].pressed = InputAction[action].consumed = 0;
  }
  // The pointer on the ground at (x, z): the marker on the floor's top, the
  // cell under it.
  static void PointGround(float x, float z) {
    PointedThing.kind = POINTED_GROUND;
    PointedThing.marker = Vec3{x, 100, z};
    PointedThing.cellX = static_cast<int>(x / 200);
    PointedThing.cellY = 0;
    PointedThing.cellZ = static_cast<int>(z / 200);
  }
  static void PointUnit(int row) {
    PointedThing.kind = POINTED_UNIT;
    PointedThing.unit = row;
  }
  static void PointFort(int row) {
    PointedThing.kind = POINTED_FORT;
    PointedThing.fort = row;
  }
  static void PointObject(int row) {
    PointedThing.kind = POINTED_OBJECT;
    PointedThing.object = row;
  }
  // Text buttons standing in for the screens' pictures.
  static void Buttons(EditBtn* b, int n) {
    for (int i = 0; i < n; i++) EditTextBtnSet(b[i], "", 500, 20 + 20 * i);
  }
  static int Messages(const std::string& text) {
    int n = 0;
    for (const std::string& l : ToolFakeTrace) n += l == "message " + text;
    return n;
  }
  static int Asked() {
    int n = 0;
    for (const std::string& l : ToolFakeTrace)
      n += l.rfind("number", 0) == 0 || l.rfind("text", 0) == 0;
    return n;
  }

  MapEditState state_;
};
