# The battle effects: the full table of 501 live rows (explosions with rays,
# smoke, sparks, debris) stepped once, and drawn in a frame on the card
# (time, GPU draw commands) through the batch and row by row.
game_bench(battle_effects_bench
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/battle_effects_bench.cpp ${PROJECT_SOURCE_DIR}/tests/battle/support/effect_fixtures.cpp
  DEPS battle)
