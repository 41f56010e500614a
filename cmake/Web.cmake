# Compiler and linker settings of the browser build (the web preset).
# Emscripten's C++ library keeps <coroutine> under std::experimental; a small header bridges it.
include_directories(BEFORE SYSTEM ${CMAKE_CURRENT_LIST_DIR}/web/include)
# Threads: the SDK stand-ins call back on a thread of their own, as a phone's SDKs do. Two
# workers wait from the start, since the main thread blocks on its callback thread once a
# frame and a worker started later would only load once it yields.
add_compile_options(-fexceptions -pthread -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions -pthread -sPTHREAD_POOL_SIZE=2 -sALLOW_MEMORY_GROWTH=1 -Wno-pthreads-mem-growth)
# Every program that links the renderer (the game, and tests of the runtime and scenes) calls
# OpenGL ES 3.0, which is WebGL2.
add_link_options(-sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)
# Emscripten's JavaScript passes need the node modules Debian installs beside it.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
set(CMAKE_C_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)

# rr_web_node_program(TARGET): a program run under node with the host's files and environment
# (tests read the source tree and temporary directories as they do natively).
function(rr_web_node_program target)
  target_link_options(${target} PRIVATE -sNODERAWFS=1 -sEXIT_RUNTIME=1
    "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/cmake/web/node_environment.js")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/cmake/web/node_environment.js)
endfunction()
