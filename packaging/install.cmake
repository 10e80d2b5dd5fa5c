# Install rules: `cmake --install build --prefix P` gives a tree that runs
# from anywhere, because the programs find their data folder relative to
# themselves.
#
#   P/games/ostrel32f, P/games/ostrel32        the programs
#   P/share/varnelle/*.wav                     the cue sounds
#   P/share/applications/*.desktop             menu entries
#   P/share/icons/hicolor/*/apps/varnelle*     the icon, and its symbolic form
#   P/share/metainfo/*.metainfo.xml            software-centre metadata
#   P/share/man/man6/*.6.gz                    manual pages
#   P/share/doc/varnelle/                      player's guide, copyright, changelog
include(GNUInstallDirs)

# Debian keeps games in games/ beside bin/ (/usr/games, /usr/local/games are
# on its default PATH); pass -DVARNELLE_INSTALL_BINDIR=bin for bin/.
set(VARNELLE_INSTALL_BINDIR "games" CACHE STRING "Folder of the programs, relative to the prefix")
set(VARNELLE_INSTALL_DATADIR "${CMAKE_INSTALL_DATADIR}/varnelle"
    CACHE STRING "Folder of the game's data files, relative to the prefix")
# Who answers for the package (its control file and changelog).
set(VARNELLE_MAINTAINER "The Varnelle developers <maintainers@varnelle.org>"
    CACHE STRING "Package maintainer, as Name <address>")
# Where the public copies of the README's screenshots are, for the metadata.
set(VARNELLE_SCREENSHOT_URL "https://varnelle.org/screenshots"
    CACHE STRING "Web folder holding the screenshots named in the AppStream metadata")

# The data folder as seen from the programs' folder, built into the programs.
file(RELATIVE_PATH varnelle_data_from_program "/prefix/${VARNELLE_INSTALL_BINDIR}"
     "/prefix/${VARNELLE_INSTALL_DATADIR}")
target_compile_definitions(varnelle_shell PRIVATE
  VARNELLE_DATA_FROM_PROGRAM="${varnelle_data_from_program}")

install(TARGETS ostrel32f ostrel32 RUNTIME DESTINATION ${VARNELLE_INSTALL_BINDIR})
install(FILES ${varnelle_waves} DESTINATION ${VARNELLE_INSTALL_DATADIR})

set(varnelle_packaging_dir ${CMAKE_CURRENT_LIST_DIR})
set(varnelle_desktop_files
  ${varnelle_packaging_dir}/ostrel32f.desktop
  ${varnelle_packaging_dir}/ostrel32.desktop)
install(FILES ${varnelle_desktop_files} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# The icon in every size the theme asks for, generated from the built-in art.
add_subdirectory(${PROJECT_SOURCE_DIR}/tools/icongen ${CMAKE_BINARY_DIR}/tools/icongen)
set(varnelle_icon_dir ${CMAKE_BINARY_DIR}/share/icons)
set(varnelle_icons)
foreach(size 16 22 24 32 48 64 128 256)
  list(APPEND varnelle_icons ${varnelle_icon_dir}/hicolor/${size}x${size}/apps/varnelle.png)
endforeach()
list(APPEND varnelle_icons ${varnelle_icon_dir}/hicolor/scalable/apps/varnelle.svg
                           ${varnelle_icon_dir}/hicolor/symbolic/apps/varnelle-symbolic.svg)
add_custom_command(
  OUTPUT ${varnelle_icons}
  COMMAND varnelle_icongen ${varnelle_icon_dir}
  DEPENDS varnelle_icongen
  COMMENT "Drawing the icon theme's pictures from the built-in art"
  VERBATIM)
add_custom_target(varnelle_icons ALL DEPENDS ${varnelle_icons})
install(DIRECTORY ${varnelle_icon_dir}/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

set(varnelle_metainfo ${CMAKE_BINARY_DIR}/share/metainfo/org.varnelle.Varnelle.metainfo.xml)
configure_file(${varnelle_packaging_dir}/org.varnelle.Varnelle.metainfo.xml.in
               ${varnelle_metainfo} @ONLY)
install(FILES ${varnelle_metainfo} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Manual pages, the player's guide and the changes, compressed as Debian
# keeps them (gzip -n: no name or time stamp, so a rebuild gives the same
# bytes).
set(varnelle_share_dir ${CMAKE_BINARY_DIR}/share)
set(varnelle_gzipped)
# Both pages come from one text; what differs between the editions is set
# here (in roff, like the text). A value that adds lines starts with its own
# line break, so that an empty one leaves no blank line in the page.
set(PAGE_PROGRAM ostrel32f)
set(PAGE_TITLE OSTREL32F)
set(PAGE_EDITION A)
set(PAGE_OTHER ostrel32)
set(PAGE_DESCRIPTION [=[.B ostrel32f
draws its whole window itself, with LED counters for the time and the mines left above the
board, and offers automatic and manual (F5) repainting of the window.]=])
set(PAGE_F5_KEY [=[

.TP
.B F5
Repaint the window.]=])
set(PAGE_GAME_OPTIONS [=[

.TP
.BR "\*[jSound]" " (S)"
Play the sound cues.
.TP
.BR "\*[jAutoRef]" " (R)"
Repaint the window by itself when it shows again; unchecked, it stays plain silver until
F5, a new game or a new scale.]=])
set(PAGE_SCALE_NOTE "The game goes on at the new scale.")
set(PAGE_HELP_REPAINT [=[

.TP
.BR "\*[jManRef]" " (R)"
Repaint the window now (F5).]=])
set(PAGE_INI_KEYS "DispBomb, NX, Sound, CTRL and AutoRefresh")
configure_file(${varnelle_packaging_dir}/varnelle.6.in ${varnelle_share_dir}/man/ostrel32f.6 @ONLY)

set(PAGE_PROGRAM ostrel32)
set(PAGE_TITLE OSTREL32)
set(PAGE_EDITION B)
set(PAGE_OTHER ostrel32f)
set(PAGE_DESCRIPTION [=[.B ostrel32
keeps a picture of the board, shows the time and the mines left in the window title, and
can show a whole move at once (the option
.BR "\*[jAllOpen]" ).
A left click on the thin border around the picture also starts a new game.]=])
set(PAGE_F5_KEY "")
set(PAGE_GAME_OPTIONS [=[

.TP
.BR "\*[jAllOpen]" " (O)"
Show a whole move at once instead of triangle by triangle.
.TP
.BR "\*[jSound]" " (S)"
Play the sound cues.]=])
set(PAGE_SCALE_NOTE "Choosing a scale other than the current one starts a new game.")
set(PAGE_HELP_REPAINT "")
set(PAGE_INI_KEYS "DispBomb, NX, AllOpen, Sound and CTRL")
configure_file(${varnelle_packaging_dir}/varnelle.6.in ${varnelle_share_dir}/man/ostrel32.6 @ONLY)
list(APPEND varnelle_gzipped ${varnelle_share_dir}/man/ostrel32f.6 ${varnelle_share_dir}/man/ostrel32.6)
configure_file(${PROJECT_SOURCE_DIR}/docs/guide.md ${varnelle_share_dir}/doc/guide.md COPYONLY)
configure_file(${PROJECT_SOURCE_DIR}/CHANGELOG.md ${varnelle_share_dir}/doc/changelog COPYONLY)
list(APPEND varnelle_gzipped ${varnelle_share_dir}/doc/guide.md ${varnelle_share_dir}/doc/changelog)
set(varnelle_gz_files)
foreach(file ${varnelle_gzipped})
  get_filename_component(name ${file} NAME)
  set(gz ${varnelle_share_dir}/gz/${name}.gz)
  add_custom_command(
    OUTPUT ${gz}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${varnelle_share_dir}/gz
    COMMAND sh -c "gzip -9n < \"$1\" > \"$2\"" gzip ${file} ${gz}
    DEPENDS ${file}
    VERBATIM)
  list(APPEND varnelle_gz_files ${gz})
endforeach()
add_custom_target(varnelle_gzipped ALL DEPENDS ${varnelle_gz_files})
install(FILES ${varnelle_share_dir}/gz/ostrel32f.6.gz ${varnelle_share_dir}/gz/ostrel32.6.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# The player's guide and the package's papers (the licence in Debian's
# machine-readable form, the one copy of it the package carries).
set(varnelle_doc_dir ${CMAKE_INSTALL_DATADIR}/doc/varnelle)
install(FILES ${varnelle_share_dir}/gz/guide.md.gz ${PROJECT_SOURCE_DIR}/debian/copyright
              ${varnelle_share_dir}/gz/changelog.gz
        DESTINATION ${varnelle_doc_dir})
