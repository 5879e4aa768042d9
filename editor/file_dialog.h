// The file selection dialog: picks a file of the current directory that
// matches mask, or (mode "1", saving) takes a typed name. Returns the
// chosen name, empty when nothing was chosen.
#pragma once

#include <string>

std::string FileDialog(const std::string& mode, const std::string& mask);
