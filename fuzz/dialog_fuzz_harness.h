// The file dialog on an arbitrary directory and an arbitrary script. The
// input's first bytes make the scratch folder's entries (names of every
// length and case, hidden and non-DOS names, hundreds of numbered files,
// read-only files, subfolders); the rest is a script of presses,
// releases, moves, keys and waits. Mode "0" runs FileDialog itself on
// "*.cmf"; mode "1" runs the editor's Save on "*.sbi", which writes what
// the dialog chose (the overwrite question included). The host closes the
// window when the script ends, which cancels the dialog, so every input
// ends. Afterwards the folder must hold the entries it had, unchanged, but
// for the one SBI file a save writes; a broken promise aborts.
#pragma once

#include <cstddef>
#include <cstdint>

void RunArbitraryDialog(const uint8_t* data, size_t size);
