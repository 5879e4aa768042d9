// The headless host's input script: one step per line.
//   move X Y | press X Y [BUTTONS] | release | click X Y [BUTTONS]
//   key CODE... | type TEXT | wait MS | shot NAME | close
// '#' starts a comment.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace host {

struct ScriptStep {
  enum Kind { kMove, kPress, kRelease, kKeys, kWait, kShot, kClose } kind = kMove;
  int x = 0;
  int y = 0;
  uint16_t buttons = 0;
  std::vector<uint8_t> keys;  // PC codes for kKeys
  int milliseconds = 0;       // kWait
  int reads = 1;              // mouse reads the step holds for
  std::string name;           // kShot
};

// A click's press and its release each hold for this many mouse reads, as
// a person's click spans many reads on a PC: the editor reads the press,
// then reads again to tell a left click from a chord, and both must see
// the button down; the release ends the handling at its first read and is
// still there for the read that waits for the next press.
constexpr int kClickReads = 2;

// Parses script text; a click becomes a press and a release. Lines that
// cannot be read are reported in errors (line number and text) and skipped.
std::vector<ScriptStep> ParseScript(const std::string& text, std::vector<std::string>& errors);

}  // namespace host
