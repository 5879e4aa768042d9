// Instrument files of every format the bank tool reads, built byte by byte
// from the formats' descriptions, each holding a few instruments whose
// fields are known, for the format tests and the tool tests.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

using FileBytes = std::vector<uint8_t>;
using Record = std::array<uint8_t, 16>;

// An instrument whose every register field differs from the others' and
// from the other operator's, with bits only where the chip has them.
Record SampleRecord(uint8_t seed);

// "SBI" 1Ah, a plain name, the record.
FileBytes SbiFile(const std::string& name, const Record& record);
// 128 entries; the given ones first, the rest zero.
FileBytes IbkFile(const std::vector<std::string>& names, const std::vector<Record>& records);
// An AdLib bank, version 1.0 (or the HMI variant, 0.0, whose flag bytes
// are hmi_notes); the name list sorted, the data in the given order.
FileBytes BnkFile(const std::vector<std::string>& names, const std::vector<Record>& records, bool hmi = false,
                  const std::vector<uint8_t>& hmi_notes = {});
// A GENMIDI bank: instrument 1 from records[0] with note offset 5,
// instrument 2 a double voice with fine tune +2, instrument 129 a fixed-
// pitch drum of note 60 from records[1]. The first two names are alike in
// their first 8 characters, as a BNK keeps them.
FileBytes Op2File(const std::vector<Record>& records);
// A timbre bank: instrument 1 from records[0] with transpose -12 and
// velocity offset 3, instrument 129 + 35 a drum of note 40 from records[1].
FileBytes TmbFile(const std::vector<Record>& records);
// A WOPL bank of the version (1-3): one melodic bank with records[0] at
// slot 0 ("Lead", note offset -7) and a four-operator instrument at slot
// 1, one percussion bank with records[1] at key 36 ("Kick", key 45).
FileBytes WoplFile(int version, const std::vector<Record>& records);
// An OPLI of records[0]: "Lead", note offset -7, percussion key 0.
FileBytes OpliFile(const std::vector<Record>& records);
// A four-operator SBI "Quad": records[0]'s bytes 0-10, then records[1]'s.
FileBytes Sbi4OpFile(const std::vector<Record>& records);
// An sbiload bank of 128 SBI records: 1 "Piano" from records[0] with the
// patch fields transpose 76 (+12) and fixed duration 5, 2 "Brass" (2OP)
// from records[1] with fixed key 60 and extra program 131 (the drum of key
// 37) and a silent voice's 00 00 3F 3F 00 behind its registers, the rest
// unused.
FileBytes SbBankFile(const std::vector<Record>& records);
// An sbiload bank of 128 four-operator records: 1 "Organ" of records[0]
// and records[1] with transpose 64 (none), 2 "Flute" (2OP) of records[1],
// the rest unused.
FileBytes O3BankFile(const std::vector<Record>& records);
// A timbre library: bank 0 program 0 from records[0] (transpose -12),
// bank 1 program 5 a four-operator timbre of records[0] and records[1],
// the drum of key 36 from records[1] sounding note 40.
FileBytes AilFile(const std::vector<Record>& records);
// A Junglevision bank of two melodic instruments from program 5 (a
// two-operator one of records[0], a four-operator one of records[0] and
// records[1]) and one drum from key 36 (records[1], note 40).
FileBytes JunglevisionFile(const std::vector<Record>& records);
// An AdLib instrument of records[0]: 80 bytes named "Strings", or the
// early 54 bytes without waveforms and name.
FileBytes AdlibInsFile(const std::vector<Record>& records, bool early = false);
