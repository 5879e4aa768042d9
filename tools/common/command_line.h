// A tool's command line, read one way for every tool: the options a
// command knows, each a switch or one that takes the next argument as its
// value, and the names (files, numbers) around them. "--" ends the
// options: every argument after it is a name, even one that starts with
// "-"; "-" alone is always a name.
#pragma once

#include <string>
#include <vector>

namespace tools {

struct OptionRule {
  const char* name;              // "--to"
  const char* value = nullptr;   // what its value is ("a format"); none for a switch
  const char* alias = nullptr;   // another spelling ("-o" of "--output")
  bool answers_at_once = false;  // --help, --version: nothing after it is read
};

struct GivenOption {
  std::string name;     // OptionRule::name, whichever spelling was given
  std::string written;  // as the command line spelt it, for messages
  std::string value;
};

struct CommandLine {
  std::vector<std::string> names;    // everything that is not an option, in order
  std::vector<GivenOption> options;  // in the order given
};

// Reads arguments against options into line; returns the usage error
// ("unknown option --frob", "--to needs a format") or an empty text.
std::string ReadCommandLine(const std::vector<std::string>& arguments, const std::vector<OptionRule>& options,
                            CommandLine& line);

// Whether the option of that name was given; the value given it last.
bool Given(const CommandLine& line, const std::string& name);
std::string LastValue(const CommandLine& line, const std::string& name);

}  // namespace tools
