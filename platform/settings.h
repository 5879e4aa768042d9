// The machine's settings: environment variables the program never reads,
// read once when the machine boots and handed to what they configure.
//   KLANGFORMER_HOST=headless|window  no window, no sound device, virtual time
//   KLANGFORMER_SCRIPT=FILE           the headless host's input script
//   KLANGFORMER_CAPTURE=DIR           where captures go (made when missing)
//   KLANGFORMER_FMDRV=none|N          no FM driver, or its interrupt (default 80h)
//   KLANGFORMER_MOUSE=none            no mouse driver
//   KLANGFORMER_DOS_MEMORY=N          free conventional memory in paragraphs
//   XDG_DATA_HOME, HOME               the user's data folder: edited songs that
//                                     would be lost are kept in its klangformer/kept
// The window is the desktop's (SDL), or in the web build the page's canvas.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/fmdrv/residency.h"
#include "platform/machine/layout.h"

namespace machine {

// All conventional memory the DOS memory services hand out, in paragraphs.
constexpr uint32_t kAllConventionalParagraphs = kEndOfConventionalMemory - kFirstFreeSegment;

struct Settings {
  enum class HostKind { kWindow, kHeadless };
  HostKind host = HostKind::kWindow;
  std::string script_path;        // headless input; empty: no input
  std::string capture_directory;  // empty: nothing captured
  std::optional<uint8_t> fm_driver_interrupt = fmdrv::kDefaultInterrupt;
  bool mouse_driver = true;
  uint32_t dos_memory_paragraphs = kAllConventionalParagraphs;
  // $XDG_DATA_HOME/klangformer/kept, else ~/.local/share/klangformer/kept;
  // empty without either.
  std::string kept_directory;
};

// The settings from the environment. A setting with a value it does not
// take is refused: one line on standard error naming the variable and
// what it takes, and exit code 64, before anything of the machine starts.
// A capture folder that does not exist yet is made (with its parents);
// one that cannot be made is refused the same way.
Settings ReadSettings();

// Makes the capture folder when missing: the reason when it cannot be
// made (or is not a folder), else nothing.
std::optional<std::string> MakeCaptureDirectory(const std::string& directory);

// The same rules on any lookup (tests): the error text of the first bad
// setting, or nothing.
using SettingLookup = std::string (*)(const char* name);
std::optional<std::string> ParseSettings(SettingLookup lookup, Settings& settings);

}  // namespace machine
