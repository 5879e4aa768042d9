// The mouse driver at interrupt 33h, functions 0-3.

#include "platform/mouse/mouse_driver.h"

#include "platform/host/host.h"
#include "platform/machine/interrupts.h"
#include "platform/machine/layout.h"

namespace mouse {
namespace {

// The pointer's visibility level (shown at 0). Written by functions 0-2
// and InstallDriver.
int visibility_level = -1;

void ShowLevel() { host::CurrentHost().SetPointerVisible(visibility_level == 0); }

void Service(machine::Registers& r) {
  switch (r.ax) {
    case 0:
      r.ax = 0xFFFF;
      r.bx = 3;
      visibility_level = -1;
      ShowLevel();
      break;
    case 1:
      if (visibility_level < 0) ++visibility_level;
      ShowLevel();
      break;
    case 2:
      --visibility_level;
      ShowLevel();
      break;
    case 3: {
      host::MouseState state = host::CurrentHost().ReadMouse();
      r.bx = state.buttons;
      r.cx = uint16_t(state.x);
      r.dx = uint16_t(state.y);
      break;
    }
    default: break;
  }
}

}  // namespace

void InstallDriver() {
  visibility_level = -1;
  machine::InstallService(kMouseInterrupt, {machine::kMouseDriverSegment, 0x0010}, Service);
}

int VisibilityLevel() { return visibility_level; }

}  // namespace mouse
