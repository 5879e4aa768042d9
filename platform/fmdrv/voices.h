// The driver's voices: MIDI channels mapped onto the chip's nine voices
// (six plus five drums in rhythm mode), with instrument loading, velocity,
// transposition and the voice allocation of the original driver.
#pragma once

#include <array>
#include <cstdint>

#include "platform/fmdrv/opl_chip.h"
#include "platform/fmdrv/timbres.h"
#include "platform/fmdrv/voice_registers.h"

namespace fmdrv {

constexpr int kChannelCount = 16;
constexpr int kDrumCount = 5;
constexpr int kFirstDrumChannel = 11;

// Where program numbers find their timbres.
struct InstrumentTable {
  bool built_in = true;             // the driver's own 16 timbres
  const uint8_t* memory = nullptr;  // else: the records in this 1 MiB memory,
  uint32_t linear = 0;              // starting here
  uint8_t count = kBuiltInTimbreCount;

  // The timbre of program p (record p mod count); false when count is 0.
  bool Lookup(uint8_t program, Timbre& timbre) const;
};

class Voices {
 public:
  explicit Voices(OplChip& chip) : chip_(chip) {}

  // The reset state: registers 01h, 08h, BDh, every voice keyed off with
  // the default timbre, built-in timbres, programs 0, no transposition.
  void Reset();
  // The start of a song: every voice free, melodic mode, BDh = C0h.
  void FreeAll();
  // The end of a song: every voice keyed off, the drums' bits cleared.
  void KeyOffAll();

  void NoteOn(int channel, uint8_t key, uint8_t velocity);
  // A note played from outside the music with a timbre of its own, loaded
  // into the voice it gets: the channel's program is left alone, and the
  // channel's next note of the music loads its own timbre again. channel
  // is a melodic one.
  void NoteOnWithTimbre(int channel, uint8_t key, uint8_t velocity, const Timbre& timbre);
  void NoteOff(int channel, uint8_t key);
  void ProgramChange(int channel, uint8_t program);
  void SetRhythmMode(bool on);
  // Fine tuning of a channel in 1/64 semitone steps; sounding notes follow.
  void SetFineTune(int channel, int steps);

  // The records in memory have changed: every voice and drum loads its
  // timbre again at its next note (a sounding note keeps its sound).
  void ForgetLoadedTimbres();

  void set_table(const InstrumentTable& table) { table_ = table; }
  void set_transpose(int semitones) { transpose_ = semitones; }
  bool rhythm_mode() const { return rhythm_mode_; }

 private:
  struct Voice {
    int channel = -1;  // the channel it last played for; -1: never used
    bool sounding = false;
    uint8_t key = 0;
    uint32_t started = 0;
    uint32_t program_serial = 0;  // the channel's program it holds
    Timbre timbre = kDefaultTimbre;
  };
  struct Drum {
    bool loaded = false;
    bool sounding = false;
    uint8_t key = 0;
    uint32_t program_serial = 0;
    Timbre timbre = kDefaultTimbre;
  };
  struct Channel {
    uint8_t program = 0;
    uint32_t program_serial = 1;  // moves on with every program change
    int fine = 0;
  };

  int MelodicVoiceCount() const { return rhythm_mode_ ? 6 : kVoiceCount; }
  bool IsDrum(int channel) const { return rhythm_mode_ && channel >= kFirstDrumChannel; }
  int AllocateVoice(int channel);
  void Sound(int voice, int channel, uint8_t key, uint8_t velocity);
  void LoadChannelTimbre(int voice, int channel);
  NoteFrequency FrequencyFor(int channel, uint8_t key) const;
  void DrumOn(int drum, uint8_t key, uint8_t velocity);
  void DrumOff(int drum);
  void LoadDrum(int drum);
  void WriteRhythm(uint8_t value);

  OplChip& chip_;
  InstrumentTable table_;
  std::array<Voice, kVoiceCount> voices_{};
  std::array<Drum, kDrumCount> drums_{};
  std::array<Channel, kChannelCount> channels_{};
  int transpose_ = 0;
  bool rhythm_mode_ = false;
  uint8_t rhythm_register_ = 0xC0;
  uint32_t note_counter_ = 0;
};

}  // namespace fmdrv
