// The editor's Load and Save commands: each runs the file dialog, works on
// the chosen file and rebuilds the editor screen. Both are called with the
// pointer hidden and return with it shown.
#pragma once

#include <string>

// Writes the instrument being edited as an SBI file picked or typed in
// the save dialog (files matching mask).
void SaveCommand(const std::string& mask);
// Replaces the song by a CMF file picked in the load dialog and goes to
// its first instrument.
void LoadCommand();
