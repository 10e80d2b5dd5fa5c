# Runs sheetgen on broken copies of the icon art and checks that each one is
# refused with a message naming the fault. Invoked by CTest:
#   cmake -DSHEETGEN=... -DART_DIR=... -DWORK_DIR=... -P check_faults.cmake

file(READ ${ART_DIR}/icon.txt icon)
file(MAKE_DIRECTORY ${WORK_DIR})

set(failures "")
function(expect_refusal name content pattern)
  set(path ${WORK_DIR}/${name}.txt)
  file(WRITE ${path} "${content}")
  execute_process(
    COMMAND ${SHEETGEN} --upper ${ART_DIR}/sheet_upper.txt --led ${ART_DIR}/led_digits.txt
            --icon ${path} --cpp ${WORK_DIR}/${name}.cpp
    RESULT_VARIABLE status ERROR_VARIABLE message OUTPUT_QUIET)
  if(status EQUAL 0)
    set(failures "${failures}\n${name}: accepted")
  elseif(NOT message MATCHES "${name}\\.txt:[0-9]+: error: .*${pattern}")
    set(failures "${failures}\n${name}: unexpected message: ${message}")
  endif()
  set(failures "${failures}" PARENT_SCOPE)
endfunction()

# The first row of the icon picture follows its sprite line.
string(REGEX MATCH "sprite Icon[^\n]*\n([^\n]*)\n" _ "${icon}")
set(first_row "${CMAKE_MATCH_1}")
string(SUBSTRING "${first_row}" 1 -1 tail)  # the row without its first character

string(REPLACE "sprite Icon 0 0 32 32\n${first_row}" "sprite Icon 0 0 32 32\nq${tail}" broken "${icon}")
expect_refusal(unknown_character "${broken}" "unknown character 'q' in column 1")

string(REPLACE "sprite Icon 0 0 32 32\n${first_row}" "sprite Icon 0 0 32 32\n${tail}" broken "${icon}")
expect_refusal(short_row "${broken}" "row 1 of \"Icon\" has 31 characters, expected 32")

string(REPLACE "sprite Icon 0 0 32 32" "sprite Icon 0 0 32 33" broken "${icon}")
expect_refusal(too_tall "${broken}" "lies outside the file's area")

string(REPLACE "sprite Icon 0 0 32 32" "sprite Icon 0 0 32 31" broken "${icon}")
expect_refusal(too_short "${broken}" "unknown statement")

string(REPLACE "sprite Icon 0 0 32 32" "fill Gap 0 31 32 1 _\nsprite Icon 0 0 32 32" broken "${icon}")
expect_refusal(overlap "${broken}" "\"Icon\" overlaps \"Gap\" at x 0, y 31")

string(REPLACE "legend _ transparent" "legend _ transparent\nlegend _ 3" broken "${icon}")
expect_refusal(legend_twice "${broken}" "character '_' is already in the legend")

string(REPLACE "legend W 15" "legend W 16" broken "${icon}")
expect_refusal(bad_index "${broken}" "palette index \"16\" is not 0 to 15")

if(failures)
  message(FATAL_ERROR "sheetgen let malformed art through:${failures}")
endif()
