# The 2D layer: sprites, Japanese text and a menu-like frame on the
# offscreen driver (CPU submission time and GPU draw calls per frame).
game_bench(platform_2d_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/platform_2d_bench.cpp DEPS platform)
