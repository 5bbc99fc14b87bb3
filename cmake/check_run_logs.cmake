# The tree check: no run's log is kept with the sources, and the root's
# .gitignore keeps the next one out. Run as a test (tree_run_logs_check) or by
# hand:
#   cmake -DROOT=<source dir> -P cmake/check_run_logs.cmake
# Outside a git checkout (a source archive) there is nothing to check.

if(NOT ROOT)
  message(FATAL_ERROR "check_run_logs: ROOT (the source folder) is not set")
endif()

find_package(Git QUIET)
if(NOT GIT_FOUND OR NOT EXISTS ${ROOT}/.git)
  message(STATUS "check_run_logs: not a git checkout, nothing to check")
  return()
endif()

execute_process(COMMAND ${GIT_EXECUTABLE} ls-files -- log.txt "*.log"
  WORKING_DIRECTORY ${ROOT} OUTPUT_VARIABLE tracked RESULT_VARIABLE listed
  OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT listed EQUAL 0)
  # A checkout git will not read (another owner's folder): nothing to check.
  message(STATUS "check_run_logs: git cannot list the checkout, nothing to check")
  return()
endif()
if(tracked)
  string(REPLACE "\n" ", " tracked "${tracked}")
  message(FATAL_ERROR "check_run_logs: run logs are kept with the sources: ${tracked}")
endif()

# What a run at the root leaves: its redirected output and a log of a tool.
foreach(name log.txt run.log tools/convert.log)
  execute_process(COMMAND ${GIT_EXECUTABLE} check-ignore -q --no-index ${name}
    WORKING_DIRECTORY ${ROOT} RESULT_VARIABLE ignored)
  if(NOT ignored EQUAL 0)
    message(FATAL_ERROR "check_run_logs: .gitignore does not keep ${name} out")
  endif()
endforeach()
