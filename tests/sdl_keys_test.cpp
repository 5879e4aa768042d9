// The window host's key presses as the PC codes the keyboard buffer holds.
#include <gtest/gtest.h>

#include "platform/host/sdl_host.h"

namespace {

TEST(HostSdlKeysTest, KeysWithoutTextGiveTheirPcCodes) {
  struct Case {
    SDL_Keycode key;
    bool extended;
    uint8_t code;
  } cases[] = {
      {SDLK_RETURN, false, 13}, {SDLK_KP_ENTER, false, 13}, {SDLK_BACKSPACE, false, 8}, {SDLK_ESCAPE, false, 27},
      {SDLK_TAB, false, 9},     {SDLK_DELETE, true, 83},    {SDLK_INSERT, true, 82},    {SDLK_HOME, true, 71},
      {SDLK_END, true, 79},     {SDLK_PAGEUP, true, 73},    {SDLK_PAGEDOWN, true, 81},  {SDLK_UP, true, 72},
      {SDLK_LEFT, true, 75},    {SDLK_RIGHT, true, 77},     {SDLK_DOWN, true, 80},      {SDLK_F1, true, 59},
      {SDLK_F5, true, 63},      {SDLK_F10, true, 68},
  };
  for (const auto& c : cases) {
    host::PcKey pc;
    ASSERT_TRUE(host::PcKeyOfPress(c.key, pc)) << SDL_GetKeyName(c.key);
    EXPECT_EQ(pc.extended, c.extended) << SDL_GetKeyName(c.key);
    EXPECT_EQ(pc.code, c.code) << SDL_GetKeyName(c.key);
  }
  // Letters and digits come as text; F11 and the modifiers give nothing.
  for (SDL_Keycode key : {SDLK_a, SDLK_s, SDLK_1, SDLK_F11, SDLK_LSHIFT}) {
    host::PcKey pc;
    EXPECT_FALSE(host::PcKeyOfPress(key, pc)) << SDL_GetKeyName(key);
  }
}

}  // namespace
