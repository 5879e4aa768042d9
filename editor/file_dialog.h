// The file selection dialog: picks a file of the current directory that
// matches mask, or (mode "1", saving) takes a typed name. Returns the
// chosen name, empty when nothing was chosen. Called with the pointer
// hidden; returns with it hidden, on every path.
#pragma once

#include <string>

#include "editor/screen_box.h"

// The dialogs' " Abbruch " button, and the one below it: " load ",
// " save ", the overwrite question's " ok ".
inline constexpr ScreenBox kCancelButton{560, 279, 628, 303};
inline constexpr ScreenBox kLowerButton{560, 315, 628, 339};

std::string FileDialog(const std::string& mode, const std::string& mask);

// True when the directory search sees a file of that name (8.3, without
// regard to case), whether or not it may be written; false for "".
bool FileExists(const std::string& name);
