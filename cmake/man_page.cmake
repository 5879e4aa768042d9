# Writes a section-1 man page from a command's own --help, so that the two
# cannot drift apart (run by the build with cmake -P):
#
#   cmake -DCOMMAND=path/to/tool -DNAME=tool -DSUMMARY="what it is" -DVERSION=1.0
#         [-DCOMMANDS_FROM_HELP=ON] [-DSEE_ALSO=x,y] -DOUTPUT=tool.1 -P man_page.cmake
#
# The first line of the help, when it starts with "usage: ", becomes the
# synopsis; the rest is kept as it stands, line for line, a line such as
# "Options:" starting a section of that name. With
# COMMANDS_FROM_HELP, each command the help lists follows with its own
# "TOOL COMMAND --help" under COMMANDS.

foreach(variable COMMAND NAME SUMMARY VERSION OUTPUT)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "man_page.cmake: ${variable} is not given")
  endif()
endforeach()

# The help text of a command line; empty when it gives none.
function(help_text output)
  execute_process(COMMAND ${ARGN} OUTPUT_VARIABLE text ERROR_VARIABLE errors RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    set(text "")
  endif()
  set(${output} "${text}" PARENT_SCOPE)
endfunction()

# Text as roff shows it literally: backslashes and minus signs escaped.
function(roff_text output text)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  set(${output} "${text}" PARENT_SCOPE)
endfunction()

# Lines of text kept as they stand (between .nf and .fi): each starts with
# \& so that none is taken for a request.
function(roff_lines output text)
  roff_text(text "${text}")
  string(REGEX REPLACE "\n$" "" text "${text}")
  string(REPLACE "\n" "\n\\&" text "${text}")
  set(${output} ".nf\n\\&${text}\n.fi\n" PARENT_SCOPE)
endfunction()

# A help text as a synopsis and the lines behind it.
function(split_usage text synopsis rest)
  string(FIND "${text}" "\n" end)
  string(SUBSTRING "${text}" 0 ${end} first)
  if(first MATCHES "^[Uu]sage: (.*)")
    set(${synopsis} "${CMAKE_MATCH_1}" PARENT_SCOPE)
    math(EXPR end "${end} + 1")
    string(SUBSTRING "${text}" ${end} -1 text)
    set(${rest} "${text}" PARENT_SCOPE)
  else()
    set(${synopsis} "" PARENT_SCOPE)
    set(${rest} "${text}" PARENT_SCOPE)
  endif()
endfunction()

# The body of a help text as sections: a line of its own such as
# "Options:" or "Exit status:" starts the section of that name, and what
# comes before the first is the DESCRIPTION.
function(help_sections output text)
  set(page "")
  set(heading "DESCRIPTION")
  set(block "")
  string(APPEND text "\nEnd:\n")  # closes the last section
  while(NOT text STREQUAL "")
    string(FIND "${text}" "\n" end)
    if(end EQUAL -1)
      set(line "${text}")
      set(text "")
    else()
      string(SUBSTRING "${text}" 0 ${end} line)
      math(EXPR end "${end} + 1")
      string(SUBSTRING "${text}" ${end} -1 text)
    endif()
    if(line MATCHES "^([A-Z][A-Za-z ]*):$")
      string(TOUPPER "${CMAKE_MATCH_1}" next_heading)
      string(REGEX REPLACE "^\n+" "" block "${block}")
      string(REGEX REPLACE "\n+$" "" block "${block}")
      if(NOT block STREQUAL "")
        roff_lines(block "${block}\n")
        string(APPEND page ".SH ${heading}\n${block}")
      endif()
      set(heading "${next_heading}")
      set(block "")
    else()
      string(APPEND block "${line}\n")
    endif()
  endwhile()
  set(${output} "${page}" PARENT_SCOPE)
endfunction()

help_text(help "${COMMAND}" --help)
if(help STREQUAL "")
  message(FATAL_ERROR "${COMMAND} --help gives no help")
endif()
split_usage("${help}" synopsis description)

string(TOUPPER "${NAME}" title)
roff_text(summary "${SUMMARY}")
set(page ".TH ${title} 1 \"\" \"Klangformer ${VERSION}\" \"User Commands\"\n")
roff_text(name "${NAME}")
string(APPEND page ".SH NAME\n${name} \\- ${summary}\n")
if(NOT synopsis STREQUAL "")
  roff_text(synopsis "${synopsis}")
  string(APPEND page ".SH SYNOPSIS\n.nf\n${synopsis}\n.fi\n")
endif()
# The commands of a tool that has them: the first words of the help's lines
# that start with two blanks and a lower-case letter, those that answer
# "TOOL WORD --help".
set(subcommands "")
if(COMMANDS_FROM_HELP)
  string(REGEX MATCHALL "\n  [a-z][a-z0-9-]*" starts "\n${description}")
  foreach(start ${starts})
    string(STRIP "${start}" start)
    list(APPEND subcommands "${start}")
  endforeach()
  list(REMOVE_DUPLICATES subcommands)
  if(subcommands STREQUAL "")
    message(FATAL_ERROR "${COMMAND} --help lists no commands")
  endif()
endif()

help_sections(description "${description}")
string(APPEND page "${description}")

if(NOT subcommands STREQUAL "")
  string(APPEND page ".SH COMMANDS\n")
  foreach(sub ${subcommands})
    help_text(sub_help "${COMMAND}" ${sub} --help)
    if(sub_help STREQUAL "")  # a line of the help that names no command
      continue()
    endif()
    split_usage("${sub_help}" sub_synopsis sub_description)
    if(sub_synopsis STREQUAL "")
      set(sub_synopsis "${NAME} ${sub}")
    endif()
    roff_text(sub_synopsis "${sub_synopsis}")
    roff_lines(sub_description "${sub_description}")
    string(APPEND page ".TP\n.B ${sub_synopsis}\n${sub_description}")
  endforeach()
endif()

if(DEFINED SEE_ALSO AND NOT SEE_ALSO STREQUAL "")
  set(references "")
  string(REPLACE "," ";" see_also "${SEE_ALSO}")
  foreach(other ${see_also})
    roff_text(other "${other}")
    list(APPEND references "\\fB${other}\\fR(1)")
  endforeach()
  list(JOIN references ", " references)
  string(APPEND page ".SH SEE ALSO\n${references}\n")
endif()

file(WRITE "${OUTPUT}" "${page}")
