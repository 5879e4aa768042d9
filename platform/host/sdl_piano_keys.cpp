// The piano's rows on a desktop keyboard, by scancode.

#include "platform/host/sdl_piano_keys.h"

namespace host {
namespace {

// Semitones from the lowest note: the bottom row and the row above it
// (white keys on the letters, black keys on the row above them).
constexpr SDL_Scancode kRows[24] = {
    SDL_SCANCODE_Z, SDL_SCANCODE_S, SDL_SCANCODE_X, SDL_SCANCODE_D, SDL_SCANCODE_C, SDL_SCANCODE_V,
    SDL_SCANCODE_G, SDL_SCANCODE_B, SDL_SCANCODE_H, SDL_SCANCODE_N, SDL_SCANCODE_J, SDL_SCANCODE_M,
    SDL_SCANCODE_Q, SDL_SCANCODE_2, SDL_SCANCODE_W, SDL_SCANCODE_3, SDL_SCANCODE_E, SDL_SCANCODE_R,
    SDL_SCANCODE_5, SDL_SCANCODE_T, SDL_SCANCODE_6, SDL_SCANCODE_Y, SDL_SCANCODE_7, SDL_SCANCODE_U,
};

}  // namespace

PianoKey PianoKeyOfScancode(SDL_Scancode scancode) {
  for (int semitone = 0; semitone < 24; ++semitone)
    if (kRows[semitone] == scancode) return PianoKey{PianoKey::kNote, semitone};
  switch (scancode) {
    case SDL_SCANCODE_PAGEDOWN:
    case SDL_SCANCODE_KP_MINUS: return PianoKey{PianoKey::kOctaveDown, 0};
    case SDL_SCANCODE_PAGEUP:
    case SDL_SCANCODE_KP_PLUS: return PianoKey{PianoKey::kOctaveUp, 0};
    default: return PianoKey{};
  }
}

}  // namespace host
