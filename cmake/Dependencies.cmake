# Everything comes from Debian packages named in scripts/setup; the browser build's libraries
# from scripts/setup-web.
if(EMSCRIPTEN)
  include(${CMAKE_CURRENT_LIST_DIR}/WebDependencies.cmake)
  return()
endif()
find_package(PkgConfig REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(glm REQUIRED)
find_package(Threads REQUIRED)
find_package(nlohmann_json REQUIRED)  # data/*.json reading, dumps
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2_MIXER IMPORTED_TARGET SDL2_mixer)
pkg_check_modules(EGL IMPORTED_TARGET egl)
find_package(OpenGL COMPONENTS OpenGL EGL)

# Recast/Detour ship no CMake or pkg-config files in Debian: plain libraries.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
foreach(lib Recast Detour DetourCrowd DetourTileCache)
  find_library(RR_LIB_${lib} ${lib} REQUIRED)
endforeach()
add_library(recastnavigation INTERFACE)
target_include_directories(recastnavigation SYSTEM INTERFACE ${RECAST_INCLUDE_DIR})
target_link_libraries(recastnavigation INTERFACE
  ${RR_LIB_DetourTileCache} ${RR_LIB_DetourCrowd} ${RR_LIB_Detour} ${RR_LIB_Recast})

if(RR_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(RR_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
