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

struct BankInstrument {
  std::string name;  // as the file holds it; empty when it has none
  InstrumentRecord record{};
  bool empty = false;  // an unused entry of a bank of fixed size
  bool drum = false;   // kept among a bank's percussion instruments
  int drum_key = -1;   // the MIDI key a percussion bank plays it for
  // Fields the file held that the record cannot ("fine tune -3").
  std::vector<std::string> beyond_record;
};

// A whole file read: its instruments in file order (1-based INDEX in the
// commands) and what the reader noticed about the file as a whole.
struct InstrumentBank {
  std::vector<BankInstrument> instruments;
  std::vector<std::string> notes;
};
