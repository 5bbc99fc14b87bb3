# cmake -DPACK=archive-pack -DSRC=gamedata -DDST=gamedata-packed -P pack_gamedata.cmake
# The sample game folder again, each top-level folder packed into an archive
# FOLDER.vrx that stands for it, files at the top copied. save\ stays out:
# the game writes its settings and slots there as plain files.
file(REMOVE_RECURSE ${DST})
file(MAKE_DIRECTORY ${DST})
file(GLOB entries RELATIVE ${SRC} ${SRC}/*)
foreach(entry ${entries})
  if(IS_DIRECTORY ${SRC}/${entry})
    string(TOLOWER ${entry} lower)
    if(lower STREQUAL "save")
      continue()
    endif()
    execute_process(COMMAND ${PACK} ${SRC}/${entry} ${DST}/${entry}.vrx RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "archive-pack failed on ${entry}")
    endif()
  else()
    file(COPY ${SRC}/${entry} DESTINATION ${DST})
  endif()
endforeach()
