/* Prints the colours of a rectangle of an X window's pixels, row by row,
 * as RRGGBB words: what a person sees of the program in its window.
 *   window_pixels WINDOW_ID X1 Y1 X2 Y2 */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char** argv) {
  if (argc != 6) {
    fprintf(stderr, "usage: window_pixels WINDOW_ID X1 Y1 X2 Y2\n");
    return 2;
  }
  Display* display = XOpenDisplay(NULL);
  if (!display) {
    fprintf(stderr, "window_pixels: no display\n");
    return 1;
  }
  Window window = (Window)strtoul(argv[1], NULL, 0);
  int x1 = atoi(argv[2]), y1 = atoi(argv[3]), x2 = atoi(argv[4]), y2 = atoi(argv[5]);
  XImage* image =
      XGetImage(display, window, x1, y1, (unsigned)(x2 - x1 + 1), (unsigned)(y2 - y1 + 1), AllPlanes, ZPixmap);
  if (!image) {
    fprintf(stderr, "window_pixels: cannot read the window\n");
    XCloseDisplay(display);
    return 1;
  }
  for (int y = 0; y <= y2 - y1; ++y) {
    for (int x = 0; x <= x2 - x1; ++x) {
      unsigned long pixel = XGetPixel(image, x, y);
      printf("%02lX%02lX%02lX ", (pixel & image->red_mask) >> 16, (pixel & image->green_mask) >> 8,
             pixel & image->blue_mask);
    }
    printf("\n");
  }
  XDestroyImage(image);
  XCloseDisplay(display);
  return 0;
}
