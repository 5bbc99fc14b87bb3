# Infantry squads: 101 units with 8 squads each on the full sloped map at
# game speed 3, the squads' update and draw per frame (CPU time, draw calls,
# state changes between squads).
game_bench(battle_infantry_bench
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/battle_infantry_bench.cpp ${PROJECT_SOURCE_DIR}/tests/battle/support/map_builder.cpp
  DEPS battle)
