# The picture decoders (BMP, PNG, JPEG, TGA, DDS) on any bytes.
game_fuzzer(image_decode_fuzz
  SOURCES image_decode_fuzz.cpp ${PROJECT_SOURCE_DIR}/tests/platform/image_fixtures.cpp
  DEPS platform RUNS 3000)
