# The layer check: every module includes only headers of its own layer or of
# the layers below it. Run as a test (layout_include_check) or by hand:
#   cmake -DROOT=<source dir> -P cmake/check_layers.cmake
#
# Layers, lowest first (docs/layout.md says why each seam is where it is):
#   platform < archive < model, shell < battle < battle_ui < story < tools < app
# model and shell stand side by side and include neither each other.
# A lower module reaches a higher one only through a header of its own that
# the higher module fills (hook tables), so no exception is listed here.
# Test screens (a module's demo/ folder) may draw the tests' fixtures.

if(NOT ROOT)
  message(FATAL_ERROR "check_layers: ROOT (the source folder) is not set")
endif()

set(LAYER_platform 0)
set(LAYER_archive 1)
set(LAYER_model 2)
set(LAYER_shell 2)
set(LAYER_battle 3)
set(LAYER_battle_ui 4)
set(LAYER_story 5)
set(LAYER_tools 6)
set(LAYER_app 7)
set(MODULES platform archive model shell battle battle_ui story tools app)

set(failures 0)
foreach(module IN LISTS MODULES)
  file(GLOB_RECURSE sources RELATIVE ${ROOT} ${ROOT}/${module}/*.h ${ROOT}/${module}/*.cpp)
  foreach(source IN LISTS sources)
    file(STRINGS ${ROOT}/${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*$" "\\1" header "${line}")
      string(REGEX MATCH "^[a-z_]+/" top "${header}")
      string(REGEX REPLACE "/$" "" top "${top}")
      if(top STREQUAL "")
        continue()
      endif()
      if(top STREQUAL "tests")
        if(source MATCHES "^[a-z_]+/(.*/)?demo/")
          continue()
        endif()
        message("${source}: includes the tests' ${header}")
        math(EXPR failures "${failures} + 1")
        continue()
      endif()
      if(NOT DEFINED LAYER_${top})
        continue()  # a system or third-party folder
      endif()
      if(top STREQUAL module)
        continue()
      endif()
      if(NOT LAYER_${top} LESS LAYER_${module})
        message("${source}: ${module} includes ${header} of ${top}, which is not below it")
        math(EXPR failures "${failures} + 1")
      endif()
    endforeach()
  endforeach()
endforeach()

if(failures GREATER 0)
  message(FATAL_ERROR "check_layers: ${failures} include(s) reach a layer that is not below their module")
endif()
message(STATUS "check_layers: every module includes only its own and lower layers")
