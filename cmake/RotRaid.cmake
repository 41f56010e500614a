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

# rr_embed_files(OUTPUT TABLE DIR "FILE|SYMBOL" ...): writes OUTPUT, a source file that holds
# each DIR/FILE's bytes written out one by one (so nothing in a file can end its text early),
# each as `const char* const SYMBOL` (NUL-terminated; "-" for none), and the table
# `const EmbeddedFile TABLE[]` with its count `TABLE##Count` (scenes/common/embedded_content.h).
function(rr_embed_files output table dir)
  set(arrays "")
  set(symbols "")
  set(rows "")
  set(n 0)
  foreach(entry IN LISTS ARGN)
    string(REPLACE "|" ";" parts "${entry}")
    list(GET parts 0 file)
    list(GET parts 1 symbol)
    file(READ ${dir}/${file} hex HEX)
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
    string(APPEND arrays "const unsigned char k${n}[] = {${bytes}0};\n")
    if(NOT symbol STREQUAL "-")
      string(APPEND symbols "extern const char* const ${symbol};\nconst char* const ${symbol} = reinterpret_cast<const char*>(k${n});\n")
    endif()
    string(APPEND rows "    {\"${file}\", k${n}, sizeof k${n} - 1},\n")
    math(EXPR n "${n} + 1")
  endforeach()
  file(CONFIGURE OUTPUT ${output} CONTENT
"// Generated at configure time from ${dir}; edit the files there instead.
#include \"scenes/common/embedded_content.h\"

namespace rr {
namespace {
${arrays}}  // namespace
${symbols}
extern const EmbeddedFile ${table}[];
const EmbeddedFile ${table}[] = {
${rows}};
extern const std::size_t ${table}Count;
const std::size_t ${table}Count = ${n};
}  // namespace rr
" @ONLY)
endfunction()
