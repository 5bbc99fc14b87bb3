find_package(ZLIB REQUIRED)
game_bench(archive_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/archive_bench.cpp DEPS archive ZLIB::ZLIB)
