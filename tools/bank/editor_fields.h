// An instrument record as the editor's screen shows it: the carrier's and
// the modulator's sliders under the editor's names (Frequenz, Volumen,
// Attack, Decay, Sustain, Release, Scale, Wave-Dist) with the values they
// show (Volumen and the four envelope sliders upside down: Attack 0 is
// the fastest, Volumen 63 the loudest), their four switches, the FM
// switch, Feedback and the two MIDI numbers.
#pragma once

#include <cstdint>
#include <string>

// The rows the listing shows for record, each line indented and ended:
//   Carrier:   Frequenz 1 Volumen 63 Attack 15 ... Keytime off
//   Modulator: Frequenz 5 ...
//   FM on Feedback 5 midi-instr 42 midi-note 60
std::string EditorFieldsText(const uint8_t* record);
// The same as JSON members: "carrier": {"Frequenz": 1, ..., "switches":
// {"Tremolo": false, ...}}, "modulator": {...}, "FM": true, ...
std::string EditorFieldsJson(const uint8_t* record);
