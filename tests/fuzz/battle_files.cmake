# The battle's map, unit file and mission event readers on any bytes.
if(GAME_FUZZ)
  # The fuzz build holds only the modules of the other parsers; the readers
  # stand on the battle world, which stands on the menu toolkit.
  foreach(dir shell/ui battle)
    string(REPLACE "/" "_" target_dir ${dir})
    if(NOT TARGET ${target_dir})
      add_subdirectory(${PROJECT_SOURCE_DIR}/${dir} ${CMAKE_BINARY_DIR}/fuzz_deps/${target_dir})
    endif()
  endforeach()
endif()
# Each map input resets and reads a whole 129 x 9 x 129 map: fewer inputs.
game_fuzzer(battle_map_fuzz SOURCES battle_map_fuzz.cpp DEPS battle RUNS 300 FUZZ_RUNS 2000)
game_fuzzer(battle_units_fuzz SOURCES battle_units_fuzz.cpp DEPS battle RUNS 1000)
# Each input reads two tables and acts on them: fewer inputs.
game_fuzzer(battle_events_fuzz SOURCES battle_events_fuzz.cpp DEPS battle RUNS 1000 FUZZ_RUNS 5000)
