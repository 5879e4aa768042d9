// The rules by which the loader reads a CMF file's header, shared by the
// editor's LoadSong and by the tools that work on whole song files, so
// that both read (and refuse) the same songs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "song/instrument_record.h"

// Bytes 0-37 (up to the instrument count word) are always read.
constexpr uint32_t kHeaderBytesAlwaysRead = 38;
// The driver takes at most this many instruments.
constexpr uint16_t kMaxInstruments = 128;

// How many bytes the loader reads for a music-block offset: 38, or the
// offset itself when it is larger and, taken as signed 16 bits, positive.
uint32_t LoadedLength(uint16_t music_offset);
// Where the loader finds the instrument block for header word 6: the word
// itself when it lies 1 to 32767 bytes behind offset 7, otherwise 7.
uint16_t InstrumentBlockOffset(uint16_t header_word);

// A whole CMF file in memory with the header words the system uses.
struct SongFile {
  std::vector<uint8_t> bytes;
  uint16_t instrument_offset = 0;  // where the loader finds the block
  uint16_t music_offset = 0;
  uint16_t ticks_per_second = 0;
  uint16_t instrument_count = 0;  // the whole header word
};

// Reads the header of bytes into song (which takes the bytes). Returns an
// empty text when the editor loads the song and the driver takes its
// instrument table, otherwise why not, as one line: a file shorter than
// the loader reads, more than 128 instruments, an instrument block or a
// music block that lies outside the file, an instrument block that ends
// behind the bytes the loader reads.
std::string ReadSongFile(std::vector<uint8_t> bytes, SongFile& song);

// Byte offset in song.bytes of instrument index (0-based).
inline uint32_t InstrumentAt(const SongFile& song, int index) {
  return uint32_t(song.instrument_offset) + uint32_t(index) * kInstrumentRecordSize;
}

// Empty when bytes are an SBI file the tools read (at least 52 bytes,
// starting with the signature); otherwise why not.
std::string CheckSbiFile(const std::vector<uint8_t>& bytes);
// The SBI image of instrument index as the editor's Save writes one: its
// header filled for name, the instrument's 16 bytes behind it.
SbiRecord InstrumentSbi(const SongFile& song, int index, const std::string& name);
// Instrument index of song takes bytes 0-13 of the SBI's record, as the
// editor's write-back does; bytes 14-15 and everything else stay.
void TakeSbiInstrument(SongFile& song, int index, const std::vector<uint8_t>& sbi);
