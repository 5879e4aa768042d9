// The driver's voices: MIDI channels on the chip's nine voices, with allocation and drums.

#include "platform/fmdrv/voices.h"

#include <algorithm>

namespace fmdrv {
namespace {

// The rhythm register, one for the chip:
//
//   BDh   x------- AM depth: tremolo of 4.8 dB (0: 1 dB)
//         -x------ VIB depth: vibrato of 14 cents (0: 7 cents)
//         --x----- rhythm mode: voices 6-8 become the five drums
//         ---x---- bass drum key on
//         ----x--- snare drum key on
//         -----x-- tom key on
//         ------x- cymbal key on
//         -------x hi-hat key on
constexpr uint8_t kDepthBits = 0xC0;
constexpr uint8_t kRhythmBit = 0x20;
constexpr uint8_t kDrumBits = 0x1F;

// The five drums of rhythm mode, channels 11-15 in order.
struct DrumLayout {
  int voice;     // whose A0h/B0h carry its frequency
  uint8_t slot;  // the operator that takes its (modulator) bytes
  uint8_t bit;   // its key bit in BDh
};
constexpr DrumLayout kDrums[kDrumCount] = {
    {6, 0x10, 0x10},  // bass drum: both operators of voice 6 (10h and 13h)
    {7, 0x14, 0x08},  // snare
    {8, 0x12, 0x04},  // tom
    {8, 0x15, 0x02},  // cymbal
    {7, 0x11, 0x01},  // hi-hat
};
constexpr int kBassDrum = 0;

}  // namespace

bool InstrumentTable::Lookup(uint8_t program, Timbre& timbre) const {
  if (count == 0) return false;
  const int record = program % count;
  timbre = built_in ? kBuiltInTimbres[record] : ReadTimbre(memory, linear + uint32_t(record) * kInstrumentRecordSize);
  return true;
}

// The two chip-wide registers the driver sets, once at reset:
//
//   01h   --x----- waveform select enable: E0h-F5h take effect (0: sine only)
//         others   test bits, kept 0
//   08h   x------- CSM: the timer keys every voice (speech synthesis), kept 0
//         -x------ note select: which F-number bit picks the keyboard
//                  split for KSR, kept 0
//
// (02h-04h, the chip's timers, are left alone: the driver counts its
// ticks in output samples.)
void Voices::Reset() {
  chip_.Write(0x01, 0x20);
  chip_.Write(0x08, 0x00);
  WriteRhythm(kDepthBits);
  for (int v = 0; v < kVoiceCount; ++v) {
    chip_.Write(kKeyBlockBase + v, 0);
    chip_.Write(kFnumberLowBase + v, 0);
    LoadVoiceTimbre(chip_, v, kDefaultTimbre);
    chip_.Write(kLevelBase + CarrierSlot(v), kDefaultTimbre[kCarLevel]);
  }
  table_ = InstrumentTable{};
  transpose_ = 0;
  rhythm_mode_ = false;
  note_counter_ = 0;
  voices_.fill(Voice{});
  drums_.fill(Drum{});
  channels_.fill(Channel{});
}

void Voices::FreeAll() {
  for (auto& voice : voices_) {
    voice.channel = -1;
    voice.sounding = false;
    voice.program_serial = 0;
  }
  for (auto& drum : drums_) drum = Drum{};
  for (auto& channel : channels_) channel.fine = 0;
  rhythm_mode_ = false;
  WriteRhythm(kDepthBits);
}

void Voices::ForgetLoadedTimbres() {
  // Serial 0 is no channel's: the next note on the voice reloads.
  for (auto& voice : voices_) voice.program_serial = 0;
  for (auto& drum : drums_) drum.loaded = false;
}

void Voices::KeyOffAll() {
  for (int v = 0; v < kVoiceCount; ++v) {
    KeyOff(chip_, v);
    voices_[v].sounding = false;
  }
  for (auto& drum : drums_) drum.sounding = false;
  WriteRhythm(uint8_t(rhythm_register_ & ~kDrumBits));
}

void Voices::WriteRhythm(uint8_t value) {
  rhythm_register_ = value;
  chip_.Write(kRhythmRegister, value);
}

NoteFrequency Voices::FrequencyFor(int channel, uint8_t key) const {
  const int transposed = std::clamp(int(key) + transpose_, 0, 127);
  return FrequencyOfPitch(transposed * 64 + channels_[channel].fine);
}

// First a released voice that last played for this channel, then one never
// used, then any released one; else the note that started longest ago is cut.
int Voices::AllocateVoice(int channel) {
  const int count = MelodicVoiceCount();
  for (int v = 0; v < count; ++v)
    if (!voices_[v].sounding && voices_[v].channel == channel) return v;
  for (int v = 0; v < count; ++v)
    if (voices_[v].channel < 0) return v;
  for (int v = 0; v < count; ++v)
    if (!voices_[v].sounding) return v;
  int oldest = 0;
  for (int v = 1; v < count; ++v)
    if (voices_[v].started < voices_[oldest].started) oldest = v;
  KeyOff(chip_, oldest);
  voices_[oldest].sounding = false;
  return oldest;
}

void Voices::LoadChannelTimbre(int v, int channel) {
  Voice& voice = voices_[v];
  voice.program_serial = channels_[channel].program_serial;
  if (table_.Lookup(channels_[channel].program, voice.timbre)) LoadVoiceTimbre(chip_, v, voice.timbre);
}

void Voices::NoteOn(int channel, uint8_t key, uint8_t velocity) {
  if (IsDrum(channel)) return DrumOn(channel - kFirstDrumChannel, key, velocity);
  const int v = AllocateVoice(channel);
  Voice& voice = voices_[v];
  if (voice.channel != channel || voice.program_serial != channels_[channel].program_serial)
    LoadChannelTimbre(v, channel);
  Sound(v, channel, key, velocity);
}

void Voices::NoteOnWithTimbre(int channel, uint8_t key, uint8_t velocity, const Timbre& timbre) {
  const int v = AllocateVoice(channel);
  Voice& voice = voices_[v];
  voice.timbre = timbre;
  // No program of the channel's is held: its next music note reloads.
  voice.program_serial = 0;
  LoadVoiceTimbre(chip_, v, timbre);
  Sound(v, channel, key, velocity);
}

void Voices::Sound(int v, int channel, uint8_t key, uint8_t velocity) {
  Voice& voice = voices_[v];
  voice.channel = channel;
  voice.sounding = true;
  voice.key = key;
  voice.started = ++note_counter_;
  chip_.Write(kLevelBase + CarrierSlot(v), ScaledLevel(voice.timbre[kCarLevel], velocity));
  WriteFrequency(chip_, v, FrequencyFor(channel, key), true);
}

void Voices::NoteOff(int channel, uint8_t key) {
  if (IsDrum(channel)) return DrumOff(channel - kFirstDrumChannel);
  int found = -1;
  for (int v = 0; v < MelodicVoiceCount(); ++v) {
    const Voice& voice = voices_[v];
    if (voice.sounding && voice.channel == channel && voice.key == key &&
        (found < 0 || voice.started < voices_[found].started))
      found = v;
  }
  if (found < 0) return;
  KeyOff(chip_, found);
  voices_[found].sounding = false;
}

void Voices::ProgramChange(int channel, uint8_t program) {
  Channel& ch = channels_[channel];
  ch.program = program;
  ++ch.program_serial;
  if (IsDrum(channel)) {
    const int d = channel - kFirstDrumChannel;
    if (drums_[d].sounding) LoadDrum(d);
    return;
  }
  for (int v = 0; v < MelodicVoiceCount(); ++v)
    if (voices_[v].sounding && voices_[v].channel == channel) LoadChannelTimbre(v, channel);
}

void Voices::SetRhythmMode(bool on) {
  for (int v = 0; v < kVoiceCount; ++v) {
    if (voices_[v].sounding) KeyOff(chip_, v);
    Voice& voice = voices_[v];
    voice = Voice{};
    if (table_.Lookup(0, voice.timbre)) LoadVoiceTimbre(chip_, v, voice.timbre);
  }
  for (auto& channel : channels_) {
    channel.program = 0;
    ++channel.program_serial;
  }
  drums_.fill(Drum{});
  rhythm_mode_ = on;
  WriteRhythm(uint8_t(kDepthBits | (on ? kRhythmBit : 0)));
}

void Voices::SetFineTune(int channel, int steps) {
  channels_[channel].fine = steps;
  if (IsDrum(channel)) {
    const int d = channel - kFirstDrumChannel;
    if (drums_[d].sounding) WriteFrequency(chip_, kDrums[d].voice, FrequencyFor(channel, drums_[d].key), false);
    return;
  }
  for (int v = 0; v < MelodicVoiceCount(); ++v)
    if (voices_[v].sounding && voices_[v].channel == channel)
      WriteFrequency(chip_, v, FrequencyFor(channel, voices_[v].key), true);
}

void Voices::LoadDrum(int d) {
  Drum& drum = drums_[d];
  const int channel = kFirstDrumChannel + d;
  drum.loaded = true;
  drum.program_serial = channels_[channel].program_serial;
  if (!table_.Lookup(channels_[channel].program, drum.timbre)) return;
  const DrumLayout& layout = kDrums[d];
  LoadOperator(chip_, layout.slot, drum.timbre, false);
  if (d == kBassDrum) {
    LoadOperator(chip_, uint8_t(layout.slot + 3), drum.timbre, true);
    chip_.Write(kFeedbackBase + layout.voice, drum.timbre[kFeedbackConnection]);
  }
}

void Voices::DrumOn(int d, uint8_t key, uint8_t velocity) {
  Drum& drum = drums_[d];
  const int channel = kFirstDrumChannel + d;
  if (!drum.loaded || drum.program_serial != channels_[channel].program_serial) LoadDrum(d);
  const DrumLayout& layout = kDrums[d];
  // The bass drum's loudness is its carrier; the others have one operator.
  if (d == kBassDrum)
    chip_.Write(kLevelBase + layout.slot + 3, ScaledLevel(drum.timbre[kCarLevel], velocity));
  else
    chip_.Write(kLevelBase + layout.slot, ScaledLevel(drum.timbre[kModLevel], velocity));
  WriteFrequency(chip_, layout.voice, FrequencyFor(channel, key), false);
  // A drum sounds on the rising edge of its bit: a drum still held is
  // released first so that the new hit strikes.
  if (rhythm_register_ & layout.bit) WriteRhythm(uint8_t(rhythm_register_ & ~layout.bit));
  WriteRhythm(uint8_t(rhythm_register_ | layout.bit));
  drum.sounding = true;
  drum.key = key;
}

void Voices::DrumOff(int d) {
  drums_[d].sounding = false;
  WriteRhythm(uint8_t(rhythm_register_ & ~kDrums[d].bit));
}

}  // namespace fmdrv
