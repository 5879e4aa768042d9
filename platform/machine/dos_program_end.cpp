// The end of the program: exit hooks, then the files, then the process.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/machine/dos.h"
#include "platform/machine/layout.h"

namespace dos {
namespace {
// Added by boot (the host's shutdown), run and emptied by EndProgram.
std::vector<ExitHook> exit_hooks;
// The code a run that would end with 0 ends with instead (a capture that
// could not be written): written by SetFailureExitCode and ClearExitHooks.
int failure_exit_code = 0;

std::string Hex4(uint16_t value) {
  char text[5];
  std::snprintf(text, sizeof text, "%04X", unsigned(value));
  return text;
}
}  // namespace

void AddExitHook(ExitHook hook) { exit_hooks.push_back(hook); }

// A fresh machine: a new program with no machine fault against its end.
void ClearExitHooks() {
  exit_hooks.clear();
  failure_exit_code = 0;
}

void SetFailureExitCode(int code) { failure_exit_code = code; }

void EndProgram(int exit_code) {
  // Each hook is taken off before it runs, so a hook that ends the
  // program itself does not run again.
  while (!exit_hooks.empty()) {
    ExitHook hook = exit_hooks.back();
    exit_hooks.pop_back();
    if (hook != nullptr) hook();
  }
  std::fflush(stdout);
  std::fflush(stderr);
  CloseAllFiles();
  std::exit(exit_code == 0 && failure_exit_code != 0 ? failure_exit_code : exit_code);
}

void RunTimeError(uint16_t code, uint16_t site) {
  ConsoleWriteLine("Runtime error " + std::to_string(code) + " at " + Hex4(machine::kProgramCodeSegment) + ":" +
                   Hex4(site) + ".");
  EndProgram(code);
}

}  // namespace dos
