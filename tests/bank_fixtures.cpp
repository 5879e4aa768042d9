// Instrument files of every format the bank tool reads, built byte by byte.

#include "tests/bank_fixtures.h"

#include <algorithm>
#include <numeric>

namespace {

void Put(FileBytes& b, size_t at, const std::string& text) {
  std::copy(text.begin(), text.end(), b.begin() + long(at));
}
void Le16(FileBytes& b, size_t at, uint16_t v) {
  b[at] = uint8_t(v);
  b[at + 1] = uint8_t(v >> 8);
}
void Be16(FileBytes& b, size_t at, uint16_t v) {
  b[at] = uint8_t(v >> 8);
  b[at + 1] = uint8_t(v);
}

// The 13 fields of an AdLib operator (op 0 modulator, 1 carrier).
void BnkOperator(const Record& r, int op, bool hmi, uint8_t* f) {
  const uint8_t character = r[size_t(op)], level = r[size_t(2 + op)];
  f[0] = level >> 6;              // key scale level
  f[1] = character & 0x0F;        // multiplier
  f[2] = (r[10] >> 1) & 7;        // feedback
  f[3] = r[size_t(4 + op)] >> 4;  // attack
  f[4] = r[size_t(6 + op)] >> 4;  // sustain level
  f[5] = (character >> 5) & 1;    // sustaining
  f[6] = r[size_t(4 + op)] & 15;  // decay
  f[7] = r[size_t(6 + op)] & 15;  // release
  f[8] = level & 0x3F;            // output level
  f[9] = character >> 7;          // tremolo
  f[10] = (character >> 6) & 1;   // vibrato
  f[11] = (character >> 4) & 1;   // key scaled rate
  // 1 = FM in AdLib's banks, the chip's value in HMI's.
  f[12] = hmi ? (r[10] & 1) : !(r[10] & 1);
}

// The five bytes of a WOPL operator.
void WoplOperator(const Record& r, int op, uint8_t* o) {
  o[0] = r[size_t(op)];
  o[1] = r[size_t(2 + op)];
  o[2] = r[size_t(4 + op)];
  o[3] = r[size_t(6 + op)];
  o[4] = r[size_t(8 + op)];
}

// A WOPL voice at byte v of an entry: feedback/connection, then the
// operators in file order, carrier before modulator.
void WoplVoice(const Record& r, uint8_t* v) {
  v[0] = r[10];
  WoplOperator(r, 1, v + 2);
  WoplOperator(r, 0, v + 7);
}

}  // namespace

Record SampleRecord(uint8_t seed) {
  // Modulator: tremolo, keytime, multiplier; carrier: vibrato, sustaining.
  Record r{};
  r[0] = uint8_t(0x90 | (seed & 0x0F));
  r[1] = uint8_t(0x60 | ((seed + 3) & 0x0F));
  r[2] = uint8_t(0x40 | ((seed * 5) & 0x3F));
  r[3] = uint8_t(0x80 | ((seed * 7 + 1) & 0x3F));
  r[4] = uint8_t(0xF0 | (seed & 0x0F));
  r[5] = uint8_t(((seed + 1) & 0x0F) << 4 | 0x02);
  r[6] = uint8_t(0x20 | ((seed + 5) & 0x0F));
  r[7] = uint8_t(((seed + 9) & 0x0F) << 4 | 0x07);
  r[8] = uint8_t(seed & 3);
  r[9] = uint8_t((seed + 1) & 3);
  r[10] = uint8_t(((seed & 7) << 1) | (seed & 1));
  return r;
}

FileBytes SbiFile(const std::string& name, const Record& record) {
  FileBytes b(52, 0);
  Put(b, 0, "SBI\x1A");
  Put(b, 4, name);
  std::copy(record.begin(), record.end(), b.begin() + 36);
  return b;
}

FileBytes IbkFile(const std::vector<std::string>& names, const std::vector<Record>& records) {
  FileBytes b(3204, 0);
  Put(b, 0, "IBK\x1A");
  for (size_t i = 0; i < records.size(); ++i) {
    std::copy(records[i].begin(), records[i].end(), b.begin() + 4 + long(i) * 16);
    Put(b, 4 + 2048 + i * 9, names[i]);
  }
  return b;
}

FileBytes BnkFile(const std::vector<std::string>& names, const std::vector<Record>& records, bool hmi,
                  const std::vector<uint8_t>& hmi_notes) {
  const size_t n = records.size(), names_at = 28, data_at = names_at + 12 * n;
  FileBytes b(data_at + 30 * n, 0);
  b[0] = hmi ? 0 : 1;
  Put(b, 2, "ADLIB-");
  Le16(b, 8, uint16_t(n));
  Le16(b, 10, uint16_t(n));
  Le16(b, 12, uint16_t(names_at));
  Le16(b, 16, uint16_t(data_at));
  std::vector<size_t> order(n);
  std::iota(order.begin(), order.end(), 0);
  std::sort(order.begin(), order.end(), [&](size_t a, size_t c) { return names[a] < names[c]; });
  for (size_t k = 0; k < n; ++k) {
    const size_t at = names_at + 12 * k;
    Le16(b, at, uint16_t(order[k]));
    b[at + 2] = hmi ? hmi_notes[order[k]] : 1;
    Put(b, at + 3, names[order[k]]);
  }
  for (size_t i = 0; i < n; ++i) {
    uint8_t* d = &b[data_at + 30 * i];
    BnkOperator(records[i], 0, hmi, d + 2);
    BnkOperator(records[i], 1, hmi, d + 15);
    d[28] = records[i][8];
    d[29] = records[i][9];
  }
  return b;
}

FileBytes Op2File(const std::vector<Record>& records) {
  FileBytes b(8 + 175 * 36 + 175 * 32, 0);
  Put(b, 0, "#OPL_II#");
  auto voice = [&](size_t entry, size_t which, const Record& r, int16_t offset) {
    uint8_t* v = &b[8 + entry * 36 + 4 + which * 16];
    for (int op = 0; op < 2; ++op) {
      uint8_t* o = v + 7 * op;
      o[0] = r[size_t(op)];
      o[1] = r[size_t(4 + op)];
      o[2] = r[size_t(6 + op)];
      o[3] = r[size_t(8 + op)];
      o[4] = r[size_t(2 + op)] & 0xC0;
      o[5] = r[size_t(2 + op)] & 0x3F;
    }
    v[6] = r[10];
    Le16(b, size_t(v + 14 - b.data()), uint16_t(offset));
  };
  for (size_t i = 0; i < 175; ++i) b[8 + i * 36 + 2] = 128;  // no fine tune
  voice(0, 0, records[0], 5);
  Put(b, 8 + 175 * 36, "Piano One");
  Le16(b, 8 + 36, 0x0004);  // double voice
  b[8 + 36 + 2] = 130;
  voice(1, 0, records[0], 0);
  voice(1, 1, records[1], -12);
  Put(b, 8 + 175 * 36 + 32, "Piano OnA");
  Le16(b, 8 + 128 * 36, 0x0001);  // fixed pitch
  b[8 + 128 * 36 + 3] = 60;
  voice(128, 0, records[1], 0);
  Put(b, 8 + 175 * 36 + 128 * 32, "Bass Drum");
  return b;
}

FileBytes TmbFile(const std::vector<Record>& records) {
  FileBytes b(256 * 13, 0);
  std::copy_n(records[0].begin(), 11, b.begin());
  b[11] = uint8_t(-12);
  b[12] = 3;
  const size_t drum = (128 + 35) * 13;
  std::copy_n(records[1].begin(), 11, b.begin() + long(drum));
  b[drum + 11] = 40;
  return b;
}

FileBytes WoplFile(int version, const std::vector<Record>& records) {
  const size_t size = version >= 3 ? 66 : 62, meta = version >= 2 ? 2 * 34 : 0;
  FileBytes b(19 + meta + 2 * 128 * size, 0);
  Put(b, 0, std::string("WOPL3-BANK\0", 11));
  Le16(b, 11, uint16_t(version));
  Be16(b, 13, 1);
  Be16(b, 15, 1);
  if (version >= 2) Put(b, 19, "Melodies");
  auto entry = [&](size_t slot) { return 19 + meta + slot * size; };
  for (size_t slot = 0; slot < 256; ++slot) b[entry(slot) + 39] = 0x04;  // blank
  size_t e = entry(0);
  Put(b, e, "Lead");
  Be16(b, e + 32, uint16_t(-7));
  b[e + 39] = 0;
  WoplVoice(records[0], &b[e + 40]);
  e = entry(1);
  Put(b, e, "Four");
  b[e + 39] = 0x01;
  WoplVoice(records[0], &b[e + 40]);
  WoplOperator(records[1], 1, &b[e + 52]);
  WoplOperator(records[1], 0, &b[e + 57]);
  e = entry(128 + 36);
  Put(b, e, "Kick");
  b[e + 38] = 45;
  b[e + 39] = 0;
  WoplVoice(records[1], &b[e + 40]);
  return b;
}

FileBytes OpliFile(const std::vector<Record>& records) {
  FileBytes b(76, 0);
  Put(b, 0, std::string("WOPL3-INST\0", 11));
  Le16(b, 11, 2);
  const size_t e = 14;
  Put(b, e, "Lead");
  Be16(b, e + 32, uint16_t(-7));
  WoplVoice(records[0], &b[e + 40]);
  return b;
}

FileBytes Sbi4OpFile(const std::vector<Record>& records) {
  FileBytes b(58, 0);
  Put(b, 0, "4OP\x1A");
  Put(b, 4, "Quad");
  std::copy_n(records[0].begin(), 11, b.begin() + 36);
  std::copy_n(records[1].begin(), 11, b.begin() + 47);
  return b;
}

FileBytes SbBankFile(const std::vector<Record>& records) {
  FileBytes b(128 * 52, 0);
  Put(b, 0, "SBI\x1A");
  Put(b, 4, "Piano");
  std::copy(records[0].begin(), records[0].end(), b.begin() + 36);
  b[4 + 28] = 76;
  b[4 + 29] = 5;
  Put(b, 52, "2OP\x1A");
  Put(b, 52 + 4, "Brass");
  b[52 + 4 + 30] = 131;
  b[52 + 4 + 31] = 60;
  std::copy(records[1].begin(), records[1].end(), b.begin() + 52 + 36);
  const uint8_t silent_voice[] = {0, 0, 0x3F, 0x3F, 0};
  std::copy(std::begin(silent_voice), std::end(silent_voice), b.begin() + 52 + 36 + 11);
  return b;
}

FileBytes O3BankFile(const std::vector<Record>& records) {
  FileBytes b(128 * 60, 0);
  Put(b, 0, "4OP\x1A");
  Put(b, 4, "Organ");
  b[4 + 28] = 64;
  std::copy_n(records[0].begin(), 11, b.begin() + 36);
  std::copy_n(records[1].begin(), 11, b.begin() + 47);
  Put(b, 60, "2OP\x1A");
  Put(b, 60 + 4, "Flute");
  std::copy_n(records[1].begin(), 11, b.begin() + 60 + 36);
  return b;
}

namespace {

// A timbre's voice: the modulator's 20h 40h 60h 80h E0h, C0h, the
// carrier's five.
void AilVoice(const Record& r, uint8_t* v) {
  for (int op = 0; op < 2; ++op) {
    uint8_t* o = v + 6 * op;
    o[0] = r[size_t(op)];
    o[1] = r[size_t(2 + op)];
    o[2] = r[size_t(4 + op)];
    o[3] = r[size_t(6 + op)];
    o[4] = r[size_t(8 + op)];
  }
  v[5] = r[10];
}

}  // namespace

FileBytes AilFile(const std::vector<Record>& records) {
  const size_t list = 3 * 6 + 2, first = list, second = first + 14, third = second + 25;
  FileBytes b(third + 14, 0);
  auto entry = [&](size_t n, uint8_t program, uint8_t bank, size_t at) {
    b[6 * n] = program;
    b[6 * n + 1] = bank;
    Le16(b, 6 * n + 2, uint16_t(at));
  };
  entry(0, 0, 0, first);
  entry(1, 5, 1, second);
  entry(2, 36, 127, third);
  b[list - 2] = b[list - 1] = 0xFF;
  Le16(b, first, 14);
  b[first + 2] = uint8_t(-12);
  AilVoice(records[0], &b[first + 3]);
  Le16(b, second, 25);
  AilVoice(records[0], &b[second + 3]);
  AilVoice(records[1], &b[second + 3 + 11]);
  Le16(b, third, 14);
  b[third + 2] = 40;
  AilVoice(records[1], &b[third + 3]);
  return b;
}

FileBytes JunglevisionFile(const std::vector<Record>& records) {
  FileBytes b(40 + 3 * 24, 0);
  Put(b, 0, "Junglevision Patch File\x1A");
  Le16(b, 32, 2);
  Le16(b, 34, 1);
  Le16(b, 36, 5);
  Le16(b, 38, 36);
  uint8_t* e = &b[40];
  AilVoice(records[0], e + 2);
  e += 24;
  e[0] = 1;
  AilVoice(records[0], e + 2);
  AilVoice(records[1], e + 13);
  e += 24;
  e[1] = 40;
  AilVoice(records[1], e + 2);
  return b;
}

FileBytes AdlibInsFile(const std::vector<Record>& records, bool early) {
  FileBytes b(early ? 54 : 80, 0);
  for (int op = 0; op < 2; ++op) {
    uint8_t fields[13];
    BnkOperator(records[0], op, false, fields);
    for (size_t f = 0; f < 13; ++f) Le16(b, 2 + size_t(op) * 26 + 2 * f, fields[f]);
  }
  if (!early) {
    Le16(b, 54, records[0][8]);
    Le16(b, 56, records[0][9]);
    Put(b, 58, "Strings");
  }
  return b;
}
