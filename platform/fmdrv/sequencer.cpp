// The CMF music block read from machine memory, one timer tick at a time.

#include "platform/fmdrv/sequencer.h"

#include "platform/machine/memory.h"

namespace fmdrv {
namespace {
constexpr uint8_t kMarkerController = 0x66;
constexpr uint8_t kRhythmController = 0x67;
constexpr uint8_t kTransposeUpController = 0x68;
constexpr uint8_t kTransposeDownController = 0x69;
constexpr uint8_t kEndOfTrack = 0x2F;
}  // namespace

void StatusByte::Write(uint8_t value) const {
  if (known) machine::PokeByte(segment, offset, value);
}

bool Sequencer::Next(uint8_t& byte) {
  // Past the last byte of memory the music ends; nothing wraps round.
  if (position_ >= machine::kMemorySize) return false;
  byte = memory_[position_++];
  return true;
}

// A MIDI variable-length number: up to four bytes, seven bits each, high first.
bool Sequencer::ReadNumber(uint32_t& value) {
  value = 0;
  for (int i = 0; i < 4; ++i) {
    uint8_t byte;
    if (!Next(byte)) return false;
    value = (value << 7) | (byte & 0x7F);
    if (!(byte & 0x80)) break;
  }
  return true;
}

bool Sequencer::Skip(uint32_t bytes) {
  if (bytes > machine::kMemorySize - position_) return false;
  position_ += bytes;
  return true;
}

bool Sequencer::Start(uint32_t linear) {
  position_ = linear;
  running_status_ = 0;
  uint32_t delta;
  playing_ = ReadNumber(delta);
  wait_ticks_ = delta;
  return playing_;
}

bool Sequencer::Tick() {
  if (!playing_) return false;
  if (--wait_ticks_ >= 0) return false;
  for (int events = 0; events < kMaxEventsPerTick; ++events) {
    uint32_t delta;
    if (RunEvent() == Step::kEnd || !ReadNumber(delta)) {
      playing_ = false;
      return true;
    }
    if (delta != 0) {
      wait_ticks_ = int64_t(delta) - 1;
      return false;
    }
  }
  wait_ticks_ = 0;  // the group goes on at the next tick
  return false;
}

Sequencer::Step Sequencer::RunEvent() {
  uint8_t byte;
  if (!Next(byte)) return Step::kEnd;
  if (byte < 0x80) {
    // A data byte where a status is expected: the last status applies
    // again. Without one the byte is passed over.
    if (running_status_ == 0) return Step::kGoOn;
    return RunChannelEvent(running_status_, byte);
  }
  if (byte >= 0xF0) return RunSystemEvent(byte);
  running_status_ = byte;
  return RunChannelEvent(byte, -1);
}

Sequencer::Step Sequencer::RunChannelEvent(uint8_t status, int first_data) {
  const int channel = status & 0x0F;
  const int kind = status & 0xF0;
  const int data_bytes = (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
  uint8_t data[2] = {0, 0};
  for (int i = 0; i < data_bytes; ++i) {
    if (i == 0 && first_data >= 0) {
      data[0] = uint8_t(first_data);
    } else if (!Next(data[i])) {
      return Step::kEnd;
    }
  }
  const uint8_t key = data[0] & 0x7F;
  const uint8_t velocity = data[1] & 0x7F;
  switch (kind) {
    case 0x80: voices_.NoteOff(channel, key); break;
    case 0x90:
      if (velocity == 0)
        voices_.NoteOff(channel, key);
      else
        voices_.NoteOn(channel, key, velocity);
      break;
    case 0xB0: Controller(channel, data[0], data[1]); break;
    case 0xC0: voices_.ProgramChange(channel, data[0]); break;
    default:  // An (key pressure), Dn (channel pressure), En (pitch bend): read and ignored
      break;
  }
  return Step::kGoOn;
}

void Sequencer::Controller(int channel, uint8_t controller, uint8_t value) {
  switch (controller) {
    case kMarkerController: status_.Write(value); break;
    case kRhythmController: voices_.SetRhythmMode(value != 0); break;
    case kTransposeUpController: voices_.SetFineTune(channel, value / 4); break;
    case kTransposeDownController: voices_.SetFineTune(channel, -(value / 4)); break;
    default: break;
  }
}

Sequencer::Step Sequencer::RunSystemEvent(uint8_t status) {
  uint32_t length_bytes = 0;
  uint8_t type = 0;
  switch (status) {
    case 0xF0:  // system exclusive: length, then the data
    case 0xF7: return ReadNumber(length_bytes) && Skip(length_bytes) ? Step::kGoOn : Step::kEnd;
    case 0xFF:  // meta event: type, length, data
      if (!Next(type) || !ReadNumber(length_bytes)) return Step::kEnd;
      if (type == kEndOfTrack) return Step::kEnd;
      return Skip(length_bytes) ? Step::kGoOn : Step::kEnd;
    case 0xFC:  // end of music
      return Step::kEnd;
    case 0xF1:
    case 0xF3: return Skip(1) ? Step::kGoOn : Step::kEnd;
    case 0xF2: return Skip(2) ? Step::kGoOn : Step::kEnd;
    default:  // real-time and undefined bytes carry no data
      return Step::kGoOn;
  }
}

}  // namespace fmdrv
