# The map editor's frame on the full 129 x 9 x 129 map of rolling hills with
# the mouse, and so the highlight, moving every frame: processor time of a
# frame, and how often the map's buffers were built again or recoloured.
game_bench(tools_map_edit_bench
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/tools_map_edit_bench.cpp
    ${PROJECT_SOURCE_DIR}/tests/battle/support/map_builder.cpp
    ${PROJECT_SOURCE_DIR}/tests/battle/support/world_scene.cpp
  DEPS tools)
