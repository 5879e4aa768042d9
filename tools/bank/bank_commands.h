// The sub-commands of klangformer-bank. Each takes the arguments after its
// name and returns the exit code: 0 done, 1 failed (one line on standard
// error naming the file and the reason), 2 a usage error.
#pragma once

#include <string>
#include <vector>

using Arguments = std::vector<std::string>;

int ListCommand(const Arguments& arguments);
int ExtractCommand(const Arguments& arguments);
int ExportCommand(const Arguments& arguments);
int ImportCommand(const Arguments& arguments);
int ConvertCommand(const Arguments& arguments);
