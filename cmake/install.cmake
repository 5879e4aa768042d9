# What `cmake --install` puts where: the editor and both tools in bin/, a
# man page for each made from its own --help, the desktop entry with an
# icon drawn from the editor's own screen, the file types of songs and
# instruments, the demo song, and the licence. Included from the top
# CMakeLists.txt once every target is known.
include(GNUInstallDirs)

install(TARGETS klangformer klangformer-bank klangformer-render RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Man pages: each command's --help, through cmake/man_page.cmake into roff,
# compressed as Debian keeps them.
set(KLANGFORMER_MAN_DIR ${CMAKE_BINARY_DIR}/man)
set(KLANGFORMER_MAN_PAGES "")
function(klangformer_man_page target summary)
  set(page ${KLANGFORMER_MAN_DIR}/${target}.1)
  set(others klangformer klangformer-bank klangformer-render)
  list(REMOVE_ITEM others ${target})
  list(JOIN others "," see_also)
  add_custom_command(
    OUTPUT ${page}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${KLANGFORMER_MAN_DIR}
    COMMAND ${CMAKE_COMMAND} -DCOMMAND=$<TARGET_FILE:${target}> -DNAME=${target} -DSUMMARY=${summary}
            -DVERSION=${PROJECT_VERSION} -DSEE_ALSO=${see_also} ${ARGN} -DOUTPUT=${page}
            -P ${CMAKE_SOURCE_DIR}/cmake/man_page.cmake
    COMMAND gzip -9nf ${page}
    DEPENDS ${target} ${CMAKE_SOURCE_DIR}/cmake/man_page.cmake
    COMMENT "Writing the man page of ${target}"
    VERBATIM)
  set(KLANGFORMER_MAN_PAGES ${KLANGFORMER_MAN_PAGES} ${page}.gz PARENT_SCOPE)
endfunction()
klangformer_man_page(klangformer "editor for the FM instruments of CMF songs")
klangformer_man_page(klangformer-bank "instruments of CMF songs, SBI files and OPL banks listed, converted and put into songs"
                     -DCOMMANDS_FROM_HELP=ON)
klangformer_man_page(klangformer-render "a CMF song, or one instrument's note, played into a WAV file")
add_custom_target(man_pages ALL DEPENDS ${KLANGFORMER_MAN_PAGES})
install(FILES ${KLANGFORMER_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The icon in the sizes of the desktop's icon theme (cmake/icon.cmake).
set(KLANGFORMER_ICON_SIZES 48 128 256)
set(KLANGFORMER_ICON_DIR ${CMAKE_BINARY_DIR}/icons)
klangformer_icons(${KLANGFORMER_ICON_DIR} ${KLANGFORMER_ICON_SIZES})
add_custom_target(icons ALL DEPENDS ${KLANGFORMER_ICON_FILES})
foreach(size ${KLANGFORMER_ICON_SIZES})
  install(FILES ${KLANGFORMER_ICON_DIR}/${size}/klangformer.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

install(FILES ${CMAKE_SOURCE_DIR}/desktop/klangformer.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/desktop/klangformer-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
        RENAME klangformer.xml)
install(FILES ${CMAKE_BINARY_DIR}/demo/DEMO.CMF DESTINATION ${CMAKE_INSTALL_DATADIR}/klangformer)
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_SOURCE_DIR}/NOTICE ${CMAKE_SOURCE_DIR}/README.md
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME copyright)

# Installed straight into a system (no DESTDIR: not a package being
# staged), the desktop learns the new file types and entry at once; a
# Debian package leaves that to the triggers of shared-mime-info and
# desktop-file-utils.
install(CODE [[
  if("$ENV{DESTDIR}" STREQUAL "")
    find_program(update_mime update-mime-database)
    find_program(update_desktop update-desktop-database)
    if(update_mime)
      execute_process(COMMAND ${update_mime} "${CMAKE_INSTALL_PREFIX}/share/mime")
    endif()
    if(update_desktop)
      execute_process(COMMAND ${update_desktop} "${CMAKE_INSTALL_PREFIX}/share/applications")
    endif()
  endif()
]])
