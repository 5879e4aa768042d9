#include "editor/load_save_commands.h"

#include "editor/editor_screen.h"
#include "editor/mouse_services.h"
#include "editor/parameter_display.h"

// Until the file dialog exists both commands only rebuild the screen.
void SaveCommand(const std::string& /*mask*/) {
  DrawEditorScreen();
  ShowInstrument(true);
  MouseShow();
}

void LoadCommand() {
  DrawEditorScreen();
  ShowInstrument(true);
  MouseShow();
}
