# rr_library(NAME [DEPS ...] [EXCLUDE file.cpp ...]): a static library from every .cpp in the
# calling folder but the excluded ones.
function(rr_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS;EXCLUDE" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(file IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${file})
  endforeach()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()

# rr_tests(NAME [LIBS ...]): one GoogleTest executable from every .cpp in the calling folder,
# each test case registered with CTest.
function(rr_tests name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  if(EMSCRIPTEN)
    rr_web_node_program(${name})
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "RR_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()

# rr_game_mode(NAME): a play mode's library from every .cpp in the calling folder and its
# concern folders, over the engine and the shared game homes (game_foundation, game_ads). A
# mode never links another mode; the top-level build stops if one does.
function(rr_game_mode name)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC
    rr_core rr_math rr_platform rr_physics rr_navigation rr_animation rr_audio rr_ui rr_render
    game_foundation game_ads)
endfunction()
