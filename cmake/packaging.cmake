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
# A name and an address, as Debian's policy asks of a Maintainer; whoever
# builds a package of their own sets theirs.
set(klangformer_maintainer "The Klangformer developers <klangformer@example.org>")
set(KLANGFORMER_PACKAGE_MAINTAINER "${klangformer_maintainer}"
    CACHE STRING "The Maintainer field of the Debian package: NAME <ADDRESS>")
# Build folders made before the field had an address kept the name alone.
if(KLANGFORMER_PACKAGE_MAINTAINER STREQUAL "The Klangformer developers")
  set(KLANGFORMER_PACKAGE_MAINTAINER "${klangformer_maintainer}"
      CACHE STRING "The Maintainer field of the Debian package: NAME <ADDRESS>" FORCE)
endif()
if(NOT KLANGFORMER_PACKAGE_MAINTAINER MATCHES "^[^<>]+ <[^<>@ ]+@[^<>@ ]+>$")
  message(FATAL_ERROR "KLANGFORMER_PACKAGE_MAINTAINER must be NAME <ADDRESS>, not: ${KLANGFORMER_PACKAGE_MAINTAINER}")
endif()
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${KLANGFORMER_PACKAGE_MAINTAINER}")

# The package's changelog, in Debian's form, compressed as Debian's tools
# do it (no name or time stamp in the gzip header).
configure_file(${CMAKE_SOURCE_DIR}/cmake/changelog.in ${CMAKE_BINARY_DIR}/package/changelog @ONLY)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/package/changelog.gz
  COMMAND gzip -9nkf ${CMAKE_BINARY_DIR}/package/changelog
  DEPENDS ${CMAKE_BINARY_DIR}/package/changelog
  COMMENT "Compressing the package's changelog"
  VERBATIM)
add_custom_target(package_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/package/changelog.gz)
install(FILES ${CMAKE_BINARY_DIR}/package/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_GENERATOR DEB)
include(CPack)
