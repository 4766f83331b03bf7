# A game module and its tests in a few lines each.
#
#   # game/battle/CMakeLists.txt
#   pd_game_module(battle USES game_dressup game_ui game_core)
#
#   # tests/game/battle/CMakeLists.txt
#   pd_game_test(test_game_battle USES game_battle RESOURCES)
#
# pd_game_module(<name> [SOURCES files...] [USES libs...] [PRIVATE libs...])
#   The static library game_<name>: the listed sources, else every .cpp of the folder (a new
#   file joins by being there). USES are what its headers build on (linked PUBLIC); PRIVATE
#   what only its sources use. Every game module sees the contracts in game/core/hooks.
function(pd_game_module name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;USES;PRIVATE")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "pd_game_module(${name}): unknown arguments ${arg_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT arg_SOURCES)
    file(GLOB arg_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  add_library(game_${name} STATIC ${arg_SOURCES})
  target_link_libraries(game_${name} PUBLIC ${arg_USES} game_hooks PRIVATE ${arg_PRIVATE})
endfunction()

# pd_game_test(<target> [SOURCES files...] [USES libs...] [HARNESS] [RESOURCES] [GPU]
#              [DEFINES defs...] [PROPERTIES props...])
#   A GoogleTest program of the listed sources, else every *Test.cpp of the folder, linking
#   only USES (and the tests' harness with HARNESS). RESOURCES: it reads the build's resources
#   folder, so it waits for the copy and the art bake. GPU: it draws through Mesa's software
#   rasteriser without any display. PROPERTIES go to every test it holds (COST, TIMEOUT...).
function(pd_game_test target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "HARNESS;RESOURCES;GPU" "" "SOURCES;USES;DEFINES;PROPERTIES")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "pd_game_test(${target}): unknown arguments ${arg_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT arg_SOURCES)
    file(GLOB arg_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*Test.cpp)
  endif()
  add_executable(${target} ${arg_SOURCES})
  target_link_libraries(${target} PRIVATE ${arg_USES} GTest::gtest_main)
  if(arg_HARNESS)
    target_link_libraries(${target} PRIVATE test_harness)
  endif()
  if(arg_DEFINES)
    target_compile_definitions(${target} PRIVATE ${arg_DEFINES})
  endif()
  if(arg_RESOURCES)
    add_dependencies(${target} copy_assets)
    if(TARGET bake_art)
      add_dependencies(${target} bake_art)
    endif()
  endif()
  if(arg_GPU)
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST PROPERTIES LABELS render
      ENVIRONMENT "LIBGL_ALWAYS_SOFTWARE=1;DISPLAY=;WAYLAND_DISPLAY=" ${arg_PROPERTIES})
  elseif(arg_PROPERTIES)
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST PROPERTIES ${arg_PROPERTIES})
  else()
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST)
  endif()
endfunction()
