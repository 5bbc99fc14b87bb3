// The map editor's frame (MapEditFrame: input, camera, world, the 45
// buttons, the mode's input, the highlight, the map and the overlays) on the
// full 129 x 9 x 129 map of rolling hills, in block placement mode with the
// mouse moving one step every frame over the map, so the highlight moves
// every frame. Processor time per frame on a kit without a drawing context
// (the editor's own work and the map draw's submission, no GL driver), and
// per frame the map buffers built again (goal 0) and the columns recoloured
// in place.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "battle/driver/battle_camera.h"
#include "battle/mission/pointed_thing.h"
#include "battle/terrain/block_map.h"
#include "battle/terrain/block_map_draw.h"
#include "bench/bench_kit.h"
#include "platform/kit.h"
#include "platform/script_driver.h"
#include "tests/battle/support/world_scene.h"
#include "tests/support/temp_dir.h"
#include "tools/kit/edit_io.h"
#include "tools/map_editor/map_edit.h"
#include "tools/map_editor/map_edit_state.h"

namespace {

void BM_MapEditFrame(benchmark::State& state) {
  TempGameDir dir;
  ScriptDriverStart({});
  if (!BenchKitStart(true)) {
    state.SkipWithError("no kit");
    return;
  }
  // The new-map message would wait for a key nobody presses.
  EditIo.messageWindow = [](const char*) {};
  auto s = std::make_unique<MapEditState>();
  MapEditStart(*s, "bench");
  SampleHillsBuild(128, 128);
  const std::vector<int> images = SampleBlocksMake();
  s->mode = MAP_EDIT_BLOCK;
  CameraControl.lookAt = Vec3{64 * 200, 0, 64 * 200};
  for (int i = 0; i < 60; i++) MapEditFrame(*s);  // the camera settles, the buffers are built
  const BlockMapDrawInfo before = BlockMapDrawInfoGet();
  int step = 0, cellMoves = 0, lastX = -1, lastZ = -1;
  for (auto _ : state) {
    // The pointer jumps about the lower half of the view, about a cell a frame.
    ScriptEvent mouse;
    mouse.frame = KitFrameCount();
    mouse.kind = ScriptEvent::Mouse;
    mouse.a = 200 + (step * 53) % 400;
    mouse.b = 330 + (step / 8 * 29) % 200;
    ScriptDriverAdd(mouse);
    step++;
    MapEditFrame(*s);
    if (PointedThing.cellX != lastX || PointedThing.cellZ != lastZ) cellMoves++;
    lastX = PointedThing.cellX, lastZ = PointedThing.cellZ;
  }
  const BlockMapDrawInfo after = BlockMapDrawInfoGet();
  const double frames = static_cast<double>(state.iterations());
  state.counters["rebuilds"] = static_cast<double>(after.fullBuilds - before.fullBuilds);
  state.counters["recoloured_columns"] =
      static_cast<double>(after.columnUpdates - before.columnUpdates) / frames;
  state.counters["cell_moves"] = cellMoves / frames;
  MapEditEnd(*s);
  SampleBlocksDelete(images);
  KitEnd();
  EditIoReset();
}

BENCHMARK(BM_MapEditFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
