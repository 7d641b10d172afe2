# One library per layer folder: every .cpp under the folder belongs to it, so adding a
# file needs no edit here. Includes are written from the repository root.
function(zant_add_layer name folder)
  cmake_parse_arguments(L "" "" "EXCLUDE;LINK" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp ${CMAKE_SOURCE_DIR}/${folder}/*.c)
  foreach(ex IN LISTS L_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${CMAKE_SOURCE_DIR}/${folder}/${ex}/")
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
    target_link_libraries(${name} PUBLIC ${L_LINK})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${L_LINK})
  endif()
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/LayerRules.cmake)

# Writes <build>/layer-links.cmake for the "layers" test: each layer's direct link libraries,
# both the ones it links itself and the ones it passes on, read when the build is generated (so a
# link added by any folder counts), and the test and benchmark targets.
# Call once, after every folder is added, with the test and benchmark folders that were added.
function(zant_write_layer_links)
  set(content "")
  foreach(layer IN LISTS ZANT_LAYERS)
    string(APPEND content "set(ZANT_LINKS_${layer} \"$<TARGET_PROPERTY:${layer},LINK_LIBRARIES>;"
      "$<TARGET_PROPERTY:${layer},INTERFACE_LINK_LIBRARIES>\")\n")
  endforeach()
  set(test_targets "")
  foreach(folder IN LISTS ARGN)
    get_property(targets DIRECTORY ${CMAKE_SOURCE_DIR}/${folder} PROPERTY BUILDSYSTEM_TARGETS)
    list(APPEND test_targets ${targets})
  endforeach()
  string(APPEND content "set(ZANT_TEST_TARGETS \"${test_targets}\")\n")
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/layer-links.cmake CONTENT "${content}")
endfunction()
