# Generated font sources (the 8 x 8 bitmap font and the stroked fonts).
#
# The glyphs come from Debian's font packages at build time; the generators
# in tools/fontgen write C++ sources into the build tree, which are linked
# into the machine library. Nothing generated is kept in the repository.

set(KLANGFORMER_CONSOLE_FONT "/usr/share/consolefonts/Uni2-VGA8.psf.gz"
    CACHE FILEPATH "8 x 8 PSF1 console font (gzip-compressed), package console-setup-linux")
set(KLANGFORMER_HERSHEY_DIR "/usr/share/hershey-fonts"
    CACHE PATH "Directory of the Hershey .jhf fonts, package hershey-fonts-data")

if(NOT EXISTS "${KLANGFORMER_CONSOLE_FONT}")
  message(FATAL_ERROR "Console font ${KLANGFORMER_CONSOLE_FONT} not found (install console-setup-linux)")
endif()

set(KLANGFORMER_FONT_DIR "${CMAKE_BINARY_DIR}/generated/fonts")
file(MAKE_DIRECTORY "${KLANGFORMER_FONT_DIR}")

klangformer_native_tool(psf_to_cpp "${CMAKE_SOURCE_DIR}/tools/fontgen/psf_to_cpp.cpp")
klangformer_native_tool(jhf_to_cpp "${CMAKE_SOURCE_DIR}/tools/fontgen/jhf_to_cpp.cpp")

set(KLANGFORMER_FONT_SOURCES "")

# The bitmap font: decompress, then convert.
set(_psf "${KLANGFORMER_FONT_DIR}/Uni2-VGA8.psf")
add_custom_command(
  OUTPUT "${_psf}"
  COMMAND sh -c "gzip -dc \"$0\" > \"$1\"" "${KLANGFORMER_CONSOLE_FONT}" "${_psf}"
  DEPENDS "${KLANGFORMER_CONSOLE_FONT}"
  COMMENT "Decompressing the 8 x 8 console font"
  VERBATIM)
add_custom_command(
  OUTPUT "${KLANGFORMER_FONT_DIR}/vga8_font.cpp"
  COMMAND ${psf_to_cpp_COMMAND} "${_psf}" kVga8Bitmap "${KLANGFORMER_FONT_DIR}/vga8_font.cpp"
  DEPENDS ${psf_to_cpp_DEPENDS} "${_psf}"
  COMMENT "Generating the 8 x 8 bitmap font"
  VERBATIM)
list(APPEND KLANGFORMER_FONT_SOURCES "${KLANGFORMER_FONT_DIR}/vga8_font.cpp")

# The stroked fonts: file, symbol, generated source.
set(_stroke_fonts
  "timesrb.jhf,kTriplexStrokes,triplex_font.cpp"
  "futural.jhf,kSmallStrokes,small_font.cpp"
  "futuram.jhf,kSansSerifStrokes,sans_serif_font.cpp"
  "gothgbt.jhf,kGothicStrokes,gothic_font.cpp")
foreach(_entry IN LISTS _stroke_fonts)
  string(REPLACE "," ";" _entry "${_entry}")
  list(GET _entry 0 _file)
  list(GET _entry 1 _symbol)
  list(GET _entry 2 _output)
  set(_input "${KLANGFORMER_HERSHEY_DIR}/${_file}")
  if(NOT EXISTS "${_input}")
    message(FATAL_ERROR "Hershey font ${_input} not found (install hershey-fonts-data)")
  endif()
  add_custom_command(
    OUTPUT "${KLANGFORMER_FONT_DIR}/${_output}"
    COMMAND ${jhf_to_cpp_COMMAND} "${_input}" ${_symbol} "${KLANGFORMER_FONT_DIR}/${_output}"
    DEPENDS ${jhf_to_cpp_DEPENDS} "${_input}"
    COMMENT "Generating the stroked font ${_symbol} from ${_file}"
    VERBATIM)
  list(APPEND KLANGFORMER_FONT_SOURCES "${KLANGFORMER_FONT_DIR}/${_output}")
endforeach()
