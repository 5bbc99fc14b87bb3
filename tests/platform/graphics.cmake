# Images, 2D drawing, fonts and text entry.
game_test(platform_image_test
  SOURCES image_decode_test.cpp image_store_test.cpp image_fixtures.cpp
  DEPS platform)
