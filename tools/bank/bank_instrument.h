// One instrument of an instrument file, as every format reads it and every
// writer takes it: a name, the 16-byte record the songs hold, where the
// file keeps it (melodic or drum), and what the file held that the record
// cannot, so that nothing is lost without being named.
#pragma once

#include <string>
#include <vector>

#include "song/instrument_record.h"

// Record bytes 12-13 hold what the song calls the MIDI instrument and MIDI
// note numbers; the instrument formats keep a transpose and a percussion
// note there (or map theirs onto them).
constexpr int kTransposeByte = kMidiInstrumentNumber;
constexpr int kPercussionNoteByte = kMidiNoteNumber;

// What OP2 and WOPL keep beside an instrument's first voice: a second
// two-operator voice sounding with it (DMX's double voice, OPL3 Bank
// Editor's pseudo four operators), or operators 3-4 of a four-operator
// voice.
struct SecondVoice {
  InstrumentRecord record{};   // bytes 0-10 at a record's places, byte 12 its note offset
  int fine_tune = 0;           // DMX's fine tune less 128, WOPL's detune
  bool sounds = false;         // the file's flag that plays it
  bool four_operator = false;  // operators 3-4 of one voice, not a voice of their own
};

struct BankInstrument {
  std::string name;  // as the file holds it; empty when it has none
  InstrumentRecord record{};
  bool empty = false;  // an unused entry of a bank of fixed size
  bool drum = false;   // kept among a bank's percussion instruments
  int drum_key = -1;   // the MIDI key a percussion bank plays it for
  // Fields the file held that the record cannot ("velocity offset -3"),
  // the second voice aside.
  std::vector<std::string> beyond_record;
  SecondVoice second;
  int velocity_offset = 0;  // TMB's and WOPL's, added to a note's velocity
};

// One bank of 128 of a WOPL file: its name and the MIDI bank it answers.
struct MidiBank {
  std::string name;
  uint8_t msb = 0;
  uint8_t lsb = 0;
};

// What a file keeps for the whole bank beside its instruments, as WOPL
// does; a format with a place for it writes it back.
struct BankSettings {
  std::vector<MidiBank> melodic_banks, percussion_banks;  // in file order
  uint8_t chip_flags = 0;                                 // deep tremolo, deep vibrato
  uint8_t volume_model = 0;                               // 0 generic, 2 DMX's, ...
};

// A whole file read: its instruments in file order (1-based INDEX in the
// commands), its settings, what the reader noticed about the file as a
// whole that no format carries (a part not read, fields cut short), and
// what only list tells (the variant of a format).
struct InstrumentBank {
  std::vector<BankInstrument> instruments;
  std::vector<std::string> notes;
  BankSettings settings;
  std::vector<std::string> remarks;
};
