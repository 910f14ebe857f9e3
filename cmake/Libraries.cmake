# Our libraries register their component types from static initialisers, which a plain static
# link drops when nothing refers to them. Programs therefore take our archives whole:
# webfling_whole(target libs...) links the libraries and wraps their files in --whole-archive
# (once each; later plain mentions of the same archives then add nothing).
function(webfling_whole target)
  webfling_existing(libs ${ARGN})
  set(files)
  foreach(lib ${libs})
    if(lib MATCHES "^(platform_|game_|webfling_app$)")
      list(APPEND files "$<TARGET_FILE:${lib}>")
    endif()
  endforeach()
  list(JOIN files " " joined)
  target_link_libraries(${target} PRIVATE ${libs})
  target_link_options(${target} PRIVATE "SHELL:-Wl,--whole-archive ${joined} -Wl,--no-whole-archive")
endfunction()

# One static library per source folder: every .cpp in the folder (not below it) and in the
# folders named after DIRS (relative to it). A folder with no sources yet builds no library;
# programs and other libraries that name it simply skip it.
# LEVEL places a game folder in the layer order (docs/architecture.md): a folder includes only
# folders of a lower level that its library lists; the layering test checks this against
# ${CMAKE_BINARY_DIR}/layers.txt, written from these declarations.
function(webfling_library name dir)
  cmake_parse_arguments(ARG "" "LEVEL" "DIRS;PUBLIC;PRIVATE" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${dir}/*.cpp)
  set(dirs ${dir})
  foreach(sub ${ARG_DIRS})
    file(GLOB more CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${dir}/${sub}/*.cpp)
    list(APPEND sources ${more})
    list(APPEND dirs ${dir}/${sub})
  endforeach()
  if(NOT ARG_LEVEL)
    set(ARG_LEVEL 0)
  endif()
  webfling_existing(public ${ARG_PUBLIC})
  webfling_existing(private ${ARG_PRIVATE})
  # Our own libraries this one names, built or not: the layering test needs the whole order.
  set(ours)
  foreach(lib ${ARG_PUBLIC} ${ARG_PRIVATE})
    if(lib MATCHES "^(platform_|game_|webfling_app$)")
      list(APPEND ours ${lib})
    endif()
  endforeach()
  list(JOIN dirs "," dirs_joined)
  list(JOIN ours " " ours_joined)
  set_property(GLOBAL APPEND PROPERTY WEBFLING_LAYERS "${name} ${dirs_joined} ${ARG_LEVEL} ${ours_joined}")
  if(NOT sources)
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  # Every folder includes these; outside a unity build one precompiled copy per library pays.
  target_precompile_headers(${name} PRIVATE <vector> <string> <memory> <functional>
    <glm/glm.hpp> <glm/gtc/quaternion.hpp>)
  target_link_libraries(${name} PUBLIC ${public} PRIVATE ${private})
endfunction()

# out = the items of ARGN without our libraries that were not built (folders with no sources).
function(webfling_existing out)
  set(kept)
  foreach(lib ${ARGN})
    if(lib MATCHES "^(platform_|game_|webfling_app$)" AND NOT TARGET ${lib})
      continue()
    endif()
    list(APPEND kept ${lib})
  endforeach()
  set(${out} ${kept} PARENT_SCOPE)
endfunction()

# Writes the declared libraries, folders, levels and links for the layering test.
function(webfling_write_layers file)
  get_property(lines GLOBAL PROPERTY WEBFLING_LAYERS)
  list(JOIN lines "\n" text)
  file(WRITE ${file} "# library folders level links (generated from src/CMakeLists.txt)\n${text}\n")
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
  # The sanitizer tree's tests are compiled unoptimised: the code they check is in the libraries
  # (built with -O1), and the test files are a quarter less to compile.
  if(WEBFLING_SANITIZE)
    target_compile_options(${name} PRIVATE -O0)
  endif()
  webfling_whole(${name} ${libs})
  target_link_libraries(${name} PRIVATE GTest::gtest GTest::gmock webfling_test_main)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
endfunction()
