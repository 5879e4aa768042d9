# The fuzz harnesses and what they share (the fresh machine, the caught
# program end, the scratch folder), listed once: each fuzzer links this
# library, and the test binary replays the kept inputs through it.
add_library(klangformer_fuzz_harnesses STATIC
  ${CMAKE_CURRENT_LIST_DIR}/dialog_fuzz_harness.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fresh_machine.cpp
  ${CMAKE_CURRENT_LIST_DIR}/program_end.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scratch_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scratch_folder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/session_fuzz_harness.cpp
  ${CMAKE_CURRENT_LIST_DIR}/song_fuzz_harness.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tool_readers_fuzz_harness.cpp)
target_link_libraries(klangformer_fuzz_harnesses PUBLIC klangformer_program klangformer_bank_commands)
