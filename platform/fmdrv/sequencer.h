// Reads a CMF music block (MIDI events with delta times) from machine
// memory, one timer tick at a time.
#pragma once

#include <cstdint>

#include "platform/fmdrv/voices.h"

namespace fmdrv {

// At most this many events run in one tick; music that never reaches a
// non-zero delta time goes on at the next tick instead of hanging.
constexpr int kMaxEventsPerTick = 4096;

// The byte the program handed over with function 1.
struct StatusByte {
  bool known = false;
  uint16_t segment = 0;
  uint16_t offset = 0;
  void Write(uint8_t value) const;
};

class Sequencer {
 public:
  // memory: the 1 MiB the music is read from.
  Sequencer(Voices& voices, const StatusByte& status, const uint8_t* memory)
      : voices_(voices), status_(status), memory_(memory) {}

  // Starts at the music block: reads the first delta time. False when
  // the block lies past the end of memory.
  bool Start(uint32_t linear);
  void Halt() { playing_ = false; }
  bool playing() const { return playing_; }

  // One timer tick. Returns true when the music ended during it (end of
  // track, FCh, or the end of memory); the caller then stops as function 7.
  bool Tick();

 private:
  enum class Step { kGoOn, kEnd };
  Step RunEvent();
  Step RunChannelEvent(uint8_t status, int first_data);
  Step RunSystemEvent(uint8_t status);
  void Controller(int channel, uint8_t controller, uint8_t value);
  bool Next(uint8_t& byte);
  bool ReadNumber(uint32_t& value);
  bool Skip(uint32_t bytes);

  Voices& voices_;
  const StatusByte& status_;
  const uint8_t* memory_;
  bool playing_ = false;
  uint32_t position_ = 0;
  int64_t wait_ticks_ = 0;  // until the next group of events runs
  uint8_t running_status_ = 0;
};

}  // namespace fmdrv
