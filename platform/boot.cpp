// Switching the machine on: settings read, host made, machine reset onto it.

#include "platform/boot.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/host/headless_host.h"
#include "platform/host/script.h"
#ifdef __EMSCRIPTEN__
#include "platform/host/web_host.h"
#else
#include "platform/host/sdl_host.h"
#endif
#include "platform/machine/dos.h"
#include "platform/machine_reset.h"
#include "platform/player/song_under_editor.h"
#include "platform/settings.h"

namespace machine {
namespace {

[[noreturn]] void CannotBoot(const std::string& what) {
  std::fprintf(stderr, "klangformer machine: %s\n", what.c_str());
  std::exit(64);
}

std::unique_ptr<host::Host> MakeHost(const Settings& settings) {
  // The window is the desktop's, or in a web page the page's canvas.
#ifdef __EMSCRIPTEN__
  if (settings.host == Settings::HostKind::kWindow) return std::make_unique<host::WebHost>();
#else
  if (settings.host == Settings::HostKind::kWindow) return std::make_unique<host::SdlHost>();
#endif
  std::vector<host::ScriptStep> steps;
  if (!settings.script_path.empty()) {
    std::string text;
    if (std::string error = host::ReadScriptFile(settings.script_path, text); !error.empty()) CannotBoot(error);
    std::vector<std::string> errors;
    steps = host::ParseScript(text, errors);
    if (!errors.empty()) CannotBoot("script " + settings.script_path + ", " + errors.front());
  }
  return std::make_unique<host::HeadlessHost>(std::move(steps));
}

void ShutDownHost() { host::CurrentHost().Shutdown(); }

void RemoveScratchFilesAndEnd(int signal_number) {
  player::KeepBeforeSignal();
  dos::RemoveScratchFiles();
  std::signal(signal_number, SIG_DFL);
  std::raise(signal_number);
}

}  // namespace

void TakeHostSignals(bool headless) {
  std::signal(SIGXFSZ, SIG_IGN);
  std::signal(SIGHUP, RemoveScratchFilesAndEnd);
  if (!headless) return;
  for (int signal_number : {SIGTERM, SIGINT}) std::signal(signal_number, RemoveScratchFilesAndEnd);
}

void BootMachine(std::unique_ptr<host::Host> chosen_host) {
  Settings settings = ReadSettings();
  TakeHostSignals(settings.host == Settings::HostKind::kHeadless);
  ResetMachine(chosen_host ? std::move(chosen_host) : MakeHost(settings), settings);
  dos::AddExitHook(ShutDownHost);
  // Added after the host's end, so it runs before it: the edited song is
  // kept and the song's capture closed while the host still stands.
  player::EnableSongUnderEditor(settings.kept_directory);
}

}  // namespace machine
