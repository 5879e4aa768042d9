/* Ends an X window from another client:
 *   close_window WINDOW_ID            asks it to close, as a window manager's
 *                                     close button does (WM_DELETE_WINDOW)
 *   close_window --destroy WINDOW_ID  destroys the window (XDestroyWindow)
 *   close_window --kill WINDOW_ID     cuts its owner's connection (XKillClient) */
#include <X11/Xlib.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int main(int argc, char** argv) {
  const char* mode = argc == 3 ? argv[1] : "";
  if (argc < 2 || argc > 3 || (argc == 3 && strcmp(mode, "--destroy") != 0 && strcmp(mode, "--kill") != 0)) {
    fprintf(stderr, "usage: close_window [--destroy | --kill] WINDOW_ID\n");
    return 2;
  }
  Display* display = XOpenDisplay(NULL);
  if (!display) {
    fprintf(stderr, "close_window: no display\n");
    return 1;
  }
  Window window = (Window)strtoul(argv[argc - 1], NULL, 0);
  if (strcmp(mode, "--destroy") == 0) {
    XDestroyWindow(display, window);
  } else if (strcmp(mode, "--kill") == 0) {
    XKillClient(display, window);
  } else {
    XEvent event = {0};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = (long)XInternAtom(display, "WM_DELETE_WINDOW", False);
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
  }
  XSync(display, False);
  XCloseDisplay(display);
  return 0;
}
