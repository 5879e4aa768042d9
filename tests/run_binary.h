// Runs the real program (or a tool) as its own process, for tests of
// start-up, exit lines and exit codes.
#pragma once

#include <map>
#include <string>
#include <vector>

struct ProgramRun {
  int exit_code = -1;
  std::string output;  // stdout
  std::string errors;  // stderr
};

// Runs binary with arguments in directory, with the machine settings in
// environment added to a clean environment (PATH and HOME only).
ProgramRun RunBinary(const std::string& binary, const std::vector<std::string>& arguments, const std::string& directory,
                     const std::map<std::string, std::string>& environment);

// The program on the headless host, with an optional script text.
ProgramRun RunKlangformer(const std::vector<std::string>& arguments, const std::string& directory,
                          std::map<std::string, std::string> environment = {}, const std::string& script = "");

// The same, sent signal_number once the file ready_path exists (a screen
// the script captures, say).
ProgramRun RunKlangformerUntilSignal(const std::vector<std::string>& arguments, const std::string& directory,
                                     std::map<std::string, std::string> environment, const std::string& script,
                                     int signal_number, const std::string& ready_path);

// A fresh empty directory under the system's temporary folder.
std::string MakeTemporaryDirectory();
void WriteFileBytes(const std::string& path, const std::vector<unsigned char>& bytes);
std::vector<unsigned char> ReadFileBytes(const std::string& path);
