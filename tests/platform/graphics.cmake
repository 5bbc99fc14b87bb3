# Images, 2D drawing, fonts and text entry.
game_test(platform_image_test
  SOURCES image_decode_test.cpp image_store_test.cpp image_fixtures.cpp
  DEPS platform)
# Rendered frames: one drawing context per test process, goldens in golden/.
game_test(platform_draw2d_test
  SOURCES draw2d_frame_test.cpp font_frame_test.cpp draw2d_smoke_test.cpp draw2d_frame.cpp draw2d_golden.cpp
          card_count_test.cpp
  DEPS platform)
# Fonts and the draw recorder, headless.
game_test(platform_font_test SOURCES font_text_test.cpp draw2d_record_test.cpp DEPS platform)
# The line editors and the clipboard under the scripted driver, headless.
game_test(platform_text_entry_test SOURCES text_entry_test.cpp DEPS platform)
