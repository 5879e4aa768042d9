// The program's entry and exit: the checks of the machine in their fixed
// order, the choice of the song, the editor, and the exit lines.
#pragma once

#include <string>
#include <vector>

// The name of the song to load: at most 12 characters, no path rules.
extern std::string song_file_name;

// song_file_name := value, cut to 12 characters.
void AssignSongFileName(const std::string& value);
// The song file named by a command-line argument: ".cmf" appended when it
// has no dot, then cut to 12 characters.
std::string SongFileNameFromArgument(const std::string& argument);

// Runs the program with its command-line arguments (without the program
// name) and ends it; never returns.
[[noreturn]] void RunProgram(const std::vector<std::string>& arguments);
