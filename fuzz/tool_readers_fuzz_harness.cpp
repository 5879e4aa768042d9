// The tool readers fuzz harness: one input through the companion tools' song and SBI readers.

#include "fuzz/tool_readers_fuzz_harness.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/fresh_machine.h"
#include "fuzz/program_end.h"
#include "fuzz/scratch_file.h"
#include "fuzz/scratch_folder.h"
#include "song/huge_pointer.h"
#include "song/song_buffer.h"
#include "song/song_layout.h"
#include "tools/bank/bank_formats.h"
#include "tools/bank/bank_listing.h"
#include "tools/bank/formats/cmf_format.h"
#include "tools/bank/formats/sbi_format.h"
#include "tools/bank/formats/write_losses.h"
#include "tools/bank/ibk_bank.h"
#include "tools/bank/instrument_names.h"
#include "tools/bank/song_instruments.h"
#include "tools/bank/song_listing.h"

namespace {

// The bank tool reads songs of up to a megabyte; the readers do not care
// about more than the instrument block's furthest end.
constexpr size_t kMaxFileBytes = 1 << 16;
constexpr char kSongName[] = "FUZZ.CMF";

[[noreturn]] void Broken(const char* promise, const std::string& detail = "") {
  std::fprintf(stderr, "tool readers: %s %s\n", promise, detail.c_str());
  std::abort();
}

// Refusals are one line each: the tools print them after the file name.
void CheckRefusal(const std::string& error) {
  if (error.empty() || error.find('\n') != std::string::npos) Broken("refusal is not one line:", error);
}

// JSON the listing writes: strings closed, brackets and braces balanced.
void CheckJsonShape(const std::string& json) {
  std::vector<char> open;
  bool in_string = false;
  for (size_t i = 0; i < json.size(); ++i) {
    const char c = json[i];
    if (in_string) {
      if (uint8_t(c) < 0x20) Broken("raw control character in a JSON string");
      if (c == '\\') ++i;
      if (c == '"') in_string = false;
    } else if (c == '"') {
      in_string = true;
    } else if (c == '{' || c == '[') {
      open.push_back(c);
    } else if (c == '}' || c == ']') {
      if (open.empty() || open.back() != (c == '}' ? '{' : '[')) Broken("JSON brackets do not match");
      open.pop_back();
    }
  }
  if (in_string || !open.empty()) Broken("JSON left open");
}

// The editor's loader on the same file, on a fresh machine: it must load
// it, and see the instruments where the tools see them.
void CheckEditorAgrees(const uint8_t* data, size_t size, const SongFile& song) {
  const fuzz::InScratchFolder in_scratch;
  fuzz::FreshMachine();
  fuzz::WriteScratchFile(kSongName, data, size);
  try {
    LoadSong(kSongName);
  } catch (const fuzz::ProgramEnded&) {
    Broken("the editor's loader refuses a song the tools read");
  }
  if (instrument_count != song.instrument_count) Broken("the editor counts other instruments");
  HugePointer p = instrument_block_ptr;
  for (uint32_t i = 0; i < uint32_t(song.instrument_count) * kInstrumentRecordSize; ++i, StepForward(p))
    if (ReadAt(p) != song.bytes[song.instrument_offset + i])
      Broken("the editor sees other instrument bytes at", std::to_string(i));
}

void ReadAsSong(const uint8_t* data, size_t size, const std::vector<uint8_t>& bytes) {
  SongFile song;
  const std::string error = ReadSongFile(bytes, song);
  if (!error.empty()) return CheckRefusal(error);
  if (song.instrument_count > kMaxInstruments) Broken("more instruments than the driver takes");

  const std::string text = ListingText(kSongName, song);
  if (std::count(text.begin(), text.end(), '\n') != 1 + 4 * song.instrument_count)
    Broken("the text listing has other rows than instruments");
  CheckJsonShape(ListingJson(kSongName, song));
  const std::vector<uint8_t> bank = MakeIbkBank(song);
  if (bank.size() != size_t(kIbkSize)) Broken("the IBK bank has the wrong size");

  // Each instrument out as the extract command writes it, and back in as
  // the import command takes it: the song does not change.
  SongFile round_trip = song;
  const std::vector<BankInstrument> instruments = SongInstruments(song);
  for (int i = 0; i < song.instrument_count; ++i) {
    std::vector<uint8_t> sbi;
    std::vector<std::string> lost;
    if (!kSbiFormat.write({instruments[size_t(i)]}, sbi, lost).empty() || !lost.empty())
      Broken("extract cannot write an instrument whole");
    InstrumentBank read;
    if (!kSbiFormat.read(sbi, read).empty() || read.instruments.size() != 1)
      Broken("the tools refuse their own SBI file");
    if (read.instruments[0].name != InstrumentStem(i)) Broken("an extracted SBI has another name");
    TakeInstrumentRecord(round_trip, i, read.instruments[0].record);
  }
  if (round_trip.bytes != song.bytes) Broken("extract and import change the song");

  CheckEditorAgrees(data, size, song);
}

// A song of 128 numbered instruments, the most the import can address.
SongFile FullSong() {
  constexpr uint16_t kInstruments = 0x28;
  constexpr uint16_t kMusic = kInstruments + kMaxInstruments * kInstrumentRecordSize;
  std::vector<uint8_t> bytes(kMusic + 1, 0);
  const uint8_t signature[4] = {'C', 'T', 'M', 'F'};
  std::copy_n(signature, 4, bytes.begin());
  bytes[kHeaderInstrumentOffset] = kInstruments;
  bytes[kHeaderMusicOffset] = uint8_t(kMusic & 0xFF);
  bytes[kHeaderMusicOffset + 1] = uint8_t(kMusic >> 8);
  bytes[kHeaderTicksPerSecond] = 96;
  bytes[kHeaderInstrumentCount] = kMaxInstruments;
  for (size_t i = kInstruments; i < kMusic; ++i) bytes[i] = uint8_t(i);
  bytes[kMusic] = 0xFC;
  SongFile song;
  if (!ReadSongFile(std::move(bytes), song).empty()) std::abort();
  return song;
}

void ReadAsSbi(const std::vector<uint8_t>& bytes) {
  const std::string error = CheckSbiFile(bytes);
  if (!error.empty()) return CheckRefusal(error);
  static const SongFile kFullSong = FullSong();
  // The instrument the SBI goes into: chosen by the byte behind the record.
  const int index = bytes.size() > size_t(kSbiRecordSize) ? bytes[kSbiRecordSize] % kMaxInstruments : 0;
  SongFile song = kFullSong;
  TakeSbiInstrument(song, index, bytes);
  const uint32_t at = InstrumentAt(song, index);
  for (uint32_t i = 0; i < song.bytes.size(); ++i) {
    const bool taken = i >= at && i < at + kTravellingInstrumentBytes;
    const uint8_t expected = taken ? bytes[kSbiInstrumentStart + (i - at)] : kFullSong.bytes[i];
    if (song.bytes[i] != expected) Broken("the import changed a byte it does not take:", std::to_string(i));
  }
}

size_t UsedCount(const std::vector<BankInstrument>& instruments) {
  size_t used = 0;
  for (const BankInstrument& instrument : instruments) used += instrument.empty ? 0 : 1;
  return used;
}

// The bytes through every instrument format's reader; what one reads goes
// through the listings and through every writer, whose file must read
// back with as many instruments and write again to the same bytes.
void ReadAsBanks(const std::vector<uint8_t>& bytes) {
  for (const BankFormat* format : AllBankFormats()) {
    if (format == &kCmfFormat) continue;  // the song readers above
    InstrumentBank bank;
    const std::string error = format->read(bytes, bank);
    if (!error.empty()) {
      CheckRefusal(error);
      continue;
    }
    const std::string text = BankListingText(kSongName, *format, bank);
    if (text.find('\0') != std::string::npos) Broken("a NUL in the bank listing");
    CheckJsonShape(BankListingJson(kSongName, *format, bank));
    const size_t used = UsedCount(bank.instruments);
    for (const BankFormat* out : AllBankFormats()) {
      if (!out->write) continue;
      std::vector<BankInstrument> given = bank.instruments;
      if (std::string(out->name) == "sbi") {
        if (used == 0) continue;
        for (const BankInstrument& instrument : bank.instruments)
          if (!instrument.empty) {
            given = {instrument};
            break;
          }
      }
      std::vector<uint8_t> written;
      std::vector<std::string> lost;
      const std::string refused = WriteBank(*out, given, written, lost);
      if (!refused.empty()) {
        CheckRefusal(refused);
        continue;
      }
      for (const std::string& line : lost)
        if (line.find('\n') != std::string::npos) Broken("a warning of more than one line:", line);
      InstrumentBank again;
      if (!out->read(written, again).empty()) Broken("a writer's file is refused by its reader:", out->name);
      // Every instrument given is there, but for those a warning names as
      // left out (a drum of a key the format has no place for).
      if (UsedCount(again.instruments) + LeftOutCount(lost) != UsedCount(given))
        Broken("a written bank holds other instruments:", out->name);
      std::vector<uint8_t> rewritten;
      std::vector<std::string> lost_again;
      if (!WriteBank(*out, again.instruments, rewritten, lost_again).empty() || rewritten != written)
        Broken("a written bank does not write again to the same bytes:", out->name);
    }
  }
}

}  // namespace

void ReadToolInput(const uint8_t* data, size_t size) {
  if (size > kMaxFileBytes) size = kMaxFileBytes;
  const std::vector<uint8_t> bytes(data, data + size);
  ReadAsSong(data, size, bytes);
  ReadAsSbi(bytes);
  ReadAsBanks(bytes);
}
