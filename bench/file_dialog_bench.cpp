// The cost of a press held in the file dialog: every reading of the mouse
// runs the directory search again and redraws the whole list. Prints the
// time per reading for folders of 10, 1,000 and 10,000 matching files.
// A bench program, not a test: it prints what it measures.
//
//   file_dialog_bench
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "editor/file_dialog.h"
#include "editor/mouse_services.h"
#include "platform/host/headless_host.h"
#include "platform/host/script.h"
#include "platform/machine_reset.h"
#include "platform/settings.h"
#include "tests/dialog_script.h"

namespace {

constexpr int kHeldReadings = 2000;

double MillisecondsPerReading(int files) {
  char pattern[] = "/tmp/klangformer-bench-XXXXXX";
  std::string directory = mkdtemp(pattern);
  std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(directory);
  for (int j = 0; j < files; ++j) {
    char name[16];
    std::snprintf(name, sizeof name, "S%05d.CMF", j);
    std::ofstream{name};
  }
  std::vector<std::string> errors;
  std::string script = PressOnEntry(0) + "wait " + std::to_string(kHeldReadings) + "\nrelease\n" + kClickCancel;
  machine::Settings settings;
  settings.host = machine::Settings::HostKind::kHeadless;
  settings.fm_driver_interrupt.reset();
  machine::ResetMachine(std::make_unique<host::HeadlessHost>(host::ParseScript(script, errors)), settings);
  MouseReset();
  auto start = std::chrono::steady_clock::now();
  FileDialog("0", "*.cmf");
  double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  std::filesystem::current_path(previous);
  std::filesystem::remove_all(directory);
  return ms / kHeldReadings;
}

}  // namespace

int main() {
  for (int files : {10, 1000, 10000})
    std::printf("held press, %5d files: %.3f ms per mouse reading (%d readings)\n", files,
                MillisecondsPerReading(files), kHeldReadings);
}
