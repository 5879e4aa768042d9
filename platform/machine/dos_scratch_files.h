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
// True when the run made a scratch file of that DOS name (compared
// without regard to case); host_path is then where it was made, or "" when
// the file there is no longer the one made (removed, or put there since by
// another writer), so that nothing else is taken for it.
bool FindScratchFile(const std::string& dos_name, std::string& host_path);
// The file is no scratch file any more (renamed into place, or deleted).
void ForgetScratchFile(const std::string& host_path);
void ForgetScratchFiles();

}  // namespace dos
