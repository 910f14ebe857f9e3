# Our libraries register their component types from static initialisers, which a plain static
# link drops when nothing refers to them. Programs therefore take our archives whole:
# webfling_whole(target libs...) links the libraries and wraps their files in --whole-archive
# (once each; later plain mentions of the same archives then add nothing).
function(webfling_whole target)
  set(files)
  foreach(lib ${ARGN})
    if(lib MATCHES "^(platform_|game_|webfling_app$)")
      list(APPEND files "$<TARGET_FILE:${lib}>")
    endif()
  endforeach()
  list(JOIN files " " joined)
  target_link_libraries(${target} PRIVATE ${ARGN})
  target_link_options(${target} PRIVATE "SHELL:-Wl,--whole-archive ${joined} -Wl,--no-whole-archive")
endfunction()

# One static library per source folder: every .cpp in the folder (not below it).
function(webfling_library name dir)
  cmake_parse_arguments(ARG "" "" "PUBLIC;PRIVATE" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${dir}/*.cpp)
  if(NOT sources)
    set(sources ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  # Every folder includes these; one precompiled copy per library pays on a small machine.
  target_precompile_headers(${name} PRIVATE <vector> <string> <memory> <functional>
    <glm/glm.hpp> <glm/gtc/quaternion.hpp>)
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
endfunction()

# One test program per folder of tests/: every .cpp below it, run through ctest. The libraries
# named are taken whole (their component types register).
function(webfling_tests name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/src)
  # GoogleTest's headers are the heaviest part of every test file.
  target_precompile_headers(${name} PRIVATE <gtest/gtest.h> <vector> <string> <memory> <functional>
    <glm/glm.hpp> <glm/gtc/quaternion.hpp>)
  set(libs ${ARGN})
  if(libs STREQUAL "webfling_game")
    set(libs ${WEBFLING_ALL_LIBS})
  endif()
  webfling_whole(${name} ${libs})
  target_link_libraries(${name} PRIVATE GTest::gtest GTest::gmock webfling_test_main)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
endfunction()
