// The web page's keys as PC codes: the same codes the window host makes
// from SDL's keys, and typed characters in code page 437.
#include "platform/host/page_keys.h"

#include <gtest/gtest.h>

#include "platform/host/sdl_host.h"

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

}  // namespace
