# Runs the include check on a small tree of its own, once per case with one
# include the check must refuse (and once with none), and fails unless each
# verdict and its message come out as expected.
#   cmake -DCHECK=<include_direction.cmake> -DWORK_DIR=<scratch> -P include_direction_test.cmake
cmake_minimum_required(VERSION 3.25)

# Case: folder|include line|part of the expected message ("" = accepted).
set(cases
  "low|#include <vector>|"
  "low|#include \"low/other.h\"|"
  "high|#include <low/other.h>|"
  "high|#  include   \"low/other.h\"|"
  "low|#include <high/top.h>|low/ may not include high/"
  "low|#include \"high/top.h\"|low/ may not include high/"
  "low|#include <shelf/window.h>|low/ may not include shelf/"
  "low|#include <QString>|not a standard or system header"
  "low|#include <QtCore/qstring.h>|not a standard or system header"
  "low|#include <qstring.h>|not a standard or system header"
  "low|#include <xcb/xcb.h>|not a standard or system header"
  "low|#include <X11/Xlib.h>|not a standard or system header"
  "low|#include <SDL2/SDL.h>|not a standard or system header"
  "low|#include <gtk/gtk.h>|not a standard or system header"
  "low|#include \"other.h\"|a quoted header outside the project's folders"
)

set(failures "")
set(index 0)
foreach(case ${cases})
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 folder)
  list(GET parts 1 line)
  list(LENGTH parts count)
  set(expected "")
  if(count GREATER 2)
    list(GET parts 2 expected)
  endif()
  set(root ${WORK_DIR}/case${index})
  file(REMOVE_RECURSE ${root})
  file(WRITE ${root}/low/other.h "#pragma once\n")
  file(WRITE ${root}/high/top.h "#pragma once\n")
  file(WRITE ${root}/shelf/window.h "#pragma once\n")
  file(WRITE ${root}/${folder}/probe.cpp "${line}\n")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${root} -DFOLDERS=low,high -DALLOWED_low=low
      -DALLOWED_high=low,high -P ${CHECK}
    RESULT_VARIABLE result ERROR_VARIABLE output OUTPUT_QUIET)
  if(expected STREQUAL "")
    if(NOT result EQUAL 0)
      list(APPEND failures "refused in ${folder}/: ${line}\n${output}")
    endif()
  elseif(result EQUAL 0)
    list(APPEND failures "let through in ${folder}/: ${line}")
  else()
    string(FIND "${output}" "${expected}" at)
    if(at EQUAL -1)
      list(APPEND failures "refused for another reason in ${folder}/: ${line}\n${output}")
    endif()
  endif()
  math(EXPR index "${index} + 1")
endforeach()

if(failures)
  list(JOIN failures "\n" text)
  message(FATAL_ERROR "${text}")
endif()
