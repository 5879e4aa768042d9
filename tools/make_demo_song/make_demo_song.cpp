// Writes the demo song that ships with the editor: a CMF 1.1 file with
// eight instruments, one of each kind, and a sixteen-bar tune in four
// sections of four bars, each section played by other instruments, so
// every instrument is heard.
//
//   make_demo_song OUT.CMF
//
// The file is written field by field, little-endian, always the same.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "song/midi_number.h"

namespace {

using Bytes = std::vector<uint8_t>;

void AppendWord(Bytes& out, uint16_t value) {
  out.push_back(uint8_t(value & 0xFF));
  out.push_back(uint8_t(value >> 8));
}

// --- Instruments --------------------------------------------------------
//
// One operator's five registers:
//   character  | 7 tremolo | 6 vibrato | 5 sustaining | 4 key-scaled rate | 3-0 multiplier |
//   level      | 7-6 key-scale level | 5-0 attenuation (0 = loudest)          |
//   attack/decay       | 7-4 attack rate | 3-0 decay rate                      |
//   sustain/release    | 7-4 sustain level (attenuation) | 3-0 release rate    |
//   waveform   | 1-0 waveform (0 sine, 1 half sine, 2 full-wave, 3 quarter)  |
// and the voice's  | 3-1 modulator feedback | 0 connection (0 FM, 1 additive) |
struct Operator {
  uint8_t character;
  uint8_t level;
  uint8_t attack_decay;
  uint8_t sustain_release;
  uint8_t waveform;
};

struct Instrument {
  Operator modulator;
  Operator carrier;
  uint8_t feedback_connection;
};

enum Program : uint8_t { kPiano, kOrgan, kBass, kBell, kFlute, kStrings, kBrass, kMarimba };

const Instrument kInstruments[] = {
    // Piano: both operators fade while the key is held (no sustaining
    // bit); the modulator fades faster, so the tone mellows after the
    // strike. Key-scaled rate makes high notes die sooner.
    {{0x01, 0x5A, 0xF4, 0x44, 0x00}, {0x11, 0x00, 0xF2, 0x44, 0x00}, 0x06},
    // Organ: additive, both operators sustain at full level with instant
    // attack; the modulator sounds an octave up in half sines, a second
    // drawbar with a reedy edge. Quick release, like a pipe stopping.
    {{0x22, 0x12, 0xF0, 0x08, 0x01}, {0x21, 0x06, 0xF0, 0x08, 0x00}, 0x05},
    // Bass: a plucked string; the bright modulator decays quickly into a
    // round tone, feedback 5 gives the pluck its bite.
    {{0x01, 0x16, 0xF6, 0x86, 0x00}, {0x01, 0x00, 0xF4, 0x36, 0x00}, 0x0A},
    // Bell: the modulator at seven times the pitch strikes metallic
    // partials that die away (sustain level 15) while the carrier rings on
    // for seconds.
    {{0x07, 0x20, 0xF4, 0xF5, 0x00}, {0x01, 0x00, 0xF2, 0xF3, 0x00}, 0x00},
    // Flute: soft attack, near-pure sine with vibrato; a faint modulator
    // with full feedback adds breath.
    {{0x21, 0x2A, 0x85, 0x27, 0x00}, {0x61, 0x00, 0x75, 0x17, 0x00}, 0x0E},
    // Strings: slow attack and release, vibrato on both operators, a
    // bright modulator with feedback for a bowed, sawtooth-like edge.
    {{0x61, 0x1C, 0x52, 0x24, 0x00}, {0x61, 0x00, 0x61, 0x15, 0x00}, 0x08},
    // Brass: the modulator attacks more slowly than the carrier, so the
    // tone opens up after the onset, the way a horn blares.
    {{0x21, 0x18, 0x63, 0x27, 0x00}, {0x21, 0x00, 0x83, 0x17, 0x00}, 0x0C},
    // Marimba: a short knock from a modulator at four times the pitch
    // that vanishes almost at once, over a carrier that decays within a
    // second (faster for high notes).
    {{0x04, 0x1E, 0xF8, 0xF8, 0x00}, {0x11, 0x00, 0xF6, 0xF6, 0x00}, 0x00},
};
constexpr int kInstrumentCount = sizeof kInstruments / sizeof kInstruments[0];
constexpr int kInstrumentSize = 16;

void AppendInstrument(Bytes& out, const Instrument& instrument) {
  out.push_back(instrument.modulator.character);
  out.push_back(instrument.carrier.character);
  out.push_back(instrument.modulator.level);
  out.push_back(instrument.carrier.level);
  out.push_back(instrument.modulator.attack_decay);
  out.push_back(instrument.carrier.attack_decay);
  out.push_back(instrument.modulator.sustain_release);
  out.push_back(instrument.carrier.sustain_release);
  out.push_back(instrument.modulator.waveform);
  out.push_back(instrument.carrier.waveform);
  out.push_back(instrument.feedback_connection);
  for (int i = 11; i < kInstrumentSize; ++i) out.push_back(0);
}

// --- The tune -----------------------------------------------------------

constexpr int kTicksPerSecond = 96;
constexpr int kTicksPerQuarter = 48;  // 120 beats a minute
constexpr int kBasicTempo = 120;
constexpr int kTicksPerEighth = kTicksPerQuarter / 2;
constexpr int kEighthsPerBar = 8;
constexpr int kBarsPerSection = 4;
constexpr int kSections = 4;

enum Channel : uint8_t { kMelodyChannel, kBassChannel, kChordChannel, kBellChannel, kChannelsUsed };

struct Note {
  int key;      // MIDI key
  int eighths;  // length
};

// The melody, section by section (four bars of eight eighths each).
const std::vector<Note> kMelody[kSections] = {
    {{76, 2},
     {74, 2},
     {72, 2},
     {74, 2},
     {76, 2},
     {76, 2},
     {76, 4},
     {77, 2},
     {76, 2},
     {74, 4},
     {74, 2},
     {76, 2},
     {79, 4}},
    {{79, 1},
     {77, 1},
     {76, 2},
     {72, 2},
     {76, 2},
     {72, 2},
     {69, 2},
     {72, 4},
     {72, 1},
     {74, 1},
     {77, 2},
     {76, 2},
     {74, 2},
     {74, 6},
     {71, 2}},
    {{72, 1}, {76, 1}, {79, 1}, {76, 1}, {84, 1}, {79, 1}, {76, 1}, {79, 1}, {69, 1}, {72, 1}, {76, 1},
     {72, 1}, {81, 1}, {76, 1}, {72, 1}, {76, 1}, {65, 1}, {69, 1}, {72, 1}, {69, 1}, {77, 1}, {72, 1},
     {69, 1}, {72, 1}, {67, 1}, {71, 1}, {74, 1}, {71, 1}, {79, 1}, {74, 1}, {71, 1}, {74, 1}},
    {{72, 2}, {76, 2}, {79, 4}, {81, 2}, {79, 2}, {76, 4}, {71, 2}, {74, 2}, {77, 2}, {74, 2}, {72, 8}},
};

// Harmony of every bar: a bass root and a three-note chord.
struct Harmony {
  int bass_root;
  int chord[3];
};
const Harmony kC{36, {60, 64, 67}}, kAm{33, {60, 64, 69}}, kF{41, {60, 65, 69}}, kG{43, {59, 62, 67}};
const Harmony kBars[kSections * kBarsPerSection] = {kC, kAm, kF, kG, kC, kAm, kF, kG, kC, kAm, kF, kG, kC, kAm, kG, kC};

// Who plays what in each section.
struct Orchestration {
  Program melody;
  Program chords;
  int chord_eighths;  // the chord's rhythm: 2 = on beats 2 and 4, 8 = held
};
const Orchestration kSectionSounds[kSections] = {
    {kPiano, kPiano, 2}, {kFlute, kStrings, 8}, {kMarimba, kOrgan, 4}, {kBrass, kStrings, 8}};
const int kBellKeys[kBarsPerSection] = {84, 81, 83, 84};  // last section, one per bar

constexpr uint8_t kMelodyVelocity = 112, kBassVelocity = 100, kChordVelocity = 72, kBellVelocity = 96;

// One event of the music block; sorted by time, and at one time note-offs
// before program changes before note-ons, so a key can strike again.
struct Event {
  int tick;
  int order;
  Bytes bytes;
};
enum EventOrder { kNoteOffFirst, kProgramChangeNext, kNoteOnLast, kEndLast };

struct Score {
  std::vector<Event> events;

  void Play(Channel channel, int key, uint8_t velocity, int start_eighth, int eighths) {
    int start = start_eighth * kTicksPerEighth, end = (start_eighth + eighths) * kTicksPerEighth;
    events.push_back({start, kNoteOnLast, {uint8_t(0x90 | channel), uint8_t(key), velocity}});
    // Note-off as a note-on of velocity 0, which every player reads alike.
    events.push_back({end, kNoteOffFirst, {uint8_t(0x90 | channel), uint8_t(key), 0}});
  }
  void ChangeProgram(Channel channel, Program program, int eighth) {
    events.push_back({eighth * kTicksPerEighth, kProgramChangeNext, {uint8_t(0xC0 | channel), uint8_t(program)}});
  }
};

void ScoreSection(Score& score, int section) {
  const Orchestration& sounds = kSectionSounds[section];
  int first_bar = section * kBarsPerSection;
  int start = first_bar * kEighthsPerBar;
  score.ChangeProgram(kMelodyChannel, sounds.melody, start);
  score.ChangeProgram(kChordChannel, sounds.chords, start);
  int at = start;
  for (const Note& note : kMelody[section]) {
    score.Play(kMelodyChannel, note.key, kMelodyVelocity, at, note.eighths);
    at += note.eighths;
  }
  for (int bar = first_bar; bar < first_bar + kBarsPerSection; ++bar) {
    const Harmony& harmony = kBars[bar];
    int bar_start = bar * kEighthsPerBar;
    bool last_bar = bar == kSections * kBarsPerSection - 1;
    if (last_bar) {
      score.Play(kBassChannel, harmony.bass_root, kBassVelocity, bar_start, kEighthsPerBar);
    } else if (section == 0) {  // bass on beats 1 and 3: root, fifth
      score.Play(kBassChannel, harmony.bass_root, kBassVelocity, bar_start, 4);
      score.Play(kBassChannel, harmony.bass_root + 7, kBassVelocity, bar_start + 4, 4);
    } else {  // walking quarters: root, root, fifth, octave
      const int steps[4] = {0, 0, 7, 12};
      for (int beat = 0; beat < 4; ++beat)
        score.Play(kBassChannel, harmony.bass_root + steps[beat], kBassVelocity, bar_start + 2 * beat, 2);
    }
    if (sounds.chord_eighths == 2 && !last_bar) {  // off-beat chords
      for (int beat : {1, 3})
        for (int key : harmony.chord) score.Play(kChordChannel, key, kChordVelocity, bar_start + 2 * beat, 2);
    } else {
      for (int part = 0; part < kEighthsPerBar; part += sounds.chord_eighths)
        for (int key : harmony.chord)
          score.Play(kChordChannel, key, kChordVelocity, bar_start + part, sounds.chord_eighths);
    }
  }
  if (section == kSections - 1) {
    score.ChangeProgram(kBellChannel, kBell, start);
    for (int bar = 0; bar < kBarsPerSection; ++bar)
      score.Play(kBellChannel, kBellKeys[bar], kBellVelocity, start + bar * kEighthsPerBar, kEighthsPerBar);
  }
}

Bytes MusicBlock() {
  Score score;
  score.ChangeProgram(kBassChannel, kBass, 0);
  for (int section = 0; section < kSections; ++section) ScoreSection(score, section);
  // Half a second after the last keys are let go, for their release.
  int song_end = kSections * kBarsPerSection * kEighthsPerBar * kTicksPerEighth;
  score.events.push_back({song_end + kTicksPerSecond / 2, kEndLast, {0xFF, 0x2F, 0x00}});
  std::stable_sort(score.events.begin(), score.events.end(), [](const Event& a, const Event& b) {
    return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
  });
  Bytes music;
  int previous = 0;
  for (const Event& event : score.events) {
    AppendMidiNumber(music, uint32_t(event.tick - previous));
    music.insert(music.end(), event.bytes.begin(), event.bytes.end());
    previous = event.tick;
  }
  return music;
}

// --- The file -----------------------------------------------------------
//
//   00 "CTMF"  04 version 0101h  06 instrument block  08 music block
//   0A ticks per quarter  0C ticks per second  0E/10/12 title, composer,
//   remarks (0: none)  14 16 bytes: channels in use  24 instrument count
//   26 basic tempo  28 the instruments, then the music.
constexpr uint16_t kHeaderSize = 0x28;

Bytes DemoSong() {
  Bytes file = {'C', 'T', 'M', 'F'};
  AppendWord(file, 0x0101);
  AppendWord(file, kHeaderSize);
  AppendWord(file, uint16_t(kHeaderSize + kInstrumentCount * kInstrumentSize));
  AppendWord(file, kTicksPerQuarter);
  AppendWord(file, kTicksPerSecond);
  for (int text = 0; text < 3; ++text) AppendWord(file, 0);
  for (int channel = 0; channel < 16; ++channel) file.push_back(channel < kChannelsUsed ? 1 : 0);
  AppendWord(file, kInstrumentCount);
  AppendWord(file, kBasicTempo);
  for (const Instrument& instrument : kInstruments) AppendInstrument(file, instrument);
  Bytes music = MusicBlock();
  file.insert(file.end(), music.begin(), music.end());
  return file;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_demo_song OUT.CMF\n");
    return 2;
  }
  Bytes song = DemoSong();
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(song.data()), std::streamsize(song.size()));
  out.close();
  if (!out) {
    std::fprintf(stderr, "make_demo_song: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
