// The instrument editor: draws the editor screen, loads the current
// instrument into work_record and handles the mouse one click at a time.
#pragma once

#include <cstdint>

#include "editor/screen_box.h"
#include "song/huge_pointer.h"

// The Exit button: a press on it ends the editor loop.
inline constexpr ScreenBox kExitButton{560, 454, 638, 478};

// Runs the editor on the instrument at start_ptr (index start_instrument)
// and returns with the editor screen displayed and the pointer shown.
void EditorLoop(HugePointer start_ptr, uint8_t start_instrument);
