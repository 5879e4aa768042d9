// Shared pieces of the FM driver tests: a driver on its own chip with its
// register writes recorded, songs placed in machine memory, and helpers
// to call functions and pull samples.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/fmdrv/capture_log.h"
#include "platform/fmdrv/resident_driver.h"
#include "platform/machine/interrupts.h"
#include "platform/machine/layout.h"
#include "platform/machine/memory.h"

namespace fmdrv_test {

constexpr int kRate = 48000;
constexpr uint16_t kSongSegment = 0x2000;
constexpr uint16_t kStatusSegment = machine::kProgramDataSegment;
constexpr uint16_t kStatusOffset = 0x0010;
constexpr uint16_t kTableOffset = 0x0100;
constexpr uint16_t kMusicOffset = 0x1000;

struct Write {
  uint64_t sample;
  uint16_t reg;
  uint8_t value;
  friend bool operator==(const Write&, const Write&) = default;
};

// The 15-byte audition stream: program, note on, 127 ticks, note off, end.
inline std::vector<uint8_t> AuditionStream(uint8_t note, uint8_t instrument) {
  return {0x00, 0xC0, instrument, 0x00, 0x90, note, 0x7F, 0x7F, 0x90, note, 0x00, 0x00, 0xFF, 0x2F, 0x00};
}

// A timbre record of 16 bytes: 11 register bytes then padding.
using Record = std::vector<uint8_t>;
// Sustained (EG type 1), fast attack, full sustain, fast release, carrier
// level 0, modulator silent: a clean sine.
inline Record SineRecord() { return {0x21, 0x21, 0x3F, 0x00, 0xF0, 0xF0, 0x0F, 0x0F, 0x00, 0x00, 0x00, 0, 0, 0, 0, 0}; }

class DriverHarness {
 public:
  DriverHarness() : driver(kRate) { RecordWrites(); }
  // With captures opened beforehand: opl.log holds the writes of the
  // driver's making too, which `writes` leaves out.
  explicit DriverHarness(std::unique_ptr<fmdrv::CaptureLog> capture) : driver(kRate, nullptr, std::move(capture)) {
    RecordWrites();
  }

  uint16_t Call(uint16_t bx, uint16_t ax = 0, uint16_t cx = 0, uint16_t dx = 0) { return driver.Call(bx, ax, cx, dx); }
  // Records at kTableOffset, music at kMusicOffset; status byte known.
  void PlaceSong(const std::vector<Record>& records, const std::vector<uint8_t>& music) {
    for (size_t i = 0; i < records.size(); ++i)
      for (size_t b = 0; b < records[i].size(); ++b)
        machine::PokeByte(kSongSegment, uint16_t(kTableOffset + i * 16 + b), records[i][b]);
    for (size_t i = 0; i < music.size(); ++i) machine::PokeByte(kSongSegment, uint16_t(kMusicOffset + i), music[i]);
    Call(1, kStatusOffset, 0, kStatusSegment);
    Call(2, kTableOffset, uint16_t(records.size()), kSongSegment);
  }
  uint16_t Play() { return Call(6, kMusicOffset, 0, kSongSegment); }
  uint8_t Status() const { return machine::PeekByte(kStatusSegment, kStatusOffset); }

  std::vector<int16_t> Render(int frames) {
    std::vector<int16_t> samples(static_cast<size_t>(frames));
    driver.Render(samples.data(), frames);
    return samples;
  }
  // Renders in small blocks until the music ends (or max_frames pass).
  uint64_t RenderUntilEnd(uint64_t max_frames) {
    std::vector<int16_t> block(256);
    uint64_t done = 0;
    while (driver.playing() && done < max_frames) {
      driver.Render(block.data(), 256);
      done += 256;
    }
    return done;
  }
  std::vector<Write> WritesTo(uint16_t reg) const {
    std::vector<Write> out;
    for (const Write& w : writes)
      if (w.reg == reg) out.push_back(w);
    return out;
  }

  fmdrv::ResidentDriver driver;
  std::vector<Write> writes;

 private:
  void RecordWrites() {
    driver.chip().AddListener([this](uint64_t s, uint16_t r, uint8_t v) { writes.push_back({s, r, v}); });
  }
};

// The captures of a driver about to be made; null when a log cannot be opened.
inline std::unique_ptr<fmdrv::CaptureLog> OpenCapture(const std::string& opl_path, const std::string& call_path) {
  auto capture = std::make_unique<fmdrv::CaptureLog>();
  if (!capture->Open(opl_path, call_path, kRate)) return nullptr;
  return capture;
}

// A whole CMF file placed at kSongSegment:0 (zeros behind it) and started
// as the editor starts a song: the header's clock when it fits the timer
// (19 ticks a second and more), its instrument table, then its music.
inline void PlaceAndStartCmf(fmdrv::ResidentDriver& driver, const std::vector<uint8_t>& file) {
  for (size_t i = 0; i < file.size() && i < 0x10000; ++i) machine::PokeByte(kSongSegment, uint16_t(i), file[i]);
  const auto word = [](uint16_t at) { return machine::ReadWord(machine::LinearAddress(kSongSegment, at)); };
  const uint16_t ticks = word(0x0C);
  if (ticks >= 19) driver.Call(fmdrv::kSetClockRate, uint16_t(fmdrv::kTimerClock / ticks));
  driver.Call(fmdrv::kSetInstrumentTable, word(0x06), word(0x24), kSongSegment);
  driver.Call(fmdrv::kPlayMusic, word(0x08), 0, kSongSegment);
}

// The sample at which the k-th timer tick after a play at sample start
// comes. The timer runs from the driver's start (its divisor set before
// any sound), so ticks fall at whole samples ceil(j * period / clock).
inline uint64_t TickSample(uint64_t start, uint64_t k, uint16_t divisor) {
  const uint64_t period = uint64_t(kRate) * (divisor == 0 ? 65536u : divisor);  // in 1/kTimerClock samples
  const uint64_t ticks_before = start * fmdrv::kTimerClock / period;
  return ((ticks_before + k) * period + fmdrv::kTimerClock - 1) / fmdrv::kTimerClock;
}

}  // namespace fmdrv_test
