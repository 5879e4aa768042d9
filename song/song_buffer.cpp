// The song buffer: one block of conventional memory reused for every song.

#include "song/song_buffer.h"

#include "platform/graphics/graphics.h"
#include "platform/machine/dos.h"
#include "song/song_layout.h"

HugePointer song_buffer_start = kNilPointer;
bool song_buffer_allocated = false;
HugePointer instrument_block_ptr = kNilPointer;
uint8_t instrument_count = 0;
HugePointer audition_stream_ptr = kNilPointer;

namespace {

// Where a failing file operation of LoadSong is reported.
constexpr uint16_t kSiteSongRead = 0x0310;
constexpr uint16_t kSiteSongClose = 0x0320;

[[noreturn]] void EndWithMessage(const char* cp437_line) {
  gfx::Close();
  dos::ConsoleWriteLine(cp437_line);
  dos::EndProgram(0);
}

}  // namespace

void AllocBlock(HugePointer& p, uint32_t size_bytes) {
  uint16_t paragraphs = uint16_t((size_bytes + 15) >> 4);
  uint16_t bx = paragraphs;
  uint16_t ax = 0;
  dos::AllocateMemory(bx, ax);
  // Granted when BX still holds the request.
  p = bx == paragraphs ? HugePointer{ax, 0} : kNilPointer;
}

void FreeBlock(HugePointer& p) { dos::FreeMemory(p.segment); }

uint16_t SongWord(const HugePointer& song, uint16_t offset) {
  HugePointer p = song;
  for (uint16_t i = 0; i < offset; ++i) StepForward(p);
  uint8_t low = ReadAt(p);
  uint8_t high = ReadAt(StepForward(p));
  return uint16_t(low | high << 8);
}

HugePointer LoadSong(const std::string& file_name) {
  if (!song_buffer_allocated) {
    AllocBlock(song_buffer_start, kSongBufferSize);
    if (song_buffer_start == kNilPointer) EndWithMessage("Nicht gen\x81gend Speicher verf\x81gbar");
  }

  // Only read access is needed: a song the user may only read loads too.
  uint16_t handle = 0;
  if (dos::OpenFile(file_name, dos::kReadOnly, handle) != dos::kNoError) {
    gfx::Close();
    dos::ConsoleWriteLine("Datei nicht gefunden");
    FreeBlock(song_buffer_start);
    dos::EndProgram(0);
  }

  // Bytes 0-37 always; then on up to the music block (the offset is known
  // from byte 9 on, long before byte 37).
  HugePointer write = song_buffer_start;
  uint16_t music_offset = 0;
  uint32_t count = 0;
  while (count < LoadedLength(music_offset)) {
    uint8_t value = 0;
    uint16_t bytes_read = 0;
    uint16_t error = dos::ReadFileByte(handle, value, bytes_read);
    if (error != dos::kNoError) dos::RunTimeError(error, kSiteSongRead);
    if (bytes_read == 0) dos::RunTimeError(100, kSiteSongRead);
    WriteAt(write, value);
    StepForward(write);
    if (count == kHeaderMusicOffset) music_offset = value;
    if (count == kHeaderMusicOffset + 1) music_offset = uint16_t(music_offset | value << 8);
    if (count == kHeaderInstrumentCount) instrument_count = value;
    ++count;
  }
  uint16_t error = dos::CloseFile(handle);
  if (error != dos::kNoError) dos::RunTimeError(error, kSiteSongClose);
  song_buffer_allocated = true;

  // The instrument block: header word 6, taken as an offset of at least 8
  // (so that d = offset - 7 is 1 to 32767); otherwise offset 7.
  HugePointer p = song_buffer_start;
  for (int i = 0; i < 6; ++i) StepForward(p);
  uint8_t low = ReadAt(p);
  uint8_t high = ReadAt(StepForward(p));
  const uint16_t block_offset = InstrumentBlockOffset(uint16_t(high * 256 + low));
  for (uint16_t i = 7; i < block_offset; ++i) StepForward(p);
  instrument_block_ptr = p;

  return write;
}
