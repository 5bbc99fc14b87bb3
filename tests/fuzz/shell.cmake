# The status\ table loaders and the settings file on any bytes, with the
# ranges every loaded field must keep.
game_fuzzer(shell_tables_fuzz SOURCES shell_tables_fuzz.cpp DEPS shell RUNS 3000)
