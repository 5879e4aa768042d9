// The mouse driver at interrupt 33h, functions 0-3 (function in AX):
//   0 reset: AX = FFFFh when present, BX = number of buttons; pointer hidden
//   1 show, 2 hide: the visibility level goes up (to at most 0) or down
//   3 read: BX = buttons (bit 0 left, 1 right, 2 middle), CX = x, DX = y
// The pointer is visible at level 0.
#pragma once

namespace mouse {

constexpr unsigned char kMouseInterrupt = 0x33;

void InstallDriver();
int VisibilityLevel();

}  // namespace mouse
