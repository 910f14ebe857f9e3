# Runs layercheck over small planted trees: a clean one passes; upward includes, includes of an
# unlinked library and a folder loop fail, each error naming file and line.
# cmake -DLAYERCHECK=path -DWORK=dir -P PlantedIncludes.cmake
file(REMOVE_RECURSE ${WORK})

function(plant path text)
  file(WRITE ${WORK}/src/${path} "${text}\n")
endfunction()

function(check_tree expect_code)
  execute_process(COMMAND ${LAYERCHECK} ${WORK}/src ${WORK}/layers.txt
    RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(all "${out}${err}")
  message(STATUS "layercheck said:\n${all}")
  if(NOT code EQUAL expect_code)
    message(FATAL_ERROR "layercheck exited ${code}, expected ${expect_code}")
  endif()
  foreach(expected ${ARGN})
    string(FIND "${all}" "${expected}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "layercheck output lacks: ${expected}")
    endif()
  endforeach()
endfunction()

file(WRITE ${WORK}/layers.txt "# library folders level links
platform_scene platform/scene 0
platform_render platform/render 0 platform_scene
game_low low 1 platform_scene
game_mid mid 2 game_low platform_render
game_side side 2 game_low
game_top top,top/extra 3 game_mid
")
plant(platform/scene/World.h "#pragma once")
plant(platform/render/Mesh.h "#include \"platform/scene/World.h\"")
plant(low/Hub.h "#include \"platform/scene/World.h\"")
plant(mid/Rig.cpp "#include \"low/Hub.h\"\n#include \"platform/render/Mesh.h\"\n#include <vector>")
plant(top/Stage.cpp "#include \"mid/Rig.h\"\n#include \"low/Hub.h\"\n#include \"Local.h\"")
plant(top/extra/Gimmick.cpp "#include \"top/Stage.h\"\n#include \"mid/Rig.h\"")
check_tree(0 "all in order")

# An upward include, one into a folder of the same level, one the library does not link, and
# the engine layer reaching into the game.
plant(low/Hub.cpp "#include \"low/Hub.h\"\n\n#include \"mid/Rig.h\"")
plant(mid/Look.cpp "#include \"side/Side.h\"")
plant(side/Side.cpp "#include \"platform/render/Mesh.h\"")
plant(platform/scene/World.cpp "#include \"top/Stage.h\"")
check_tree(1
  "src/low/Hub.cpp:3: error: includes \"mid/Rig.h\": low (level 1) may not include mid (level 2)"
  "src/mid/Look.cpp:1: error: includes \"side/Side.h\": mid (level 2) may not include side (level 2)"
  "src/side/Side.cpp:1: error: includes \"platform/render/Mesh.h\": game_side does not link platform_render"
  "src/platform/scene/World.cpp:1: error: includes \"top/Stage.h\": platform/scene (level 0) may not include top"
  "folders include each other in a loop: low -> mid -> low"
  "src/mid/Rig.cpp:1: includes \"low/Hub.h\"")

# Libraries declared against the order or in a loop.
file(REMOVE ${WORK}/src/low/Hub.cpp ${WORK}/src/mid/Look.cpp ${WORK}/src/side/Side.cpp
  ${WORK}/src/platform/scene/World.cpp)
file(APPEND ${WORK}/layers.txt "game_bad bad 1 game_top\nplatform_a pa 0 platform_b\nplatform_b pb 0 platform_a\n")
check_tree(1 "game_bad (level 1) links game_top (level 3)" "libraries link in a loop: platform_a -> platform_b -> platform_a")
