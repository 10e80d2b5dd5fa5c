# The built-in sprite sheets and the program icon are drawn as text in this
# folder; sheetgen turns them into C++ data at build time. A malformed art
# file stops the build with sheetgen's message (file:line: error: ...).

add_executable(varnelle_sheetgen ${PROJECT_SOURCE_DIR}/tools/sheetgen/sheetgen.cpp)
target_include_directories(varnelle_sheetgen PRIVATE ${PROJECT_SOURCE_DIR})

set(varnelle_art_dir ${CMAKE_CURRENT_LIST_DIR})
set(varnelle_art_files
  ${varnelle_art_dir}/sheet_upper.txt
  ${varnelle_art_dir}/led_digits.txt
  ${varnelle_art_dir}/icon.txt)
set(varnelle_art_cpp ${CMAKE_CURRENT_BINARY_DIR}/built_in_art.cpp)

add_custom_command(
  OUTPUT ${varnelle_art_cpp}
  COMMAND varnelle_sheetgen
    --upper ${varnelle_art_dir}/sheet_upper.txt
    --led ${varnelle_art_dir}/led_digits.txt
    --icon ${varnelle_art_dir}/icon.txt
    --cpp ${varnelle_art_cpp}
  DEPENDS varnelle_sheetgen ${varnelle_art_files}
  COMMENT "Generating the built-in sprite sheets and icon from the text art"
  VERBATIM)

target_sources(varnelle_render PRIVATE ${varnelle_art_cpp})

# Broken art must stop the generator with a message that names the fault.
add_test(NAME sheetgen_refuses_malformed_art
  COMMAND ${CMAKE_COMMAND} -DSHEETGEN=$<TARGET_FILE:varnelle_sheetgen>
    -DART_DIR=${varnelle_art_dir} -DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/sheetgen_faults
    -P ${PROJECT_SOURCE_DIR}/tools/sheetgen/check_faults.cmake)
set_tests_properties(sheetgen_refuses_malformed_art PROPERTIES LABELS core)
