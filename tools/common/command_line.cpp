// A tool's command line: options by a table, names around them, "--" ending them.

#include "tools/common/command_line.h"

namespace tools {

namespace {

bool IsOption(const std::string& argument) { return argument.size() > 1 && argument[0] == '-'; }

const OptionRule* RuleOf(const std::vector<OptionRule>& options, const std::string& argument) {
  for (const OptionRule& rule : options)
    if (argument == rule.name || (rule.alias && argument == rule.alias)) return &rule;
  return nullptr;
}

}  // namespace

std::string ReadCommandLine(const std::vector<std::string>& arguments, const std::vector<OptionRule>& options,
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
    const OptionRule* rule = RuleOf(options, argument);
    if (!rule) return "unknown option " + argument;
    GivenOption given{rule->name, argument, ""};
    // A value is the next argument, whatever it looks like: "-o -x.cmf"
    // writes -x.cmf.
    if (rule->value) {
      if (i + 1 >= arguments.size()) return argument + " needs " + rule->value;
      given.value = arguments[++i];
    }
    line.options.push_back(given);
    if (rule->answers_at_once) return "";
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
