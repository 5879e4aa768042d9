// The headless host's input script: one step per line.
//   move X Y | press X Y [BUTTONS] | release | click X Y [BUTTONS]
//   key CODE... | type TEXT | wait MS | shot NAME | close
//   song play | song stop | song keep   (the host's song controls)
//   note on KEY [VELOCITY] | note off KEY  (a keyboard's notes beside the
//                                           program: key 0-127, velocity
//                                           1-127, 127 unless given)
// '#' starts a comment.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace host {

struct ScriptStep {
  enum Kind { kMove, kPress, kRelease, kClick, kKeys, kWait, kShot, kClose, kSong, kNote } kind = kMove;
  int x = 0;
  int y = 0;
  uint16_t buttons = 0;       // kPress, kClick
  std::vector<uint8_t> keys;  // PC codes for kKeys
  int milliseconds = 0;       // kWait
  int reads = 1;              // mouse reads a press or release holds for
  std::string name;           // kShot; kSong: play, stop or keep
  uint8_t key = 0;            // kNote
  uint8_t velocity = 0;       // kNote: 0 for note off
};

// Parses script text. A click is a press and its release arriving
// between two reads, reported as the host's mouse contract says. Lines that
// cannot be read are reported in errors (line number and text) and skipped.
// Numbers beyond int's range and shot names that are not plain names (a
// '/' in them) are lines that cannot be read.
std::vector<ScriptStep> ParseScript(const std::string& text, std::vector<std::string>& errors);

// Reads a script file into text. Only a regular file is a script (a named
// pipe or a device would never end, a folder holds none): empty when read,
// else what is wrong, in one line.
std::string ReadScriptFile(const std::string& path, std::string& text);

}  // namespace host
