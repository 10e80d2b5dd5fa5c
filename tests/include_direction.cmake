# Fails when a core source file includes what its folder may not use. Both
# include forms are read:
#   - a project header (its first path part is a folder of the source tree,
#     quoted or in angle brackets) must come from the folder itself or from a
#     folder it links, as ALLOWED_<folder> says;
#   - any other header must be one of the standard C++ or system headers
#     listed below, so Qt (in any spelling), X, SDL or any other toolkit is
#     refused without a list of toolkits to keep up to date.
# Run as
#   cmake -DSOURCE_DIR=<root> -DFOLDERS=a,b -DALLOWED_a=a -DALLOWED_b=a,b
#         -P include_direction.cmake
# tests/CMakeLists.txt passes the allowed folders read from each library's
# link line, so the two cannot disagree.
cmake_minimum_required(VERSION 3.25)

# Headers of the C++ standard library and the POSIX calls the settings use.
set(standard_headers
  algorithm any array atomic bit bitset cassert cctype cerrno cfloat charconv chrono cinttypes
  climits cmath compare concepts cstddef cstdint cstdio cstdlib cstring ctime cwchar deque
  exception filesystem format functional initializer_list iomanip ios iosfwd iostream istream
  iterator limits list map memory mutex new numbers numeric optional ostream queue random
  ranges ratio set source_location span sstream stack stdexcept streambuf string string_view
  system_error thread tuple type_traits typeinfo unordered_map unordered_set utility variant
  vector version)
set(system_headers
  dirent.h errno.h fcntl.h limits.h pwd.h signal.h stdio.h stdlib.h string.h time.h unistd.h
  sys/file.h sys/stat.h sys/time.h sys/types.h)

string(REPLACE "," ";" folders "${FOLDERS}")
file(GLOB top_entries LIST_DIRECTORIES true RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*)
set(project_folders "")
foreach(entry ${top_entries})
  if(IS_DIRECTORY ${SOURCE_DIR}/${entry})
    list(APPEND project_folders ${entry})
  endif()
endforeach()

set(faults "")
foreach(folder ${folders})
  string(REPLACE "," ";" allowed "${ALLOWED_${folder}}")
  file(GLOB_RECURSE sources ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
  foreach(source ${sources})
    file(STRINGS ${source} lines REGEX "^[ \t]*#[ \t]*include")
    file(RELATIVE_PATH shown ${SOURCE_DIR} ${source})
    foreach(line ${lines})
      if(NOT line MATCHES "#[ \t]*include[ \t]*([<\"])([^>\"]*)[>\"]")
        list(APPEND faults "${shown}: an include this check cannot read: ${line}")
        continue()
      endif()
      set(form "${CMAKE_MATCH_1}")
      set(header "${CMAKE_MATCH_2}")
      set(first "")
      if(header MATCHES "^([^/]+)/")
        set(first ${CMAKE_MATCH_1})
      endif()
      if(first AND first IN_LIST project_folders)
        if(NOT first IN_LIST allowed)
          list(APPEND faults "${shown}: ${folder}/ may not include ${first}/: ${line}")
        endif()
      elseif(form STREQUAL "\"")
        list(APPEND faults "${shown}: a quoted header outside the project's folders: ${line}")
      elseif(NOT header IN_LIST standard_headers AND NOT header IN_LIST system_headers)
        list(APPEND faults "${shown}: not a standard or system header: ${line}")
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n" text)
  message(FATAL_ERROR "includes against the allowed direction:\n${text}")
endif()
