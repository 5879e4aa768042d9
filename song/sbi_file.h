// Writing work_record as an SBI file without ever losing the file it
// replaces: the 52 bytes go to a temporary file in the same directory,
// which takes the old file's place only once it is complete and closed.
#pragma once

#include <cstdint>
#include <string>

// Makes the temporary file for a save to target, open for writing: a new
// file of an 8.3 name beside target that neither "*.sbi" nor "*.cmf"
// lists, never one that was there before. Gives its name and handle, or
// DOS's error code. When every such name is taken, the ones no running
// editor holds (left by runs that were killed) are removed first;
// kFileExists when none comes free even so.
uint16_t CreateTemporaryFile(const std::string& target, std::string& temporary, uint16_t& handle);

// FillSbiHeader with name, then all 52 bytes of work_record into the file
// name. A failure ends the program with the run-time error report (DOS's
// code; 101 for a byte the disk did not store), leaving a file that was
// there as it was and no temporary file behind. A read-only file or a
// directory of that name fails with code 5 before anything is written.
// Without a temporary file to be had, the file is written in place, as
// DOS's create writes it, rather than the save given up.
void WriteSbiFile(const std::string& name);
