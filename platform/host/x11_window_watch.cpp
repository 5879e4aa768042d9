// The X11 watch that turns a lost window or display into a state the window host reads.

#include "platform/host/x11_window_watch.h"

#ifdef KLANGFORMER_HAVE_X11
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#endif

#include <atomic>
#include <set>

namespace host {
namespace {

// Set by the X error handlers below, cleared by WatchWindow; read by the
// window host at every mouse read.
std::atomic<bool> window_lost{false};

#ifdef KLANGFORMER_HAVE_X11
// Every window the program made: an error about one that is gone (a late
// reply to a request made before the loss was noticed) is expected.
// These three are written by WatchWindow only.
std::set<XID> watched_windows;
XID current_window = 0;
XErrorHandler previous_error_handler = nullptr;

int OnError(Display* display, XErrorEvent* error) {
  if (watched_windows.count(error->resourceid) != 0) {
    if (error->resourceid == current_window) window_lost = true;
    return 0;
  }
  return previous_error_handler ? previous_error_handler(display, error) : 0;
}

// Xlib ends the process after this handler unless an exit handler (below)
// is set; the message it prints is left out, as a close prints none.
int OnConnectionLost(Display*) {
  window_lost = true;
  // A host asleep until the next event would wait for ever: this is one.
  SDL_Event wake{};
  wake.type = SDL_USEREVENT;
  SDL_PushEvent(&wake);
  return 0;
}

// Returning marks the display dead; later Xlib calls do nothing.
void OnConnectionLostExit(Display*, void*) {}
#endif

}  // namespace

void WatchWindow(SDL_Window* window) {
#ifdef KLANGFORMER_HAVE_X11
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  current_window = info.info.x11.window;
  watched_windows.insert(current_window);
  window_lost = false;
  XErrorHandler replaced = XSetErrorHandler(OnError);
  if (replaced != OnError) previous_error_handler = replaced;
  XSetIOErrorHandler(OnConnectionLost);
  XSetIOErrorExitHandler(info.info.x11.display, OnConnectionLostExit, nullptr);
#else
  (void)window;
#endif
}

bool WindowLost() { return window_lost; }

void SetUtf8WindowTitle(SDL_Window* window, const std::string& title) {
#ifdef KLANGFORMER_HAVE_X11
  if (window_lost) return;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  Display* display = info.info.x11.display;
  XChangeProperty(display, info.info.x11.window, XInternAtom(display, "_NET_WM_NAME", False),
                  XInternAtom(display, "UTF8_STRING", False), 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(title.data()), int(title.size()));
  XFlush(display);
#else
  (void)window;
  (void)title;
#endif
}

}  // namespace host
