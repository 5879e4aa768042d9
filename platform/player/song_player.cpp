// The second player: the song's music on a chip of its own.

#include "platform/player/song_player.h"

#include <algorithm>

#include "platform/fmdrv/driver_interface.h"
#include "platform/machine/layout.h"
#include "platform/machine/memory.h"

namespace player {
namespace {

// The driver takes at most this many records; the program plays no song
// that names more.
constexpr uint16_t kMostInstruments = 128;

// The clock as the program sets it: 1193180 / ticks, the slowest timer
// for fewer than 19 ticks a second or none.
uint16_t DivisorFor(uint16_t ticks_per_second) {
  if (ticks_per_second == 0) return 0xFFFF;
  return uint16_t(std::min<uint32_t>(fmdrv::kTimerClock / ticks_per_second, 0xFFFF));
}

}  // namespace

static_assert(kSongSegment == machine::kFirstFreeSegment, "the song lies where the render tool puts it");

SongPlayer::SongPlayer(int rate) : rate_(rate), memory_(machine::kMemorySize) {}

bool SongPlayer::CaptureTo(const std::string& path) {
  capture_ = std::make_unique<fmdrv::CaptureLog>();
  return capture_->Open(path, "", rate_);
}

std::string SongPlayer::Start(const LoadedSong& song) {
  driver_.reset();
  std::fill(memory_.begin(), memory_.end(), uint8_t(0));
  const uint32_t base = machine::LinearAddress(kSongSegment, 0);
  const uint32_t room = uint32_t(machine::kEndOfConventionalMemory - kSongSegment) * 16;
  if (song.file.size() > room) return "the song is too large to play";
  std::copy(song.file.begin(), song.file.end(), memory_.begin() + base);
  const uint16_t count = FileWord(song, kInstrumentCountWord);
  if (count > kMostInstruments) return "the song names more than 128 instruments";
  // The program's records as they are now, not as the file has them.
  const ByteRange range = InstrumentRange(song);
  const std::vector<uint8_t> records = InstrumentsInMemory(song);
  std::copy(records.begin(), records.end(), memory_.begin() + base + range.begin);

  MakeDriver();
  started_ = true;
  driver_->Call(fmdrv::kResetDriver);
  driver_->Call(fmdrv::kSetClockRate, DivisorFor(FileWord(song, kTicksPerSecondWord)));
  driver_->Call(fmdrv::kSetInstrumentTable, FileWord(song, kInstrumentOffsetWord), count, kSongSegment);
  driver_->Call(fmdrv::kPlayMusic, FileWord(song, kMusicOffsetWord), 0, kSongSegment);
  if (capture_) capture_->Flush();
  if (!driver_->playing()) return "the song has no music";
  return "";
}

void SongPlayer::MakeDriver() {
  // The log hears the chip from its first write, as the render tool's does.
  driver_ = std::make_unique<fmdrv::ResidentDriver>(rate_, memory_.data(),
                                                    capture_ ? capture_->RegisterWriter() : fmdrv::RegisterListener{});
  started_ = false;
  ring_out_frames_ = 0;
}

void SongPlayer::PlayNote(uint8_t channel, uint8_t key, uint8_t velocity, const fmdrv::Timbre& timbre) {
  if (!driver_) {
    // A chip in the driver's reset state, with no music: notes need no song.
    MakeDriver();
    driver_->Call(fmdrv::kResetDriver);
  }
  driver_->PlayNote(channel, key, velocity, timbre);
  if (capture_) capture_->Flush();
}

void SongPlayer::ReleaseNote(uint8_t channel, uint8_t key) {
  if (!driver_) return;
  driver_->ReleaseNote(channel, key);
  if (capture_) capture_->Flush();
}

void SongPlayer::Stop() {
  if (driver_ && driver_->playing()) driver_->Call(fmdrv::kStopMusic);
  if (capture_) capture_->Flush();
}

void SongPlayer::TakeInstruments(const ByteRange& range, const std::vector<uint8_t>& bytes) {
  const uint32_t base = machine::LinearAddress(kSongSegment, 0);
  std::copy(bytes.begin(), bytes.begin() + std::min<size_t>(bytes.size(), range.size()),
            memory_.begin() + base + range.begin);
  // The driver loads a voice's timbre only when the voice changes hands;
  // an edit must sound from the instrument's next note on.
  if (driver_) driver_->ForgetLoadedTimbres();
}

void SongPlayer::Render(int16_t* samples, int frames) {
  if (!driver_) {
    std::fill(samples, samples + frames, int16_t(0));
    return;
  }
  driver_->Render(samples, frames);
  if (capture_) capture_->Flush();
  // Once the music has ended or stopped its notes ring out, for at most
  // kMostRingOutSeconds: a note whose release never ends (release rate 0)
  // would keep it sounding, and the output from resting, for good.
  // A key held (a keyboard's note) is no ring-out.
  const bool held = driver_->playing() || driver_->chip().keyed_on();
  ring_out_frames_ = held ? 0 : ring_out_frames_ + uint64_t(frames);
  if (ring_out_frames_ >= uint64_t(kMostRingOutSeconds) * uint64_t(rate_)) driver_.reset();
}

void SongPlayer::Pass(uint64_t frames) {
  if (driver_) driver_->Pass(frames);
}

}  // namespace player
