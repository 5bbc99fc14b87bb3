game_bench(battle_objects_bench
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/battle_objects_bench.cpp ${PROJECT_SOURCE_DIR}/tests/battle/support/map_builder.cpp
  DEPS battle)
