// The audition stream: the one-note music block that sounds one instrument.

#include "song/audition_stream.h"

void WriteAuditionStream(HugePointer destination, uint8_t note, uint8_t instrument) {
  // Every delta time is below 128, so each takes one byte. The second note
  // on carries its status byte again instead of relying on running status.
  // clang-format off
  const uint8_t stream[kAuditionStreamSize] = {
      0x00, 0xC0, instrument,                // program change, channel 0
      0x00, 0x90, note,       0x7F,          // note on, velocity 127
      kAuditionNoteTicks, 0x90, note, 0x00,  // 127 ticks later: velocity 0 ends it
      0x00, 0xFF, 0x2F,       0x00,          // end of track
  };
  // clang-format on
  HugePointer p = destination;
  for (uint8_t value : stream) {
    WriteAt(p, value);
    StepForward(p);
  }
}
