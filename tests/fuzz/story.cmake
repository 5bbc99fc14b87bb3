# The scenario page reader on any script.
if(GAME_FUZZ)
  # The fuzz build holds only the modules of the other parsers; the reader
  # stands on the menu toolkit's formatted text, the battle world (the
  # battle-view pages), the battle interface (the intermission's status
  # panels) and the story module.
  foreach(dir shell/ui shell/screens battle battle_ui story)
    string(REPLACE "/" "_" target_dir ${dir})
    # Another target's file may have brought the module in already.
    if(NOT TARGET ${target_dir})
      add_subdirectory(${PROJECT_SOURCE_DIR}/${dir} ${CMAKE_BINARY_DIR}/fuzz_deps/${target_dir})
    endif()
  endforeach()
endif()
game_fuzzer(story_reader_fuzz SOURCES story_reader_fuzz.cpp DEPS story RUNS 1000)
