# The battle map on screen: the full 129 x 9 x 129 sloped map under the
# battle camera, from its buffers and cell by cell (draw calls, CPU time of
# the map draw, frames per second on the offscreen driver), and what the
# buffers cost when the fog moves or the map changes.
game_bench(battle_map_draw_bench
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/battle_map_draw_bench.cpp
    ${PROJECT_SOURCE_DIR}/tests/battle/support/map_builder.cpp
    ${PROJECT_SOURCE_DIR}/tests/battle/support/world_scene.cpp
  DEPS battle)
