// The mouse driver's services as the program calls them, through interrupt 33h.

#include "editor/mouse_services.h"

#include "platform/machine/interrupts.h"

namespace {
machine::Registers CallMouse(uint16_t function) {
  machine::Registers regs;
  regs.ax = function;
  machine::CallInterrupt(kMouseInterrupt, regs);
  return regs;
}
}  // namespace

uint16_t MouseReset() { return CallMouse(0).ax; }

void MouseShow() { CallMouse(1); }

void MouseHide() { CallMouse(2); }

void MouseRead(uint16_t& buttons, int16_t& x, int16_t& y) {
  machine::Registers regs = CallMouse(3);
  buttons = regs.bx;
  x = int16_t(regs.cx);
  y = int16_t(regs.dx);
}

void MouseWaitForRelease() {
  uint16_t buttons = 0;
  int16_t x = 0;
  int16_t y = 0;
  do {
    MouseRead(buttons, x, y);
  } while (buttons != 0);
}
