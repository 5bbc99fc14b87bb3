# The sound family: decoders, mixer and track through a hand-run mixer, and
# the kit's clock-driven mixer without a device.
game_test(platform_sound_test
  SOURCES sound_decode_test.cpp sound_mixer_test.cpp sound_track_test.cpp sound_clock_test.cpp
  DEPS platform)
