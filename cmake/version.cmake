# The one version of Klangformer: the project version above, given to the
# code as a generated header, so that every --version, the man pages and
# the Debian package say the same. Link klangformer_version and include
# "klangformer_version.h".
configure_file(${CMAKE_CURRENT_LIST_DIR}/klangformer_version.h.in
               ${CMAKE_BINARY_DIR}/generated/klangformer_version.h @ONLY)
add_library(klangformer_version INTERFACE)
target_include_directories(klangformer_version INTERFACE ${CMAKE_BINARY_DIR}/generated)
