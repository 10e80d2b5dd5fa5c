# The Debian package: `cpack -G DEB` in the build folder (scripts/package.sh
# does it and names the file). It holds exactly what the install rules
# install, under /usr: the programs in /usr/games, everything else in
# /usr/share.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME varnelle)
set(CPACK_PACKAGE_VERSION ${VARNELLE_VERSION})
set(CPACK_PACKAGE_VENDOR "The Varnelle developers")
set(CPACK_PACKAGE_CONTACT "${VARNELLE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "mine-sweeping game on a board of triangles")
set(CPACK_PACKAGE_DESCRIPTION "Varnelle is a mine-sweeping puzzle whose board is a grid of triangles;
each triangle touches up to twelve others. It comes as two programs:
ostrel32f draws its own window with LED counters, ostrel32 shows the time
and the mines left in its window title and can open a whole move at once.
Three preset boards, custom boards up to 50 by 50, best times, an
auto-pilot, scales of 1, 2 and 3, and sound cues. The game's texts are
Japanese.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VARNELLE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the programs link come from dpkg-shlibdeps; Qt's window
# system plug-ins are loaded at run time and are named here (qt6-wayland
# runs the programs natively in a Wayland session). The Japanese texts need
# a font that has them; SDL2_mixer plays the cues.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "fonts-ipafont-gothic | fonts-noto-cjk, libsdl2-mixer-2.0-0, qt6-wayland")
# Packaged files belong to root, folders 0755, files 0644, programs 0755.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
