// The editor's command line as the machine takes it. Options are the
// machine's (the program knows none): --help and --version are answered,
// and an unknown option refused, before the machine boots. A song named
// by a path is found on the host: its folder becomes DOS's current
// directory and the program is handed the name DOS sees for it there.
#pragma once

#include <string>
#include <vector>

namespace machine {

struct CommandLine {
  std::vector<std::string> arguments;  // what the program is handed, options taken out
  std::string song_folder;             // the host folder DOS is to work in, or "" for the host's own
};

// Ends the process for --help or -h (the help on standard output, exit
// 0), --version (exit 0) and an unknown option (one line naming it on
// standard error, exit 2). Options stand before the song: "--" or the
// first other argument ends them.
CommandLine ReadCommandLine(int argc, char** argv);

// The first argument as the program is to see it. One with a '/' is a
// host path: when its folder exists, song_folder := that folder. The file
// named (".cmf" added when the name has no dot, as the program adds it)
// is then looked up there, or in the current folder for a plain name:
// the argument becomes the name DOS sees for it (its alias when the name
// is long). A file there that DOS cannot reach (a twin of another in
// another case, a hidden name) ends the process with a line saying so and
// exit code 66. A name no file has, a DOS path (with '\\'), and a path
// whose folder does not exist are left to the program's own rules.
std::string SongArgument(const std::string& argument, std::string& song_folder);

// After the machine has booted: DOS's current directory := the song's
// folder, when the command line named one.
void EnterSongFolder(const CommandLine& command_line);

// The help text, as --help prints it (and the manual page is made from).
extern const char* const kHelpText;

}  // namespace machine
