// The refusal of a file that no format of the bank tool reads.

#include "tools/bank/formats/unread_format.h"

#include <algorithm>

#include "tools/bank/formats/byte_fields.h"

namespace {

struct Signature {
  size_t at;
  const char* bytes;
  size_t size;
  const char* looks_like;
};

// clang-format off
constexpr Signature kSignatures[] = {
    {0, "MThd", 4, "a MIDI song"},
    {8, "RMID", 4, "a RIFF MIDI song"},
    {8, "WAVE", 4, "a WAV sound"},
    {0, "IWAD", 4, "a Doom WAD: its GENMIDI lump is a DMX OP2 bank"},
    {0, "PWAD", 4, "a Doom WAD: its GENMIDI lump, if it has one, is a DMX OP2 bank"},
    {0, "MUS\x1A", 4, "a Doom MUS song"},
    {0, "Creative Voice File", 19, "a Creative voice file (VOC)"},
    {0, "WOPN2-B", 7, "an OPN2 bank (WOPN), for another chip"},
    {0, "WOPN2-INST", 10, "an OPN2 instrument (OPNI), for another chip"},
    {4, "\\roll\\default", 13, "an AdLib Visual Composer song (ROL)"},
    {0, "PK\x03\x04", 4, "a ZIP archive"},
    {0, "\x1F\x8B", 2, "a gzip archive"},
    {0, "OggS", 4, "an Ogg stream"},
    {0, "\x89PNG", 4, "a PNG picture"},
};
// clang-format on

bool Recognises(const std::vector<uint8_t>&) { return false; }

bool LooksLikeText(const std::vector<uint8_t>& bytes) {
  return !bytes.empty() && std::all_of(bytes.begin(), bytes.end(), [](uint8_t b) {
    return b == '\t' || b == '\n' || b == '\r' || (b >= 0x20 && b != 0x7F);
  });
}

std::string Read(const std::vector<uint8_t>& bytes, InstrumentBank&) {
  const std::string refusal = "not a bank Klangformer reads";
  for (const Signature& s : kSignatures)
    if (bank_bytes::HasBytesAt(bytes, s.at, s.bytes, s.size)) return refusal + " (looks like " + s.looks_like + ")";
  if (bytes.empty()) return refusal + " (it is empty)";
  if (LooksLikeText(bytes)) return refusal + " (looks like text)";
  return refusal + " (no signature it knows, and no extension of a format without one)";
}

}  // namespace

const BankFormat kUnreadFormat{
    "none", "a file of no format read here", "", "", Recognises, Read, nullptr, nullptr, 0,
};
