# The status\ table loaders and the settings file on any bytes, with the
# ranges every loaded field must keep. The clang fuzz build leaves shell/
# out, so there this target is not made.
if(TARGET shell)
  game_fuzzer(shell_tables_fuzz SOURCES shell_tables_fuzz.cpp DEPS shell RUNS 3000)
endif()
