# The battle view's panels: the minimap's picture of the full 129 x 9 x 129
# map, and one frame of the minimap, the unit list, the fort list and the
# notice list with the unit and fort tables full; in the sample game folder.
game_bench(battle_panels_bench
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/battle_panels_bench.cpp
          ${PROJECT_SOURCE_DIR}/tests/battle/support/map_builder.cpp
  DEPS battle_ui battle)
target_compile_definitions(battle_panels_bench PRIVATE GAMEDATA_DIR="${CMAKE_BINARY_DIR}/gamedata")
add_dependencies(battle_panels_bench gamedata)
