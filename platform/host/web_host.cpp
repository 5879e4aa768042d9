// The web page's host.

#include "platform/host/web_host.h"

#include <emscripten.h>

namespace host {

WebHost::WebHost() = default;
WebHost::~WebHost() { Shutdown(); }
bool WebHost::OpenDisplay() { return true; }
void WebHost::CloseDisplay() {}
MouseState WebHost::ReadMouse() {
  emscripten_sleep(5);
  return state_;
}
void WebHost::SetPointerVisible(bool) {}
void WebHost::Shutdown() {}

}  // namespace host
