# The LZ decoder on any block (and encoder round trips), and archive images
# opened and read whole, in memory and as files.
game_fuzzer(fuzz_archive_lz SOURCES archive_lz_fuzz.cpp DEPS archive RUNS 4000)
game_fuzzer(fuzz_archive_image SOURCES archive_image_fuzz.cpp DEPS archive RUNS 3000)
