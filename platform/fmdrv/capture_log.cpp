// The driver's captures, opl.log and fmdrv.log.

#include "platform/fmdrv/capture_log.h"

#include <cerrno>

#include "platform/fmdrv/driver_interface.h"
#include "platform/host/capture_fault.h"

namespace fmdrv {
namespace {

const char* FunctionName(uint16_t bx) {
  switch (bx) {
    case kGetVersion: return "version";
    case kSetStatusByte: return "status";
    case kSetInstrumentTable: return "instruments";
    case kSetSystemClock: return "sysclock";
    case kSetClockRate: return "clock";
    case kTranspose: return "transpose";
    case kPlayMusic: return "play";
    case kStopMusic: return "stop";
    case kResetDriver: return "reset";
    default: return "unknown";
  }
}

}  // namespace

std::string FormatRegisterWrite(uint64_t sample, uint16_t reg, uint8_t value) {
  char line[48];
  std::snprintf(line, sizeof line, "%llu %03X %02X", static_cast<unsigned long long>(sample), reg & 0xFFFu, value);
  return line;
}

std::string FormatDriverCall(uint64_t sample, const machine::Registers& in, const machine::Registers& out) {
  char line[128];
  std::snprintf(line, sizeof line, "%llu %s AX=%04X BX=%04X CX=%04X DX=%04X -> AX=%04X BX=%04X CX=%04X DX=%04X",
                static_cast<unsigned long long>(sample), FunctionName(in.bx), in.ax, in.bx, in.cx, in.dx, out.ax,
                out.bx, out.cx, out.dx);
  return line;
}

bool CaptureLog::Log::Open(const std::string& name) {
  path = name;
  file = std::fopen(path.c_str(), "wb");
  if (!file) {
    failed = true;
    host::ReportCaptureFault(path, errno);
  }
  return file != nullptr;
}

// A full disk shows first when the buffer goes out: at a flush or close.
void CaptureLog::Log::Flush() {
  if (!file || failed) return;
  if (std::fflush(file) != 0 || std::ferror(file)) {
    failed = true;
    host::ReportCaptureFault(path, errno);
  }
}

void CaptureLog::Log::Close() {
  if (!file) return;
  Flush();
  if (std::fclose(file) != 0 && !failed) {
    failed = true;
    host::ReportCaptureFault(path, errno);
  }
  file = nullptr;
}

CaptureLog::~CaptureLog() { Close(); }

bool CaptureLog::Open(const std::string& opl_path, const std::string& call_path, int rate) {
  if (!opl_path.empty() && opl_.Open(opl_path)) std::fprintf(opl_.file, "# rate %d\n", rate);
  if (!call_path.empty()) calls_.Open(call_path);
  Flush();
  return !opl_.failed && !calls_.failed;
}

void CaptureLog::RegisterWrite(uint64_t sample, uint16_t reg, uint8_t value) {
  if (opl_.file) std::fprintf(opl_.file, "%s\n", FormatRegisterWrite(sample, reg, value).c_str());
}

void CaptureLog::DriverCall(uint64_t sample, const machine::Registers& in, const machine::Registers& out) {
  if (calls_.file) std::fprintf(calls_.file, "%s\n", FormatDriverCall(sample, in, out).c_str());
}

void CaptureLog::Flush() {
  opl_.Flush();
  calls_.Flush();
}

bool CaptureLog::Close() {
  opl_.Close();
  calls_.Close();
  return !opl_.failed && !calls_.failed;
}

}  // namespace fmdrv
