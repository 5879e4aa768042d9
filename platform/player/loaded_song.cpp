// The song the program read last: its header words and its instrument
// records, in the file and in the program's memory.

#include "platform/player/loaded_song.h"

#include <algorithm>

#include "platform/machine/memory.h"

namespace player {

uint16_t FileWord(const LoadedSong& song, uint32_t offset) {
  if (offset + 1 >= song.file.size()) return 0;
  return uint16_t(song.file[offset] | song.file[offset + 1] << 8);
}

// The program edits the records where its loader put them (offset 7 for
// an offset word below 8 or beyond 7 + 32767, and as many records as the
// count word's low byte), while the driver is handed the table at the
// offset word with the whole count: the range covers both.
uint32_t EditedRecordsOffset(const LoadedSong& song) {
  const uint32_t table = FileWord(song, kInstrumentOffsetWord);
  const int32_t past_header = int16_t(uint16_t(table - 7));
  return past_header >= 1 ? table : 7;
}

ByteRange EditedRecords(const LoadedSong& song) {
  const uint32_t held = std::min<uint32_t>(song.loaded, uint32_t(song.file.size()));
  const uint32_t begin = EditedRecordsOffset(song);
  const uint32_t end = begin + (FileWord(song, kInstrumentCountWord) & 0xFF) * kRecordBytes;
  return ByteRange{std::min(begin, held), std::min(end, held)};
}

ByteRange InstrumentRange(const LoadedSong& song) {
  const uint32_t held = std::min<uint32_t>(song.loaded, uint32_t(song.file.size()));
  const uint32_t table = FileWord(song, kInstrumentOffsetWord);
  const uint32_t count = FileWord(song, kInstrumentCountWord);
  const uint32_t edited = EditedRecordsOffset(song);
  const uint32_t begin = std::min(table, edited);
  const uint32_t end = std::max(table + count * kRecordBytes, edited + (count & 0xFF) * kRecordBytes);
  return ByteRange{std::min(begin, held), std::min(end, held)};
}

void CopyInstrumentsInMemory(const LoadedSong& song, uint8_t* out) {
  const ByteRange range = InstrumentRange(song);
  for (uint32_t i = range.begin; i < range.end; ++i) *out++ = machine::ReadByte(song.buffer_linear + i);
}

std::vector<uint8_t> InstrumentsInMemory(const LoadedSong& song) {
  std::vector<uint8_t> bytes(InstrumentRange(song).size());
  CopyInstrumentsInMemory(song, bytes.data());
  return bytes;
}

void ComposeEditedSong(const LoadedSong& song, uint8_t* out) {
  std::copy(song.file.begin(), song.file.end(), out);
  const ByteRange range = InstrumentRange(song);
  CopyInstrumentsInMemory(song, out + range.begin);
}

bool InstrumentsDifferFrom(const LoadedSong& song, const uint8_t* bytes) {
  const ByteRange range = InstrumentRange(song);
  for (uint32_t i = range.begin; i < range.end; ++i)
    if (machine::ReadByte(song.buffer_linear + i) != *bytes++) return true;
  return false;
}

}  // namespace player
