// The Load and Save commands: the file dialog, the file operation, the screen rebuilt.

#include "editor/load_save_commands.h"

#include "editor/editor_screen.h"
#include "editor/editor_state.h"
#include "editor/file_dialog.h"
#include "editor/mouse_services.h"
#include "editor/parameter_display.h"
#include "song/instrument_record.h"
#include "song/sbi_file.h"
#include "song/song_buffer.h"

namespace {

// A name with nothing before its extension (".sbi", from a key pressed
// while nothing was typed) names no file: it is taken as no choice.
bool NamesAFile(const std::string& name) { return !name.empty() && name.front() != '.'; }

}  // namespace

void SaveCommand(const std::string& mask) {
  std::string name = FileDialog("1", mask).substr(0, kMaxFileNameLength);
  DrawEditorScreen();
  if (NamesAFile(name)) WriteSbiFile(name);
  ShowInstrument(true);
  MouseShow();
}

void LoadCommand() {
  std::string name = FileDialog("0", "*.cmf").substr(0, kMaxFileNameLength);
  DrawEditorScreen();
  if (!name.empty()) {
    audition_stream_ptr = LoadSong(name);
    MoveToInstrument(0, instrument_block_ptr);
  }
  ShowInstrument(true);
  // The bytes that are already there: nothing changes in the song.
  StoreInstrument(current_instrument_ptr);
  MouseShow();
}
