# The sound decoders: WAV and Ogg Vorbis files decoded whole, and the track's
# stream decoder.
game_fuzzer(sound_decode_fuzz SOURCES sound_decode_fuzz.cpp DEPS platform RUNS 1500)
