// The piano's rows on a web page's keyboard, by KeyboardEvent code.

#include "platform/host/page_piano_keys.h"

#include <array>

namespace host {
namespace {

// Semitones from the lowest note: the bottom row and the row above it
// (white keys on the letters, black keys on the row above them).
constexpr std::array<std::string_view, 24> kRows{
    "KeyZ", "KeyS",   "KeyX", "KeyD",   "KeyC", "KeyV", "KeyG",   "KeyB", "KeyH",   "KeyN", "KeyJ",   "KeyM",
    "KeyQ", "Digit2", "KeyW", "Digit3", "KeyE", "KeyR", "Digit5", "KeyT", "Digit6", "KeyY", "Digit7", "KeyU",
};

struct OctaveKey {
  std::string_view code;
  PianoKey::Kind kind;
};
constexpr std::array<OctaveKey, 4> kOctaveKeys{{
    {"PageDown", PianoKey::kOctaveDown},
    {"NumpadSubtract", PianoKey::kOctaveDown},
    {"PageUp", PianoKey::kOctaveUp},
    {"NumpadAdd", PianoKey::kOctaveUp},
}};

}  // namespace

PagePianoKey PianoKeyOfCode(std::string_view code) {
  for (int semitone = 0; semitone < int(kRows.size()); ++semitone)
    if (kRows[size_t(semitone)] == code) return {semitone, PianoKey{PianoKey::kNote, semitone}};
  for (size_t n = 0; n < kOctaveKeys.size(); ++n)
    if (kOctaveKeys[n].code == code) return {int(kRows.size() + n), PianoKey{kOctaveKeys[n].kind, 0}};
  return {};
}

}  // namespace host
