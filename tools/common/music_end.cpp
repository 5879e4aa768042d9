// A song's music block walked to its end event, without playing it.

#include "tools/common/music_end.h"

#include <cstdint>
#include <vector>

namespace tools {
namespace {

constexpr uint8_t kEndOfTrack = 0x2F;

class MusicReader {
 public:
  MusicReader(const std::vector<uint8_t>& bytes, size_t start) : bytes_(bytes), at_(start) {}

  // True at an end event; false when the file gives out first.
  bool ReachesEnd() {
    uint32_t delta = 0;
    if (!Number(delta)) return false;
    for (;;) {
      bool ended = false;
      if (!Event(ended)) return false;
      if (ended) return true;
      if (!Number(delta)) return false;
    }
  }

 private:
  bool Next(uint8_t& byte) {
    if (at_ >= bytes_.size()) return false;
    byte = bytes_[at_++];
    return true;
  }
  bool Number(uint32_t& value) {
    value = 0;
    for (int i = 0; i < 4; ++i) {
      uint8_t byte = 0;
      if (!Next(byte)) return false;
      value = (value << 7) | (byte & 0x7F);
      if (!(byte & 0x80)) break;
    }
    return true;
  }
  bool Skip(uint32_t count) {
    if (count > bytes_.size() - at_) return false;
    at_ += count;
    return true;
  }
  bool Event(bool& ended) {
    uint8_t status = 0;
    if (!Next(status)) return false;
    if (status < 0x80) {
      // A data byte: the last status again, or passed over without one.
      if (running_status_ == 0) return true;
      return Skip(DataBytes(running_status_) - 1);
    }
    if (status < 0xF0) {
      running_status_ = status;
      return Skip(DataBytes(status));
    }
    uint32_t length = 0;
    uint8_t type = 0;
    switch (status) {
      case 0xF0:
      case 0xF7: return Number(length) && Skip(length);
      case 0xFF:
        if (!Next(type) || !Number(length)) return false;
        if (type == kEndOfTrack) ended = true;
        return ended || Skip(length);
      case 0xFC: ended = true; return true;
      case 0xF1:
      case 0xF3: return Skip(1);
      case 0xF2: return Skip(2);
      default: return true;
    }
  }
  static uint32_t DataBytes(uint8_t status) {
    const int kind = status & 0xF0;
    return kind == 0xC0 || kind == 0xD0 ? 1 : 2;
  }

  const std::vector<uint8_t>& bytes_;
  size_t at_;
  uint8_t running_status_ = 0;
};

}  // namespace

std::string MusicEndWarning(const SongFile& song) {
  if (MusicReader(song.bytes, song.music_offset).ReachesEnd()) return "";
  return "the music runs to the end of the file (" + std::to_string(song.bytes.size()) +
         " bytes) without an end-of-track event: the song may have been cut short";
}

}  // namespace tools
