// The tools' one way to read a command line, and their one way to compare
// names case aside.
#include "tools/common/command_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "tools/common/text_case.h"

namespace {

const std::vector<tools::OptionRule> kOptions{
    {.name = "--force"},
    {.name = "--output", .value = "a file", .alias = "-o"},
    {.name = "--to", .value = "a format"},
    {.name = "--help", .alias = "-h", .answers_at_once = true},
};

// What a command line reads as: its names, its options as NAME=VALUE (as
// written in brackets when spelt another way), and its usage error.
struct Read {
  std::vector<std::string> names, options;
  std::string error;
};

Read ReadOf(const std::vector<std::string>& arguments) {
  tools::CommandLine line;
  Read read;
  read.error = tools::ReadCommandLine(arguments, kOptions, line);
  read.names = line.names;
  for (const tools::GivenOption& option : line.options)
    read.options.push_back(option.name + "=" + option.value +
                           (option.written != option.name ? "[" + option.written + "]" : ""));
  return read;
}

TEST(ToolCommandLine, NamesOptionsAndTheirValuesInTheOrderGiven) {
  struct Case {
    const char* what;
    std::vector<std::string> arguments;
    std::vector<std::string> names, options;
    std::string error;
  } const kCases[] = {
      {"names and a switch", {"a.cmf", "--force", "b.ibk"}, {"a.cmf", "b.ibk"}, {"--force="}, ""},
      {"a value is the next argument", {"--to", "bnk", "x"}, {"x"}, {"--to=bnk"}, ""},
      {"even one that starts with -", {"-o", "-x.cmf"}, {}, {"--output=-x.cmf[-o]"}, ""},
      {"an empty value is a value", {"--output", ""}, {}, {"--output="}, ""},
      {"\"-\" alone is a name", {"-", "--force"}, {"-"}, {"--force="}, ""},
      {"\"--\" ends the options", {"--force", "--", "--to", "-o", "--"}, {"--to", "-o", "--"}, {"--force="}, ""},
      {"repeated options all count", {"--to", "a", "--to", "b"}, {}, {"--to=a", "--to=b"}, ""},
      {"help answers at once", {"--help", "--frob", "x"}, {}, {"--help="}, ""},
      {"an unknown option", {"x", "--frob", "--help"}, {"x"}, {}, "unknown option --frob"},
      {"a single-dash unknown one", {"-x.cmf"}, {}, {}, "unknown option -x.cmf"},
      {"a value missing", {"x", "-o"}, {"x"}, {}, "-o needs a file"},
      {"another value missing", {"--to"}, {}, {}, "--to needs a format"},
      {"an option after \"--\" is no option", {"--", "--frob"}, {"--frob"}, {}, ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    const Read read = ReadOf(c.arguments);
    EXPECT_EQ(read.error, c.error);
    EXPECT_EQ(read.names, c.names);
    EXPECT_EQ(read.options, c.options);
  }
}

TEST(ToolCommandLine, GivenAndTheLastValue) {
  tools::CommandLine line;
  ASSERT_EQ(tools::ReadCommandLine({"-o", "a", "--force", "--output", "b"}, kOptions, line), "");
  EXPECT_TRUE(tools::Given(line, "--force"));
  EXPECT_TRUE(tools::Given(line, "--output"));
  EXPECT_FALSE(tools::Given(line, "--to"));
  EXPECT_FALSE(tools::Given(line, "-o")) << "an option is known by its name, not its other spelling";
  EXPECT_EQ(tools::LastValue(line, "--output"), "b");
  EXPECT_EQ(tools::LastValue(line, "--to"), "");
}

TEST(ToolTextCase, AsciiLettersInEitherCaseAreAlikeAndNothingElse) {
  struct Case {
    std::string a, b;
    int sign;
  } const kCases[] = {
      {"Piano", "piano", 0}, {"PIANO", "piano", 0},  {"GENMIDI.OP2", "genmidi.op2", 0},
      {"", "", 0},           {"a", "B", -1},         {"b", "A", 1},
      {"pian", "Piano", -1}, {"Piano2", "piano", 1}, {"[", "a", -1},  // letters sort as lower case
      {"_", "A", -1},        {"\xC4", "\xE4", -1},                    // another code page's letters stay as they are
      {"\xE4", "\xE4", 0},   {"z", "\x80", -1},                       // bytes above 127 sort after every ASCII one
  };
  const auto sign = [](int v) { return v < 0 ? -1 : v > 0 ? 1 : 0; };
  for (const Case& c : kCases) {
    EXPECT_EQ(sign(tools::CompareIgnoringCase(c.a, c.b)), c.sign) << c.a << " " << c.b;
    EXPECT_EQ(sign(tools::CompareIgnoringCase(c.b, c.a)), -c.sign) << c.b << " " << c.a;
    EXPECT_EQ(tools::SameIgnoringCase(c.a, c.b), c.sign == 0) << c.a << " " << c.b;
  }
  EXPECT_TRUE(tools::EndsIgnoringCase("BANK.BNK", ".bnk"));
  EXPECT_TRUE(tools::EndsIgnoringCase(".bnk", ".BNK"));
  EXPECT_FALSE(tools::EndsIgnoringCase("bnk", ".bnk"));
  EXPECT_FALSE(tools::EndsIgnoringCase("bank.bnk2", ".bnk"));

  // Names that differ only in case are one name in a set, and a sort
  // puts them together.
  std::set<std::string, tools::LessIgnoringCase> names{"Piano", "PIANO", "organ", "Organ", "bass"};
  EXPECT_EQ(std::vector<std::string>(names.begin(), names.end()), (std::vector<std::string>{"bass", "organ", "Piano"}));
}

}  // namespace
