# The "layers" test: fails when a layer library links, or includes a header of, a layer it may
# not use (cmake/LayerRules.cmake), or links a target made for the tests or benchmarks.
#   cmake -DLINKS=<build>/layer-links.cmake -DSOURCE_DIR=<repository> -P CheckLayers.cmake
# LINKS is written when the build is generated (zant_write_layer_links): the direct link
# libraries of every layer and the names of the test and benchmark targets.
cmake_minimum_required(VERSION 3.20)
include(${CMAKE_CURRENT_LIST_DIR}/LayerRules.cmake)
include(${LINKS})

set(violations "")
foreach(layer IN LISTS ZANT_LAYERS)
  set(allowed ${layer} ${ZANT_LAYER_USES_${layer}})

  # Generator expressions stay unevaluated in the link properties ($<LINK_ONLY:os>,
  # $<BUILD_INTERFACE:client>, conditions): every name inside an entry counts, whatever wraps it.
  string(REGEX MATCHALL "[A-Za-z0-9_.+-]+" names "${ZANT_LINKS_${layer}}")
  list(REMOVE_DUPLICATES names)
  foreach(linked IN LISTS names)
    if(linked IN_LIST ZANT_LAYERS AND NOT linked IN_LIST allowed)
      list(APPEND violations "${layer} links ${linked}, a layer it may not use")
    elseif(linked IN_LIST ZANT_TEST_TARGETS)
      list(APPEND violations "${layer} links ${linked}, a test or benchmark target")
    endif()
  endforeach()

  set(folder ${SOURCE_DIR}/${ZANT_LAYER_FOLDER_${layer}})
  file(GLOB_RECURSE files ${folder}/*.cpp ${folder}/*.c ${folder}/*.h ${folder}/*.hpp ${folder}/*.inl)
  foreach(file IN LISTS files)
    file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^/\"]+/")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[^\"]*\"([^/\"]+)/.*$" "\\1" included_folder "${line}")
      foreach(other IN LISTS ZANT_LAYERS)
        if(included_folder STREQUAL ZANT_LAYER_FOLDER_${other} AND NOT other IN_LIST allowed)
          file(RELATIVE_PATH relative ${SOURCE_DIR} ${file})
          list(APPEND violations "${relative} (${layer}) includes from ${included_folder}/, a layer it may not use")
        endif()
      endforeach()
    endforeach()
  endforeach()
endforeach()

if(violations)
  list(JOIN violations "\n  " text)
  message(FATAL_ERROR "Layer rules broken:\n  ${text}")
endif()
list(LENGTH ZANT_LAYERS count)
message(STATUS "${count} layers, every link and include points down")
