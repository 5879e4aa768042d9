#include "editor/file_dialog.h"

// The dialog's screens are not built yet: it chooses nothing, which the
// callers handle as a cancelled choice.
std::string FileDialog(const std::string& /*mode*/, const std::string& /*mask*/) { return std::string(); }
