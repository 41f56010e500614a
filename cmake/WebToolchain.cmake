# The browser build: Emscripten's toolchain, with the libraries scripts/setup-web builds in
# build/web-deps/prefix (RR_WEB_PREFIX overrides) searched before its own sysroot.
execute_process(COMMAND em-config EMSCRIPTEN_ROOT OUTPUT_VARIABLE rr_em_root OUTPUT_STRIP_TRAILING_WHITESPACE
                RESULT_VARIABLE rr_em_status)
if(NOT rr_em_status EQUAL 0 OR NOT EXISTS "${rr_em_root}/cmake/Modules/Platform/Emscripten.cmake")
  message(FATAL_ERROR "Emscripten not found: run scripts/setup-web")
endif()
include("${rr_em_root}/cmake/Modules/Platform/Emscripten.cmake")

if(NOT RR_WEB_PREFIX)
  get_filename_component(RR_WEB_PREFIX "${CMAKE_CURRENT_LIST_DIR}/../build/web-deps/prefix" ABSOLUTE)
endif()
set(RR_WEB_PREFIX "${RR_WEB_PREFIX}" CACHE PATH "Libraries built for WebAssembly by scripts/setup-web")
list(PREPEND CMAKE_FIND_ROOT_PATH "${RR_WEB_PREFIX}")
list(PREPEND CMAKE_PREFIX_PATH "${RR_WEB_PREFIX}")
# pkg-config must never answer with the host's .pc files.
set(ENV{PKG_CONFIG_LIBDIR} "${RR_WEB_PREFIX}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
# Tests run under node; its experimental fetch breaks Emscripten's loader on node 18+.
find_program(RR_NODE node REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR "${RR_NODE};--no-experimental-fetch" CACHE STRING "" FORCE)
