# The OPL core of the web build: the same Nuked OPL3 core that Debian's
# libadplug links, compiled from Debian's adplug source package, so that
# the page sounds exactly as the desktop does. The chip drives the core
# through its C interface (<adplug/nukedopl.h>), as on the desktop.
# scripts/fetch-adplug-source takes the package through a private apt
# setup at configure time; KLANGFORMER_ADPLUG_SOURCE names an unpacked
# copy instead.

set(KLANGFORMER_ADPLUG_SOURCE "${CMAKE_BINARY_DIR}/adplug-source"
    CACHE PATH "Debian's adplug source package, unpacked (fetched when absent)")
if(NOT EXISTS "${KLANGFORMER_ADPLUG_SOURCE}/src/nukedopl.c")
  message(STATUS "Fetching Debian's adplug source package into ${KLANGFORMER_ADPLUG_SOURCE}")
  execute_process(
    COMMAND "${CMAKE_SOURCE_DIR}/scripts/fetch-adplug-source" "${KLANGFORMER_ADPLUG_SOURCE}"
    RESULT_VARIABLE _fetched)
  if(NOT _fetched EQUAL 0)
    message(FATAL_ERROR "Could not fetch Debian's adplug source package (scripts/fetch-adplug-source)")
  endif()
endif()

# The machine includes <adplug/nukedopl.h>, as with the installed library.
set(_opl_include "${CMAKE_BINARY_DIR}/include/adplug-source")
file(MAKE_DIRECTORY "${_opl_include}")
file(CREATE_LINK "${KLANGFORMER_ADPLUG_SOURCE}/src" "${_opl_include}/adplug" SYMBOLIC)

add_library(klangformer_opl_core STATIC "${KLANGFORMER_ADPLUG_SOURCE}/src/nukedopl.c")
target_include_directories(klangformer_opl_core SYSTEM PUBLIC "${_opl_include}")
# Compiled as the package has it; its warnings are not ours to mend.
target_compile_options(klangformer_opl_core PRIVATE -w)

# Its licence goes beside the page.
set(KLANGFORMER_OPL_CORE_LICENCE "${KLANGFORMER_ADPLUG_SOURCE}/COPYING")
set(KLANGFORMER_OPL_CORE_COPYRIGHT "${KLANGFORMER_ADPLUG_SOURCE}/debian/copyright")
