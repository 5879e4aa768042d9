#include "platform/boot.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/fmdrv/residency.h"
#include "platform/host/headless_host.h"
#include "platform/host/host.h"
#include "platform/host/script.h"
#include "platform/host/sdl_host.h"
#include "platform/machine/dos.h"
#include "platform/machine/interrupts.h"
#include "platform/machine/memory.h"
#include "platform/mouse/mouse_driver.h"

namespace machine {
namespace {

std::string Setting(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

[[noreturn]] void BadSetting(const std::string& what) {
  std::fprintf(stderr, "klangformer machine: %s\n", what.c_str());
  std::exit(64);
}

std::unique_ptr<host::Host> MakeHost() {
  std::string kind = Setting("KLANGFORMER_HOST");
  if (kind.empty() || kind == "sdl" || kind == "window") return std::make_unique<host::SdlHost>();
  if (kind != "headless") BadSetting("KLANGFORMER_HOST must be 'headless' or 'window', not '" + kind + "'");
  std::vector<host::ScriptStep> steps;
  std::string script = Setting("KLANGFORMER_SCRIPT");
  if (!script.empty()) {
    std::ifstream in(script);
    if (!in) BadSetting("cannot read the script " + script);
    std::stringstream text;
    text << in.rdbuf();
    std::vector<std::string> errors;
    steps = host::ParseScript(text.str(), errors);
    if (!errors.empty()) BadSetting("script " + script + ", " + errors.front());
  }
  return std::make_unique<host::HeadlessHost>(std::move(steps));
}

// "none", a decimal number, or hexadecimal as 0x90 or 90h; -1 for none.
int DriverInterrupt() {
  std::string value = Setting("KLANGFORMER_FMDRV");
  if (value.empty()) return fmdrv::kDefaultInterrupt;
  if (value == "none") return -1;
  int base = 10;
  if (value.back() == 'h' || value.back() == 'H') {
    value.pop_back();
    base = 16;
  }
  char* end = nullptr;
  long number = std::strtol(value.c_str(), &end, base == 16 ? 16 : 0);
  if (value.empty() || *end != '\0' || number < 0 || number > 255)
    BadSetting("KLANGFORMER_FMDRV must be 'none' or an interrupt number 0-255");
  return int(number);
}

void ShutDownHost() { host::CurrentHost().Shutdown(); }

}  // namespace

void BootMachine(std::unique_ptr<host::Host> chosen_host) {
  ClearMemory();
  ResetInterrupts();
  host::SetCaptureDirectory(Setting("KLANGFORMER_CAPTURE"));
  host::SetHost(chosen_host ? std::move(chosen_host) : MakeHost());
  dos::AddExitHook(ShutDownHost);
  if (Setting("KLANGFORMER_MOUSE") != "none") mouse::InstallDriver();
  int driver_interrupt = DriverInterrupt();
  if (driver_interrupt >= 0) fmdrv::Install(uint8_t(driver_interrupt));
}

}  // namespace machine
