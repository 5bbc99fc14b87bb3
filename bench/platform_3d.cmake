# The 3D device: skinned lists on the shader slots and on the processor,
# and a block map's faces (CPU submission time, GPU draw calls, uploads).
game_bench(platform_3d_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/platform_3d_bench.cpp DEPS platform)
