# The Debian package: `cpack -G DEB` in a build folder packs what
# cmake/install.cmake installs, under /usr. Its dependencies are those of
# the libraries the binaries actually link, found by dpkg-shlibdeps.
set(CPACK_PACKAGE_NAME klangformer)
set(CPACK_PACKAGE_VENDOR "The Klangformer developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor for the FM instruments of CMF songs")
set(CPACK_PACKAGE_DESCRIPTION
    "Klangformer is a mouse-driven editor for the FM instruments of songs in
the CMF format, made for the two-operator OPL2 FM synthesiser. It runs on a
DOS PC rebuilt in software, in an SDL2 window with sound.
Beside it, klangformer-bank lists, converts and exchanges instruments
between songs, SBI files and the common OPL banks (IBK, BNK, OP2, TMB,
WOPL), and klangformer-render
plays a song or one instrument's note into a WAV file.")
set(KLANGFORMER_PACKAGE_MAINTAINER "The Klangformer developers" CACHE STRING "The Maintainer field of the Debian package")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${KLANGFORMER_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_GENERATOR DEB)
include(CPack)
