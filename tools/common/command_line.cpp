// A tool's command line: options by a table, names around them, "--" ending them.

#include "tools/common/command_line.h"

namespace tools {

namespace {

bool IsOption(const std::string& argument) { return argument.size() > 1 && argument[0] == '-'; }

const OptionSpec* Spec(const std::vector<OptionSpec>& options, const std::string& argument) {
  for (const OptionSpec& spec : options)
    if (argument == spec.name || (spec.alias && argument == spec.alias)) return &spec;
  return nullptr;
}

}  // namespace

std::string ReadCommandLine(const std::vector<std::string>& arguments, const std::vector<OptionSpec>& options,
                            CommandLine& line) {
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (argument == "--") {
      line.names.insert(line.names.end(), arguments.begin() + long(i) + 1, arguments.end());
      return "";
    }
    if (!IsOption(argument)) {
      line.names.push_back(argument);
      continue;
    }
    const OptionSpec* spec = Spec(options, argument);
    if (!spec) return "unknown option " + argument;
    GivenOption given{spec->name, argument, ""};
    // A value is the next argument, whatever it looks like: "-o -x.cmf"
    // writes -x.cmf.
    if (spec->value) {
      if (i + 1 >= arguments.size()) return argument + " needs " + spec->value;
      given.value = arguments[++i];
    }
    line.options.push_back(given);
    if (spec->answers_at_once) return "";
  }
  return "";
}

bool Given(const CommandLine& line, const std::string& name) {
  for (const GivenOption& option : line.options)
    if (option.name == name) return true;
  return false;
}

std::string LastValue(const CommandLine& line, const std::string& name) {
  std::string value;
  for (const GivenOption& option : line.options)
    if (option.name == name) value = option.value;
  return value;
}

}  // namespace tools
