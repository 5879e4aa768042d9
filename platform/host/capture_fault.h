// A capture that cannot be written (a missing folder, a full disk) must
// not pass unnoticed: each file is named once on standard error, and the
// run then ends with a non-zero code even where the program ends with 0.
#pragma once

#include <string>

namespace host {

constexpr int kCaptureFaultExitCode = 74;  // sysexits' EX_IOERR

// error is the host's errno of the failing operation (0 when unknown).
void ReportCaptureFault(const std::string& path, int error);
// Forgets which captures failed: a new machine reports its own.
void ClearCaptureFaults();

}  // namespace host
