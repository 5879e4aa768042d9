// The program's access to the FM driver: the search for its signature among the interrupts and the register calls.

#include "driver/fm_driver_access.h"

#include "platform/fmdrv/driver_interface.h"
#include "platform/machine/dos.h"
#include "platform/machine/interrupts.h"
#include "platform/machine/layout.h"
#include "platform/machine/memory.h"
#include "song/song_buffer.h"

uint16_t driver_interrupt = 0;

namespace {

constexpr uint16_t kMusicStatusOffset = 0x0000;
constexpr uint16_t kMaxInstruments = 128;

machine::Registers CallDriver(machine::Registers registers) {
  machine::CallInterrupt(uint8_t(driver_interrupt), registers);
  return registers;
}

bool CarriesSignature(uint16_t segment) {
  for (uint16_t i = 0; i < fmdrv::kSignatureLength; ++i)
    if (machine::PeekByte(segment, uint16_t(fmdrv::kSignatureOffset + i)) != uint8_t(driver_signature[i])) return false;
  return true;
}

}  // namespace

HugePointer MusicStatusAddress() { return HugePointer{machine::kProgramDataSegment, kMusicStatusOffset}; }

bool FindDriver() {
  for (uint16_t v = 0x80; v <= 0xBF; ++v) {
    machine::FarPointer handler = dos::GetInterruptVector(uint8_t(v));
    if (!CarriesSignature(handler.segment)) continue;
    driver_interrupt = v;
    machine::Registers registers;
    registers.bx = fmdrv::kResetDriver;
    return CallDriver(registers).ax == 0;
  }
  return false;
}

void InitFmDriver() {
  if (!FindDriver()) return;
  WriteAt(MusicStatusAddress(), 0);
  SetStatusByte();
}

void SetStatusByte() {
  machine::Registers registers;
  registers.bx = fmdrv::kSetStatusByte;
  registers.dx = MusicStatusAddress().segment;
  registers.ax = MusicStatusAddress().offset;
  CallDriver(registers);
}

void SetClockRate(uint16_t ticks_per_second) {
  // 1193180 / t fits 16 bits only from 19 ticks per second up. Slower
  // clocks (and 0, which would divide by zero) get the slowest timer the
  // driver can run, divisor FFFFh (about 18.2 Hz).
  uint32_t divisor = ticks_per_second == 0 ? 0xFFFF : fmdrv::kTimerClock / ticks_per_second;
  if (divisor > 0xFFFF) divisor = 0xFFFF;
  machine::Registers registers;
  registers.bx = fmdrv::kSetClockRate;
  registers.ax = uint16_t(divisor);
  CallDriver(registers);
}

bool SetInstrumentTable(const HugePointer& song) {
  uint16_t count = SongWord(song, kHeaderInstrumentCount);
  if (count > kMaxInstruments) return false;
  machine::Registers registers;
  registers.bx = fmdrv::kSetInstrumentTable;
  registers.cx = count;
  registers.dx = song.segment;
  registers.ax = uint16_t(song.offset + SongWord(song, kHeaderInstrumentOffset));
  CallDriver(registers);
  return true;
}

void PlayMusic(const HugePointer& song) {
  SetClockRate(SongWord(song, kHeaderTicksPerSecond));
  if (!SetInstrumentTable(song)) return;
  machine::Registers registers;
  registers.bx = fmdrv::kPlayMusic;
  registers.dx = song.segment;
  registers.ax = uint16_t(song.offset + SongWord(song, kHeaderMusicOffset));
  CallDriver(registers);
}

void StopMusic() {
  machine::Registers registers;
  registers.bx = fmdrv::kStopMusic;
  CallDriver(registers);
}
