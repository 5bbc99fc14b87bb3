# The units acting: the full table of 101 units in contact on a flat
# 129 x 3 x 129 map at game speed 3, one world update a frame (no drawing),
# and the same with every unit blocked by a wall and detouring.
game_bench(battle_units_bench
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/battle_units_bench.cpp
          ${PROJECT_SOURCE_DIR}/tests/battle/support/battle_harness.cpp
          ${PROJECT_SOURCE_DIR}/tests/battle/support/map_builder.cpp
  DEPS battle)
