# Fails when a source file includes a header against the allowed direction:
# rules at the bottom; render and settings on rules only, input and autopilot
# on rules and render; wiring above those; nothing in the core includes Qt.
# Run as
#   cmake -DSOURCE_DIR=<root> -P include_direction.cmake
cmake_minimum_required(VERSION 3.25)

# Folder: the folders its project includes may come from.
set(allowed_rules     rules)
set(allowed_render    rules render)
set(allowed_input     rules render input)
set(allowed_autopilot rules render autopilot)
set(allowed_settings  rules settings)
set(allowed_wiring    rules render autopilot settings wiring)

set(faults "")
foreach(folder rules render input autopilot settings wiring)
  file(GLOB_RECURSE sources ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
  foreach(source ${sources})
    file(STRINGS ${source} lines REGEX "^[ \t]*#[ \t]*include")
    file(RELATIVE_PATH shown ${SOURCE_DIR} ${source})
    foreach(line ${lines})
      if(line MATCHES "#[ \t]*include[ \t]*[<\"](Q[A-Za-z]*|Qt[A-Za-z]*/)")
        list(APPEND faults "${shown}: a Qt header: ${line}")
      elseif(line MATCHES "#[ \t]*include[ \t]*\"([^/\"]+)/")
        set(target ${CMAKE_MATCH_1})
        if(NOT target IN_LIST allowed_${folder})
          list(APPEND faults "${shown}: ${folder}/ may not include ${target}/: ${line}")
        endif()
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n" text)
  message(FATAL_ERROR "includes against the allowed direction:\n${text}")
endif()
