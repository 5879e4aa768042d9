// The program's start-up and exit: the checks in their order, the song, the editor.

#include "shell/startup.h"

#include "driver/fm_driver_access.h"
#include "editor/editor_loop.h"
#include "editor/file_dialog.h"
#include "editor/mouse_services.h"
#include "platform/graphics/graphics.h"
#include "platform/machine/dos.h"
#include "shell/exit_lines.h"
#include "song/song_buffer.h"

std::string song_file_name;

namespace {

constexpr size_t kFileNameLength = 12;

[[noreturn]] void EndSilently() { dos::EndProgram(0); }

[[noreturn]] void EndWithLine(const char* line) {
  dos::ConsoleWriteLine(line);
  dos::EndProgram(0);
}

void RegisterGraphicsResources() {
  if (gfx::RegisterDriver() < 0) EndSilently();
  for (const char* font : {"GOTH", "SANS", "LITT", "TRIP"})
    if (gfx::RegisterFont(font) < 0) EndSilently();
}

[[noreturn]] void ShutDown() {
  gfx::Close();
  FreeBlock(song_buffer_start);
  PrintExitLines();
  dos::EndProgram(0);
}

}  // namespace

void AssignSongFileName(const std::string& value) { song_file_name = value.substr(0, kFileNameLength); }

std::string SongFileNameFromArgument(const std::string& argument) {
  std::string name = argument.find('.') == std::string::npos ? argument + ".cmf" : argument;
  return name.substr(0, kFileNameLength);
}

void RunProgram(const std::vector<std::string>& arguments) {
  RegisterGraphicsResources();

  // The mouse test runs while the display is still in text mode.
  if ((MouseReset() & 0xFF) == 0) EndWithLine("Keine MS-Mouse gefunden");

  gfx::Init(gfx::kVgaDriver, gfx::kVgaHighMode, "");
  if (gfx::Result() != gfx::kOk) EndWithLine("Keine VGA-Karte gefunden");

  if (!FindDriver()) {
    gfx::Close();
    EndWithLine("SBFMDRV nicht gefunden");
  }

  song_buffer_allocated = false;
  if (!arguments.empty())
    AssignSongFileName(SongFileNameFromArgument(arguments.front()));
  else
    AssignSongFileName(FileDialog("0", "*.cmf"));
  if (song_file_name.empty()) {
    gfx::Close();
    EndSilently();
  }

  audition_stream_ptr = LoadSong(song_file_name);
  MouseShow();
  EditorLoop(instrument_block_ptr, 0);
  ShutDown();
}
