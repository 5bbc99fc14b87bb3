# The MV1 reader on any bytes: whole files, bodies packed here, and
# fixtures with bytes changed.
game_fuzzer(model_reader_fuzz
  SOURCES model_reader_fuzz.cpp ${PROJECT_SOURCE_DIR}/tests/model/model_fixtures.cpp
  DEPS model RUNS 3000)
