// The driver's functions, selected by BX.
#include "platform/fmdrv/resident_driver.h"

namespace fmdrv {

uint16_t ResidentDriver::Call(uint16_t bx, uint16_t ax, uint16_t cx, uint16_t dx) {
  machine::Registers r;
  r.ax = ax;
  r.bx = bx;
  r.cx = cx;
  r.dx = dx;
  Call(r);
  return r.ax;
}

void ResidentDriver::Call(machine::Registers& r) {
  const machine::Registers in = r;
  switch (r.bx) {
    case kGetVersion: r.ax = kVersion; break;
    case kSetStatusByte:  // set to 0 at once
      status_ = StatusByte{true, r.dx, r.ax};
      status_.Write(0);
      break;
    case kSetInstrumentTable: {  // only the low 8 bits of CX count
      InstrumentTable table;
      table.built_in = false;
      table.memory = memory_;
      table.linear = machine::LinearAddress(r.dx, r.ax);
      table.count = uint8_t(r.cx & 0xFF);
      voices_.set_table(table);
      break;
    }
    case kSetSystemClock:  // the host's clock stands in for the PC timer
      break;
    case kSetClockRate: SetDivisor(r.ax); break;
    case kTranspose: voices_.set_transpose(int16_t(r.ax)); break;
    case kPlayMusic: Play(r); break;
    case kStopMusic:
      if (!sequencer_.playing()) {
        r.ax = kNotPlaying;
      } else {
        Stop();
        r.ax = 0;
      }
      break;
    case kResetDriver:
      if (sequencer_.playing()) status_.Write(0);
      Reset();
      r.ax = 0;
      break;
    default: r.ax = kUnknownFunction; break;
  }
  if (capture_) {
    capture_->DriverCall(chip_.sample_position(), in, r);
    capture_->Flush();
  }
}

}  // namespace fmdrv
