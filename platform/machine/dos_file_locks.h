// Files in use by a running program, as DOS's file sharing knows them: a
// file made new is held (a host lock on it) until it is renamed into place
// or deleted, and a delete refuses a file another process holds. So an
// editor can clear the scratch files of runs that were killed without ever
// taking the one another editor is writing at that moment.
#pragma once

#include <string>

namespace dos {

// Takes hold of the file just made at host_path, open on descriptor.
// False when another process holds it, or the name no longer leads to it
// (a remover took it between the create and the hold): the caller then
// gives the name up. Where the host has no locks, true.
bool HoldFileMade(int descriptor, const std::string& host_path);

// Removes the host entry at host_path unless another process holds the
// file. 0, EBUSY when it is held, or the host's errno. A file that cannot
// be opened to ask is removed as DOS without file sharing would.
int RemoveUnheldFile(const std::string& host_path);

}  // namespace dos
