// The rules by which a CMF file's header is read, shared by the loader and the tools.

#include "song/song_layout.h"

#include <algorithm>

#include "song/song_buffer.h"

uint32_t LoadedLength(uint16_t music_offset) {
  // The loader compares its count with the offset as signed numbers.
  const int16_t signed_offset = int16_t(music_offset);
  return std::max<int32_t>(int32_t(kHeaderBytesAlwaysRead), signed_offset);
}

uint16_t InstrumentBlockOffset(uint16_t header_word) {
  const int16_t behind_seven = int16_t(uint16_t(header_word - 7));
  return behind_seven >= 1 ? header_word : uint16_t(7);
}

namespace {

uint16_t Word(const std::vector<uint8_t>& bytes, uint16_t at) { return uint16_t(bytes[at] | bytes[at + 1] << 8); }

}  // namespace

std::string ReadSongFile(std::vector<uint8_t> bytes, SongFile& song) {
  const size_t size = bytes.size();
  song.bytes = std::move(bytes);
  if (size < kHeaderBytesAlwaysRead)
    return "file of " + std::to_string(size) + " bytes is shorter than a song header (38 bytes)";
  song.music_offset = Word(song.bytes, kHeaderMusicOffset);
  song.ticks_per_second = Word(song.bytes, kHeaderTicksPerSecond);
  song.instrument_count = Word(song.bytes, kHeaderInstrumentCount);
  const uint16_t instrument_word = Word(song.bytes, kHeaderInstrumentOffset);
  song.instrument_offset = InstrumentBlockOffset(instrument_word);
  const uint32_t loaded = LoadedLength(song.music_offset);
  if (size < loaded)
    return "file of " + std::to_string(size) + " bytes ends before its music block at offset " +
           std::to_string(song.music_offset);
  if (song.instrument_count > kMaxInstruments)
    return std::to_string(song.instrument_count) + " instruments, more than the driver takes (128)";
  // The editor looks for the block where the loader puts it and the driver
  // where the header word says; they agree only for offsets from 8 on.
  if (instrument_word != song.instrument_offset)
    return "instrument block offset " + std::to_string(instrument_word) + " is outside 8 to 32774";
  const uint32_t instruments_end = InstrumentAt(song, song.instrument_count);
  if (instruments_end > size)
    return "instrument block (offset " + std::to_string(song.instrument_offset) + ", " +
           std::to_string(song.instrument_count) + " instruments) runs past the end of the file (" +
           std::to_string(size) + " bytes)";
  // The loader reads only up to the music block; instruments behind that
  // never reach the song buffer, where the editor and the driver take them.
  if (instruments_end > loaded)
    return "instrument block (offset " + std::to_string(song.instrument_offset) + ", " +
           std::to_string(song.instrument_count) + " instruments) ends behind the " + std::to_string(loaded) +
           " bytes the loader reads (up to the music block at offset " + std::to_string(song.music_offset) + ")";
  if (song.music_offset >= size)
    return "music block offset " + std::to_string(song.music_offset) + " lies past the end of the file (" +
           std::to_string(size) + " bytes)";
  return "";
}

std::string CheckSbiFile(const std::vector<uint8_t>& bytes) {
  if (bytes.size() < size_t(kSbiRecordSize))
    return "file of " + std::to_string(bytes.size()) + " bytes is shorter than an SBI instrument (52 bytes)";
  if (!std::equal(kSbiSignature.begin(), kSbiSignature.end(), bytes.begin() + kSbiSignatureStart))
    return "no SBI signature (53 42 49 1A) at its start";
  return "";
}

void TakeSbiInstrument(SongFile& song, int index, const std::vector<uint8_t>& sbi) {
  const uint32_t at = InstrumentAt(song, index);
  std::copy_n(sbi.begin() + kSbiInstrumentStart, kTravellingInstrumentBytes, song.bytes.begin() + at);
}

SbiRecord InstrumentSbi(const SongFile& song, int index, const std::string& name) {
  SbiRecord record{};
  FillSbiHeader(record, name);
  const uint32_t at = InstrumentAt(song, index);
  std::copy_n(song.bytes.begin() + at, kInstrumentRecordSize, record.begin() + kSbiInstrumentStart);
  return record;
}
