// The web page's keys as PC codes: the same codes the window host makes
// from SDL's keys, and typed characters in code page 437; and the piano's
// keys on the page, in the places the window host has them.
#include "platform/host/page_keys.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/host/page_piano_keys.h"
#include "platform/host/sdl_host.h"
#include "platform/host/sdl_piano_keys.h"

namespace {

TEST(HostPageKeysTest, NamedKeysGiveWhatTheWindowHostGives) {
  struct Case {
    const char* name;
    SDL_Keycode sdl;
  } cases[] = {
      {"Enter", SDLK_RETURN},     {"Backspace", SDLK_BACKSPACE}, {"Tab", SDLK_TAB},    {"Escape", SDLK_ESCAPE},
      {"Delete", SDLK_DELETE},    {"Insert", SDLK_INSERT},       {"Home", SDLK_HOME},  {"End", SDLK_END},
      {"PageUp", SDLK_PAGEUP},    {"PageDown", SDLK_PAGEDOWN},   {"ArrowUp", SDLK_UP}, {"ArrowLeft", SDLK_LEFT},
      {"ArrowRight", SDLK_RIGHT}, {"ArrowDown", SDLK_DOWN},      {"F1", SDLK_F1},      {"F5", SDLK_F5},
      {"F10", SDLK_F10},
  };
  for (const auto& c : cases) {
    host::PageKey page;
    host::PcKey window;
    ASSERT_TRUE(host::PageKeyOfName(c.name, page)) << c.name;
    ASSERT_TRUE(host::PcKeyOfPress(c.sdl, window)) << c.name;
    EXPECT_EQ(page.extended, window.extended) << c.name;
    EXPECT_EQ(page.code, window.code) << c.name;
  }
  host::PageKey page;
  EXPECT_TRUE(host::PageKeyOfName("Delete", page) && page.extended && page.code == 83) << "Del is 0, then 83";
  // Keys that give text, F11 and the modifiers are no named keys.
  for (const char* name : {"a", "Shift", "Control", "F11", "Unidentified", "Dead", ""})
    EXPECT_FALSE(host::PageKeyOfName(name, page)) << name;
}

TEST(HostPageKeysTest, TypedCharactersAreCodePage437) {
  struct Case {
    char32_t character;
    uint8_t code;
  } cases[] = {
      {U'a', 97},   {U'Z', 90},   {U' ', 32},   {U'~', 126}, {U'ü', 0x81},
      {U'é', 0x82}, {U'Ä', 0x8E}, {U'ß', 0xE1}, {U'€', '?'}, {U'漢', '?'},
  };
  for (const auto& c : cases) EXPECT_EQ(host::PageKeyOfCharacter(c.character), c.code) << uint32_t(c.character);
}

// Every key of the piano, by its place, means on the page what it means
// in the window; each has an id of its own, and no other key is the
// piano's (the digit row's 1, 4 and 8 are gaps of the black keys).
TEST(HostPageKeysTest, PianoKeysAreWhereTheWindowHasThem) {
  struct Case {
    const char* code;
    SDL_Scancode scancode;
  } cases[] = {
      {"KeyZ", SDL_SCANCODE_Z},
      {"KeyS", SDL_SCANCODE_S},
      {"KeyX", SDL_SCANCODE_X},
      {"KeyD", SDL_SCANCODE_D},
      {"KeyC", SDL_SCANCODE_C},
      {"KeyV", SDL_SCANCODE_V},
      {"KeyG", SDL_SCANCODE_G},
      {"KeyB", SDL_SCANCODE_B},
      {"KeyH", SDL_SCANCODE_H},
      {"KeyN", SDL_SCANCODE_N},
      {"KeyJ", SDL_SCANCODE_J},
      {"KeyM", SDL_SCANCODE_M},
      {"KeyQ", SDL_SCANCODE_Q},
      {"Digit2", SDL_SCANCODE_2},
      {"KeyW", SDL_SCANCODE_W},
      {"Digit3", SDL_SCANCODE_3},
      {"KeyE", SDL_SCANCODE_E},
      {"KeyR", SDL_SCANCODE_R},
      {"Digit5", SDL_SCANCODE_5},
      {"KeyT", SDL_SCANCODE_T},
      {"Digit6", SDL_SCANCODE_6},
      {"KeyY", SDL_SCANCODE_Y},
      {"Digit7", SDL_SCANCODE_7},
      {"KeyU", SDL_SCANCODE_U},
      {"PageDown", SDL_SCANCODE_PAGEDOWN},
      {"NumpadSubtract", SDL_SCANCODE_KP_MINUS},
      {"PageUp", SDL_SCANCODE_PAGEUP},
      {"NumpadAdd", SDL_SCANCODE_KP_PLUS},
  };
  std::set<int> ids;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    const host::PagePianoKey page = host::PianoKeyOfCode(c.code);
    const host::PianoKey window = host::PianoKeyOfScancode(c.scancode);
    ASSERT_NE(window.kind, host::PianoKey::kNone);
    EXPECT_EQ(page.key.kind, window.kind);
    EXPECT_EQ(page.key.semitone, window.semitone);
    EXPECT_TRUE(ids.insert(page.id).second) << "an id of its own";
    EXPECT_GE(page.id, 0);
  }
  for (const char* code : {"KeyA", "Digit1", "Digit4", "Digit8", "KeyI", "Comma", "Numpad5", "NumpadEnter", "keyz", "Z",
                           "ShiftLeft", "", "Unidentified"}) {
    const host::PagePianoKey page = host::PianoKeyOfCode(code);
    EXPECT_EQ(page.key.kind, host::PianoKey::kNone) << code;
    EXPECT_EQ(page.id, -1) << code;
  }
}

}  // namespace
