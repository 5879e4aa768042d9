// The mouse driver's services as the program calls them: interrupt 33h
// with the function number in AX.
#pragma once

#include <cstdint>

constexpr uint8_t kMouseInterrupt = 0x33;

// Function 0: resets the driver; the pointer is hidden afterwards. A
// driver is present when the low byte of the returned AX is not 0.
uint16_t MouseReset();
// Function 1: raises the pointer's visibility level (visible at 0).
void MouseShow();
// Function 2: lowers the visibility level.
void MouseHide();
// Function 3: button state (BX; 0 = none down), x (CX) and y (DX).
void MouseRead(uint16_t& buttons, int16_t& x, int16_t& y);
// Reads again and again until no button is down.
void MouseWaitForRelease();
