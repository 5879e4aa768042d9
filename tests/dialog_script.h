// Script lines for the headless host that press the buttons and entries
// of the program's dialogs, and the editor's buttons that open and leave
// them, by name: a test says what it presses, and a place that moves is
// changed here once. Plain text for the script, so that the benches use
// them too.
#pragma once

#include <string>

// The file dialog's and the overwrite question's two buttons: " Abbruch "
// above, the lower one (" load ", " save ", the question's " ok ") below.
inline const std::string kClickCancel = "click 594 293\n";
inline const std::string kClickLower = "click 594 329\n";
inline const std::string kPressCancel = "press 594 293\n";
inline const std::string kPressLower = "press 594 329\n";
inline const std::string kMoveToCancel = "move 594 293\n";
inline const std::string kMoveToLower = "move 594 329\n";
// The overwrite question's " ok ", where the dialog's lower button was.
inline const std::string kClickOk = kClickLower;

// The editor's Save and Load buttons, which open the dialog, and Exit.
inline const std::string kClickSave = "click 600 376\n";
inline const std::string kClickLoad = "click 600 412\n";
inline const std::string kClickExit = "click 600 466\n";

// Entry j of a listing: a press inside its name's column and row.
inline std::string PressOnEntry(int j) {
  return "press " + std::to_string(60 + 55 * (j / 27) - 10) + " " + std::to_string(20 + 12 * (j % 27)) + "\n";
}
