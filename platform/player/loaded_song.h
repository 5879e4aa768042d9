// The song the program read last, as the machine saw DOS read it: the
// file's bytes as they were when the program opened it, and where in
// memory the program keeps its copy of the file's beginning (header and
// instrument records), which it edits in place.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace player {

// A larger file is no song the machine plays or keeps (the tools take
// no more either).
constexpr uint32_t kMostSongBytes = 16u << 20;

struct LoadedSong {
  std::string dos_name;        // as DOS sees it: DEMO.CMF, SOUNDT~1.CMF
  std::string host_path;       // where it is on the host
  std::vector<uint8_t> file;   // the whole file as it was when opened
  uint32_t buffer_linear = 0;  // where the program's copy starts in machine memory
  uint32_t loaded = 0;         // bytes of the file the program copied there
};

// CMF header words the player and the keeper read (offsets in the file).
constexpr uint32_t kInstrumentOffsetWord = 0x06;
constexpr uint32_t kMusicOffsetWord = 0x08;
constexpr uint32_t kTicksPerSecondWord = 0x0C;
constexpr uint32_t kInstrumentCountWord = 0x24;
constexpr uint32_t kRecordBytes = 16;

uint16_t FileWord(const LoadedSong& song, uint32_t offset);

// Where the instrument records lie in the file (header word 6, word 24h
// records of 16 bytes), cut to what the program holds in memory: only
// those bytes can have been edited, and only they are taken from memory.
struct ByteRange {
  uint32_t begin = 0;
  uint32_t end = 0;
  uint32_t size() const { return end - begin; }
};
ByteRange InstrumentRange(const LoadedSong& song);
// The records where the program edits them (its loader's place for them:
// the offset word, or 7 when that word points into the header or beyond
// 7 + 32767), as many as the count word's low byte, cut to memory.
uint32_t EditedRecordsOffset(const LoadedSong& song);
ByteRange EditedRecords(const LoadedSong& song);

// The instrument records as the program's memory holds them now.
std::vector<uint8_t> InstrumentsInMemory(const LoadedSong& song);
// The same, written into out (InstrumentRange(song).size() bytes) without
// allocating: safe in a signal handler.
void CopyInstrumentsInMemory(const LoadedSong& song, uint8_t* out);

// The song as it stands: the file's bytes with only the instrument
// records taken from memory, into out (song.file.size() bytes), without
// allocating.
void ComposeEditedSong(const LoadedSong& song, uint8_t* out);

// True when memory's instrument records differ from bytes (a copy of the
// range as InstrumentsInMemory gives it). No allocation.
bool InstrumentsDifferFrom(const LoadedSong& song, const uint8_t* bytes);

}  // namespace player
