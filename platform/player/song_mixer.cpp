// The program's notes and the song under the editor in one output.

#include "platform/player/song_mixer.h"

#include <algorithm>

namespace player {

void SongMixer::Render(int16_t* samples, int frames) {
  const bool song_silent = song_.Resting();
  if (song_silent && song_weight_ == 0) {
    // The program alone, exactly as without a second player.
    if (program_)
      program_->Render(samples, frames);
    else
      std::fill(samples, samples + frames, int16_t(0));
    return;
  }
  if (program_)
    program_->Render(samples, frames);
  else
    std::fill(samples, samples + frames, int16_t(0));
  if (song_samples_.size() < size_t(frames)) song_samples_.resize(size_t(frames));
  song_.Render(song_samples_.data(), frames);
  const int32_t target = song_silent ? 0 : kSongWeight;
  for (int i = 0; i < frames; ++i) {
    if (song_weight_ < target) song_weight_ = std::min(target, song_weight_ + kWeightStep);
    if (song_weight_ > target) song_weight_ = std::max(target, song_weight_ - kWeightStep);
    samples[i] = MixSamples(samples[i], song_samples_[size_t(i)], song_weight_);
  }
}

void SongMixer::Pass(uint64_t frames) {
  if (program_) program_->Pass(frames);
  song_.Pass(frames);
  // Both silent: nothing is left to fade.
  song_weight_ = 0;
}

}  // namespace player
