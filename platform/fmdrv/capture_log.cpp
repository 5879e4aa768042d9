#include "platform/fmdrv/capture_log.h"

#include "platform/fmdrv/driver_interface.h"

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

CaptureLog::~CaptureLog() {
  if (opl_) std::fclose(opl_);
  if (calls_) std::fclose(calls_);
}

bool CaptureLog::Open(const std::string& opl_path, const std::string& call_path, int rate) {
  bool ok = true;
  if (!opl_path.empty()) {
    opl_ = std::fopen(opl_path.c_str(), "wb");
    if (opl_) std::fprintf(opl_, "# rate %d\n", rate);
    ok = ok && opl_;
  }
  if (!call_path.empty()) {
    calls_ = std::fopen(call_path.c_str(), "wb");
    ok = ok && calls_;
  }
  Flush();
  return ok;
}

void CaptureLog::RegisterWrite(uint64_t sample, uint16_t reg, uint8_t value) {
  if (opl_) std::fprintf(opl_, "%s\n", FormatRegisterWrite(sample, reg, value).c_str());
}

void CaptureLog::DriverCall(uint64_t sample, const machine::Registers& in, const machine::Registers& out) {
  if (calls_) std::fprintf(calls_, "%s\n", FormatDriverCall(sample, in, out).c_str());
}

void CaptureLog::Flush() {
  if (opl_) std::fflush(opl_);
  if (calls_) std::fflush(calls_);
}

}  // namespace fmdrv
