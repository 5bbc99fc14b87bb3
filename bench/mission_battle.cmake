# The battle of sample mission 0 played from a new game under the victory
# script on the offscreen driver: frames per second, the slowest frame and
# what each part of the battle draw cost the graphics card.
game_bench(mission_battle_bench
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/mission_battle_bench.cpp
  DEPS app)
target_compile_definitions(mission_battle_bench PRIVATE GAMEDATA_DIR="${CMAKE_BINARY_DIR}/gamedata")
add_dependencies(mission_battle_bench gamedata)
