// Where the graphics mode appears. The host implements it and the machine
// connects it when it is reset; graphics opens and closes it with the
// mode and knows nothing else of the host.
#pragma once

namespace gfx {

class Display {
 public:
  virtual ~Display() = default;
  // Graphics mode on and off. Opening fails when there is nowhere to show it.
  virtual bool OpenDisplay() = 0;
  virtual void CloseDisplay() = 0;
};

// The layer back in its state before initialisation, showing on display
// from now on (nullptr: no display, so Init reports the card missing).
void ResetGraphics(Display* display);

}  // namespace gfx
