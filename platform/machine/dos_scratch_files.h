// The record of the run's scratch files: files made new by the program
// (CreateNewFile) and not yet renamed or deleted. A run cut short by the
// host (a signal) removes them, so a save in progress leaves nothing.
#pragma once

#include <string>

namespace dos {

// Records a file just made new, open on descriptor: its DOS name as the
// program gave it, and the host entry that holds it. The record keeps a
// descriptor of its own, so the host cannot give the file's identity to
// another file while it stands. Records beyond kMostScratchFiles are not kept.
void RecordScratchFile(const std::string& dos_name, const std::string& host_path, int descriptor);
// The host path of the scratch file of that DOS name (compared without
// regard to case), or "" when there is none. The very file made: a later
// entry of another case or another writer cannot stand in for it.
std::string ScratchFilePath(const std::string& dos_name);
// The file is no scratch file any more (renamed into place, or deleted).
void ForgetScratchFile(const std::string& host_path);
void ForgetScratchFiles();

}  // namespace dos
