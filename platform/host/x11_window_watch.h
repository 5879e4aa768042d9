// The window under X11 can be taken away without a close request: another
// client destroys it, or cuts the program's connection to the display.
// Xlib answers either by printing an error and ending the process; this
// watch turns them into a state the window host can read, so that the
// program ends the way a close ends it.
#pragma once

#include <SDL.h>

#include <string>

namespace host {

// Starts watching the window (nothing happens on other video drivers).
void WatchWindow(SDL_Window* window);
// The watched window no longer exists, or the display is gone with it.
// Neither the window nor the video driver may be touched any more: the
// driver's end would put Xlib's fatal answer to errors back in place.
bool WindowLost();
// The window's title as today's window managers read it (_NET_WM_NAME in
// UTF-8), which SDL leaves as the window was made with under X11; sent at
// once, as the host may sleep until the next event.
void SetUtf8WindowTitle(SDL_Window* window, const std::string& title);

}  // namespace host
