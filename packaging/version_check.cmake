# Stops the configuration when a text that shows the release by itself
# disagrees with VARNELLE_VERSION: the about box's titles (compiled into the
# core, which takes no build-time values), the package name the README's
# commands print, the Debian changelog's and CHANGELOG.md's first entries.
# The pattern's first group is the release.
function(varnelle_check_version file pattern required)
  file(STRINGS ${PROJECT_SOURCE_DIR}/${file} lines REGEX "${pattern}")
  if(required AND NOT lines)
    message(FATAL_ERROR "${file}: no line matches ${pattern}; the version check needs one")
  endif()
  foreach(line ${lines})
    string(REGEX MATCH "${pattern}" found "${line}")
    if(NOT CMAKE_MATCH_1 STREQUAL VARNELLE_VERSION)
      message(FATAL_ERROR
        "${file} shows release ${CMAKE_MATCH_1}, the build's is ${VARNELLE_VERSION}: ${line}")
    endif()
  endforeach()
endfunction()

varnelle_check_version(rules/texts.h "kAboutTitle[AB] = \"[^\"]* V[er ]*([0-9][0-9a-z.]*)\"" TRUE)
varnelle_check_version(README.md "varnelle_([0-9][0-9a-z.]*)-[0-9]+_[a-z0-9]+\\.deb" FALSE)
# The Debian package's release (its changelog's first line) before its
# Debian revision; older entries keep their own releases.
file(STRINGS ${PROJECT_SOURCE_DIR}/debian/changelog varnelle_debian_entry LIMIT_COUNT 1)
if(NOT varnelle_debian_entry MATCHES "^varnelle \\(${VARNELLE_VERSION}-[0-9]+\\) ")
  message(FATAL_ERROR "debian/changelog's first entry is not release ${VARNELLE_VERSION}: "
                      "${varnelle_debian_entry}")
endif()
# The installed list of changes names the current release first.
file(STRINGS ${PROJECT_SOURCE_DIR}/CHANGELOG.md varnelle_changes_entry REGEX "^## " LIMIT_COUNT 1)
if(NOT varnelle_changes_entry STREQUAL "## ${VARNELLE_VERSION}")
  message(FATAL_ERROR "CHANGELOG.md's first entry is not release ${VARNELLE_VERSION}: "
                      "${varnelle_changes_entry}")
endif()
