// The driver's captures: opl.log (every register write, stamped with the
// output sample at which it takes effect) and fmdrv.log (every driver
// call with its registers in and out).
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include "platform/machine/interrupts.h"

namespace fmdrv {

class CaptureLog {
 public:
  CaptureLog() = default;
  ~CaptureLog();
  CaptureLog(const CaptureLog&) = delete;
  CaptureLog& operator=(const CaptureLog&) = delete;

  // Either path may be empty: that log is not written. A log that cannot
  // be opened or written is reported as a capture fault; false then.
  bool Open(const std::string& opl_path, const std::string& call_path, int rate);
  void RegisterWrite(uint64_t sample, uint16_t reg, uint8_t value);
  // A chip listener that writes opl.log (the log must outlive the chip).
  std::function<void(uint64_t, uint16_t, uint8_t)> RegisterWriter() {
    return [this](uint64_t sample, uint16_t reg, uint8_t value) { RegisterWrite(sample, reg, value); };
  }
  void DriverCall(uint64_t sample, const machine::Registers& in, const machine::Registers& out);
  // Puts everything written so far on disk.
  void Flush();
  // Flushes and closes both logs; later writes go nowhere. False when
  // either log lost anything.
  bool Close();

 private:
  struct Log {
    std::string path;
    std::FILE* file = nullptr;
    bool failed = false;
    bool Open(const std::string& name);
    void Flush();
    void Close();
  };
  Log opl_;
  Log calls_;
};

// "SAMPLE REG VAL": decimal sample, register in three hex digits, value in two.
std::string FormatRegisterWrite(uint64_t sample, uint16_t reg, uint8_t value);
// "SAMPLE NAME AX=.... BX=.... CX=.... DX=.... -> AX=.... BX=.... CX=.... DX=...."
std::string FormatDriverCall(uint64_t sample, const machine::Registers& in, const machine::Registers& out);

}  // namespace fmdrv
