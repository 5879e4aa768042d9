// The second player: the resident driver's sequencer and voices on a chip
// of their own, playing the music of the song the program read last while
// the program's own driver sounds its notes. It reads a memory of its own
// that holds the song file as it was read; the program's instrument
// records are copied into it between two mouse reads, so an edit is heard
// from the next note of that instrument on.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/fmdrv/capture_log.h"
#include "platform/fmdrv/resident_driver.h"
#include "platform/host/host.h"
#include "platform/player/loaded_song.h"

namespace player {

class SongPlayer : public host::AudioSource {
 public:
  explicit SongPlayer(int rate);

  // Plays the song from its beginning on a chip made anew, with the calls
  // the program's driver layer makes: reset, clock, instrument table,
  // play. Empty when it plays, else why it cannot (no music, more
  // instruments than the driver takes).
  std::string Start(const LoadedSong& song);
  // The music stops; sounding notes are keyed off and ring out.
  void Stop();
  // The program's instrument records (bytes of InstrumentRange) as they
  // are now. Called with the host's audio lock held.
  void TakeInstruments(const ByteRange& range, const std::vector<uint8_t>& bytes);

  // Notes played beside the music (keyboard_notes.h), on its chip; before
  // the first play, and after it, on a chip with no music. Called with the
  // host's audio lock held.
  void PlayNote(uint8_t channel, uint8_t key, uint8_t velocity, const fmdrv::Timbre& timbre);
  void ReleaseNote(uint8_t channel, uint8_t key);

  // The music is running.
  bool playing() const { return driver_ && driver_->playing(); }
  // Output samples since the last Start.
  uint64_t frames_played() const { return driver_ && started_ ? driver_->chip().sample_position() : 0; }
  int rate() const { return rate_; }

  void Render(int16_t* samples, int frames) override;
  bool Resting() const override { return !driver_ || driver_->Resting(); }
  void Pass(uint64_t frames) override;

  // Every register write of every play goes to this log (opl.log's form),
  // each play's samples counted from its start. False when it cannot be
  // opened (reported as a capture fault).
  bool CaptureTo(const std::string& path);
  bool FinishCapture() { return !capture_ || capture_->Close(); }

 private:
  int rate_;
  // The song file placed in a 1 MiB memory as the render tool places it.
  std::vector<uint8_t> memory_;
  void MakeDriver();

  std::unique_ptr<fmdrv::ResidentDriver> driver_;
  bool started_ = false;  // the driver was made by Start, not for notes
  std::unique_ptr<fmdrv::CaptureLog> capture_;
  uint64_t ring_out_frames_ = 0;  // rendered since the music last played
};

// How long the notes ring out after the music, at most.
constexpr int kMostRingOutSeconds = 10;

// Where the song file lies in the player's memory.
constexpr uint16_t kSongSegment = 0x2000;

}  // namespace player
