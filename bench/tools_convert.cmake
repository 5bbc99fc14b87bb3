game_bench(tools_convert_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/tools_convert_bench.cpp DEPS tools)
