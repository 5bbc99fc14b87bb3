# The intermission's main screen in the sample game folder of the build:
# opening it from the progress loop (the tables it reads, its pictures, the
# first frame) and one frame of it with the GPU draw calls it takes.
game_bench(story_intermission_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/story_intermission_bench.cpp DEPS story)
target_compile_definitions(story_intermission_bench PRIVATE GAMEDATA_DIR="${CMAKE_BINARY_DIR}/gamedata")
add_dependencies(story_intermission_bench gamedata)
