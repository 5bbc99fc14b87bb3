# A whole battle frame (world update and draw) on the full 129 x 9 x 129
# sloped map with the tables full: 101 sample tanks with 808 squads, 101
# attacks in flight and 501 effects, at night, game speed 3; in the sample
# game folder of the build.
game_bench(battle_frame_bench
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/battle_frame_bench.cpp
          ${PROJECT_SOURCE_DIR}/tests/battle/support/map_builder.cpp
  DEPS battle)
target_compile_definitions(battle_frame_bench PRIVATE GAMEDATA_DIR="${CMAKE_BINARY_DIR}/gamedata")
add_dependencies(battle_frame_bench gamedata)
