# The play modes stand side by side: a mode's code and scene builders include no other mode's
# headers, and the shared homes include no mode at all. Modes are the folders of game/ other
# than foundation and ads (a new mode folder is covered as soon as it exists).
#
#   game/<mode>/, scenes/<mode>/        may include game/<mode>/, scenes/<mode>/ and the shared homes
#   game/foundation/, game/ads/, scenes/common/   include no game/<mode>/ or scenes/<mode>/
#
# cmake -DRR_SOURCE_DIR=<tree> -P check_mode_includes.cmake fails, listing each offending line.
cmake_minimum_required(VERSION 3.25)
if(NOT RR_SOURCE_DIR)
  message(FATAL_ERROR "pass -DRR_SOURCE_DIR=<source tree>")
endif()

set(shared game/foundation game/ads scenes/common)
file(GLOB game_dirs LIST_DIRECTORIES true RELATIVE ${RR_SOURCE_DIR}/game ${RR_SOURCE_DIR}/game/*)
set(modes)
foreach(dir IN LISTS game_dirs)
  if(IS_DIRECTORY ${RR_SOURCE_DIR}/game/${dir} AND NOT dir MATCHES "^(foundation|ads)$")
    list(APPEND modes ${dir})
  endif()
endforeach()

set(faults)
foreach(home IN LISTS modes shared)
  if(home IN_LIST modes)
    set(roots game/${home} scenes/${home})
    set(forbidden ${modes})
    list(REMOVE_ITEM forbidden ${home})
  else()
    set(roots ${home})
    set(forbidden ${modes})
  endif()
  if(NOT forbidden)
    continue()
  endif()
  list(JOIN forbidden "|" alternatives)
  foreach(root IN LISTS roots)
    file(GLOB_RECURSE files ${RR_SOURCE_DIR}/${root}/*.h ${RR_SOURCE_DIR}/${root}/*.cpp)
    foreach(file IN LISTS files)
      file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<](game|scenes)/(${alternatives})/")
      foreach(line IN LISTS lines)
        file(RELATIVE_PATH rel ${RR_SOURCE_DIR} ${file})
        string(STRIP "${line}" line)
        list(APPEND faults "  ${rel}: ${line}")
      endforeach()
    endforeach()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n" text)
  message(FATAL_ERROR "A mode includes another mode (put what they share in game/foundation or scenes/common):\n${text}")
endif()
list(JOIN modes ", " names)
message(STATUS "modes checked: ${names}")
