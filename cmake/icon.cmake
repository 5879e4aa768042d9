# The icon, drawn from the editor's own screen: the first screen on the
# demo song as the headless host captures it (desktop/icon.script), a
# square of it scaled down to each size by make_icon. The desktop entry's
# icons and the web page's are the same pictures: the web build runs the
# program built for node, whose captures are the native build's byte for
# byte.
#
# klangformer_icons(FOLDER SIZE...) draws FOLDER/SIZE/klangformer.png for
# each size and sets KLANGFORMER_ICON_FILES (the files) in the caller's
# scope.

# The square: the top left of the carrier's sliders, which reads as the
# editor even at 48 pixels.
set(KLANGFORMER_ICON_SQUARE 10 8 200)

function(klangformer_icons folder)
  set(sizes ${ARGN})
  if(EMSCRIPTEN)
    set(program ${NODE_JS_EXECUTABLE} $<TARGET_FILE:klangformer>)
  else()
    set(program $<TARGET_FILE:klangformer>)
  endif()
  set(files "")
  set(arguments "")
  foreach(size ${sizes})
    list(APPEND files ${folder}/${size}/klangformer.png)
    list(APPEND arguments ${folder}/${size}/klangformer.png ${size})
  endforeach()
  add_custom_command(
    OUTPUT ${files}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${folder}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}/capture
    COMMAND ${CMAKE_COMMAND} -E env KLANGFORMER_HOST=headless
            KLANGFORMER_SCRIPT=${CMAKE_SOURCE_DIR}/desktop/icon.script KLANGFORMER_CAPTURE=${folder}/capture
            sh -c "exec \"$@\" DEMO.CMF >/dev/null" sh ${program}
    COMMAND ${CMAKE_COMMAND} -E chdir ${folder} ${CMAKE_COMMAND} -E make_directory ${sizes}
    COMMAND ${make_icon_COMMAND} ${folder}/capture/icon.png ${KLANGFORMER_ICON_SQUARE} ${arguments}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${folder}/capture
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/demo
    DEPENDS klangformer ${make_icon_DEPENDS} demo_song ${CMAKE_BINARY_DIR}/demo/DEMO.CMF
            ${CMAKE_SOURCE_DIR}/desktop/icon.script
    COMMENT "Drawing the icon from the editor's screen"
    VERBATIM)
  set(KLANGFORMER_ICON_FILES ${files} PARENT_SCOPE)
endfunction()
