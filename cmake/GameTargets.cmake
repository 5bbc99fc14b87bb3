# Shared target settings of the game's modules, tests and benchmarks.

include_guard(GLOBAL)

if(GAME_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

if(GAME_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# Game text is Shift-JIS at run time: sources are UTF-8 and GCC converts every
# narrow literal to CP932. Clang has no such option; its builds (the fuzz
# targets) keep UTF-8 literals, which only the messages see.
set(GAME_EXEC_CHARSET_FLAGS "")
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set(GAME_EXEC_CHARSET_FLAGS -finput-charset=UTF-8 -fexec-charset=CP932)
endif()

function(game_target_options target)
  target_compile_options(${target} PRIVATE -Wall -Wextra ${GAME_EXEC_CHARSET_FLAGS})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
endfunction()

# game_library(name SOURCES ... [DEPS ...] [PRIVATE_DEPS ...])
function(game_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  game_target_options(${name})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()

# game_test(name SOURCES ... [DEPS ...] [TIMEOUT seconds])
# Leak detection is on for every test, those that open an OpenGL context
# too: the kit keeps the driver loaded and passes over its own leaks only.
function(game_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;DEPS" ${ARGN})
  set(sources ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/tests/support/headless_env.cpp)
  add_executable(${name} ${sources})
  game_target_options(${name})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} test_support GTest::gtest GTest::gtest_main)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests
    PROPERTIES TIMEOUT ${ARG_TIMEOUT})
endfunction()

# game_fuzzer(name SOURCES ... DEPS ...)
# With GAME_FUZZ (clang) a libFuzzer binary; in the test build the same target
# links a small driver that replays its seeds and a fixed number of
# deterministic mutations under the sanitizers, as one CTest test.
function(game_fuzzer name)
  cmake_parse_arguments(ARG "" "RUNS;FUZZ_RUNS" "SOURCES;DEPS" ${ARGN})
  if(NOT ARG_RUNS)
    set(ARG_RUNS 2000)
  endif()
  # Inputs ./test feeds the real fuzzer; a slow reader asks for fewer.
  if(NOT ARG_FUZZ_RUNS)
    set(ARG_FUZZ_RUNS 20000)
  endif()
  if(GAME_FUZZ)
    # Writes the target's seeds into its corpus folder before libFuzzer reads it.
    list(APPEND ARG_SOURCES ${PROJECT_SOURCE_DIR}/tests/fuzz/fuzz_seed_corpus.cpp)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  game_target_options(${name})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  if(GAME_FUZZ)
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    file(WRITE ${CMAKE_BINARY_DIR}/${name}.runs "${ARG_FUZZ_RUNS}\n")
  else()
    target_link_libraries(${name} PRIVATE fuzz_replay_driver)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    add_test(NAME ${name} COMMAND ${name} -runs=${ARG_RUNS})
    set_tests_properties(${name} PROPERTIES TIMEOUT 300)
  endif()
endfunction()
