# The browser build's libraries: built by scripts/setup-web into RR_WEB_PREFIX, as the same
# targets the desktop build gets from Debian's packages.
set(rr_web_include "${RR_WEB_PREFIX}/include")
set(rr_web_lib "${RR_WEB_PREFIX}/lib")
if(NOT EXISTS "${rr_web_lib}/libSDL2.a")
  message(FATAL_ERROR "no WebAssembly libraries in ${RR_WEB_PREFIX}: run scripts/setup-web")
endif()

# rr_web_target(NAME INCLUDE_DIR [LIBS ...]): an imported target over prefix libraries.
function(rr_web_target name include)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  target_include_directories(${name} SYSTEM INTERFACE ${include})
  set(libs)
  foreach(lib IN LISTS ARGN)
    list(APPEND libs "${rr_web_lib}/lib${lib}.a")
  endforeach()
  if(libs)
    target_link_libraries(${name} INTERFACE ${libs})
  endif()
endfunction()

find_package(Threads REQUIRED)  # -pthread, as every library in the prefix is built
rr_web_target(SQLite::SQLite3 ${rr_web_include} sqlite3)
rr_web_target(glm::glm ${rr_web_include})
rr_web_target(nlohmann_json::nlohmann_json ${rr_web_include})
rr_web_target(PkgConfig::BULLET ${rr_web_include}/bullet BulletDynamics BulletCollision LinearMath)
rr_web_target(PkgConfig::SDL2 ${rr_web_include}/SDL2 SDL2)
rr_web_target(PkgConfig::RR_STB "${rr_web_include};${rr_web_include}/stb" stb)
rr_web_target(recastnavigation ${rr_web_include}/recastnavigation DetourTileCache DetourCrowd Detour Recast)
rr_web_target(rr_imgui ${rr_web_include}/imgui imgui)
target_link_libraries(rr_imgui INTERFACE PkgConfig::RR_STB)

if(RR_BUILD_TESTS)
  find_package(GTest CONFIG REQUIRED)
endif()
