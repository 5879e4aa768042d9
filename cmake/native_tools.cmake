# Programs that the build runs on the build machine (font generators, the
# demo song's writer). In a native build they are ordinary executables; in
# the web build the cross compiler would make them wasm, so they are
# compiled with the build machine's own C++ compiler instead.
#
# klangformer_native_tool(NAME SOURCE [INCLUDES FOLDER...]) sets NAME_COMMAND
# (what to run) and NAME_DEPENDS (what a custom command depends on) in the
# caller's scope; INCLUDES are system header folders it reads.

if(EMSCRIPTEN)
  find_program(KLANGFORMER_NATIVE_CXX NAMES c++ g++ clang++ REQUIRED
               DOC "The build machine's C++ compiler, for the generators the web build runs")
endif()

function(klangformer_native_tool name source)
  cmake_parse_arguments(PARSE_ARGV 2 tool "" "" "INCLUDES")
  if(NOT EMSCRIPTEN)
    add_executable(${name} ${source})
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
    if(tool_INCLUDES)
      target_include_directories(${name} SYSTEM PRIVATE ${tool_INCLUDES})
    endif()
    set(${name}_COMMAND ${name} PARENT_SCOPE)
    set(${name}_DEPENDS ${name} PARENT_SCOPE)
    return()
  endif()
  set(_binary "${CMAKE_BINARY_DIR}/native/${name}")
  list(TRANSFORM tool_INCLUDES PREPEND "-isystem")
  add_custom_command(
    OUTPUT "${_binary}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/native"
    COMMAND "${KLANGFORMER_NATIVE_CXX}" -std=c++20 -O2 "-I${CMAKE_SOURCE_DIR}" ${tool_INCLUDES} "${source}" -o "${_binary}"
    DEPENDS "${source}"
    COMMENT "Compiling the build tool ${name} for the build machine"
    VERBATIM)
  # A target of the tool's name makes the rule known to custom commands of
  # other folders too.
  add_custom_target(${name} DEPENDS "${_binary}")
  set(${name}_COMMAND "${_binary}" PARENT_SCOPE)
  set(${name}_DEPENDS ${name} "${_binary}" PARENT_SCOPE)
endfunction()
