// The song buffer: one block of conventional memory that holds the CMF
// header and instrument block of the loaded song, reused for every song.
#pragma once

#include <cstdint>
#include <string>

#include "song/huge_pointer.h"

constexpr uint32_t kSongBufferSize = 250000;

// CMF header words (offsets from the start of the song).
constexpr uint16_t kHeaderInstrumentOffset = 0x06;
constexpr uint16_t kHeaderMusicOffset = 0x08;
constexpr uint16_t kHeaderTicksPerSecond = 0x0C;
constexpr uint16_t kHeaderInstrumentCount = 0x24;

extern HugePointer song_buffer_start;
extern bool song_buffer_allocated;
extern HugePointer instrument_block_ptr;
extern uint8_t instrument_count;
// Just behind the loaded bytes: where the audition stream is written.
extern HugePointer audition_stream_ptr;

// Obtains a DOS block of at least size bytes; p is its start, or nil.
void AllocBlock(HugePointer& p, uint32_t size_bytes);
// Returns the block that starts at p's segment; errors are ignored.
void FreeBlock(HugePointer& p);

// Loads the named CMF file's header and instruments into the buffer and
// returns the position just behind the loaded bytes. Ends the program when
// memory is short or the file cannot be opened.
HugePointer LoadSong(const std::string& file_name);

// The 16-bit header word at offset of the song that starts at song.
uint16_t SongWord(const HugePointer& song, uint16_t offset);
