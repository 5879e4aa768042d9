// The one sound output of a machine with two players: the program's
// driver (its notes) and the song under the editor, mixed so that the sum
// never clips. While the song is silent the output is the program's own,
// sample for sample.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/host/host.h"

namespace player {

// The weights are fractions of kFullWeight that add up to it: with a and
// b in [-32768, 32767] and wa + wb = 32768,
//   a·wa + b·wb  lies in  [-32768·32768, 32767·32768],
// so the sum shifted right by 15 lies in [-32768, 32767] and fits the
// output exactly (in 32 bits: 32767·32768 < 2^31). Nothing clips, however
// loud both chips are.
constexpr int32_t kFullWeight = 32768;
// The song's weight while it sounds: both halves.
constexpr int32_t kSongWeight = kFullWeight / 2;
// The weights move this much a sample (about 10 ms from one to the other
// at 48 kHz), so a song starting or ending under a held note does not click.
constexpr int32_t kWeightStep = 32;

// One mixed sample of program sample a and song sample b.
inline int16_t MixSamples(int16_t a, int16_t b, int32_t song_weight) {
  return int16_t((int32_t(a) * (kFullWeight - song_weight) + int32_t(b) * song_weight) >> 15);
}

class SongMixer : public host::AudioSource {
 public:
  // program may be null (no resident driver): then only the song sounds.
  SongMixer(host::AudioSource* program, host::AudioSource& song) : program_(program), song_(song) {}

  void Render(int16_t* samples, int frames) override;
  // Silence only when both are silent: the one rule of each source, asked
  // of both.
  bool Resting() const override { return (!program_ || program_->Resting()) && song_.Resting(); }
  void Pass(uint64_t frames) override;

  int32_t song_weight() const { return song_weight_; }

 private:
  host::AudioSource* program_;
  host::AudioSource& song_;
  int32_t song_weight_ = 0;
  std::vector<int16_t> song_samples_;
};

}  // namespace player
