// The machine's settings, read from the environment once at boot.

#include "platform/settings.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace machine {
namespace {

std::string FromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// A whole unsigned number in base, nothing before or after it.
std::optional<unsigned long> WholeNumber(const std::string& text, int base) {
  if (text.empty() || text.front() == '-' || text.front() == '+' || text.front() == ' ') return std::nullopt;
  char* end = nullptr;
  unsigned long value = std::strtoul(text.c_str(), &end, base);
  if (*end != '\0') return std::nullopt;
  return value;
}

// "none", a decimal number, or hexadecimal as 0x90 or 90h; false for
// anything else. interrupt is empty for "none".
bool DriverInterrupt(std::string value, std::optional<uint8_t>& interrupt) {
  interrupt = fmdrv::kDefaultInterrupt;
  if (value.empty()) return true;
  interrupt.reset();
  if (value == "none") return true;
  int base = 10;
  if (value.back() == 'h' || value.back() == 'H') {
    value.pop_back();
    base = 16;
  } else if (value.size() > 2 && value[0] == '0' && (value[1] == 'x' || value[1] == 'X')) {
    value.erase(0, 2);
    base = 16;
  }
  auto number = WholeNumber(value, base);
  if (!number || *number > 255) return false;
  interrupt = uint8_t(*number);
  return true;
}

}  // namespace

std::optional<std::string> ParseSettings(SettingLookup lookup, Settings& settings) {
  settings = Settings{};

  std::string host = lookup("KLANGFORMER_HOST");
  if (host == "headless") {
    settings.host = Settings::HostKind::kHeadless;
  } else if (!host.empty() && host != "window" && host != "sdl") {
    return "KLANGFORMER_HOST takes 'headless' or 'window', not '" + host + "'";
  }

  settings.script_path = lookup("KLANGFORMER_SCRIPT");
  settings.capture_directory = lookup("KLANGFORMER_CAPTURE");

  std::string fmdrv = lookup("KLANGFORMER_FMDRV");
  if (!DriverInterrupt(fmdrv, settings.fm_driver_interrupt))
    return "KLANGFORMER_FMDRV takes 'none' or an interrupt number 0-255 (80h, 0x80, 128), not '" + fmdrv + "'";

  std::string mouse = lookup("KLANGFORMER_MOUSE");
  if (mouse == "none") {
    settings.mouse_driver = false;
  } else if (!mouse.empty()) {
    return "KLANGFORMER_MOUSE takes 'none' or nothing, not '" + mouse + "'";
  }

  std::string memory = lookup("KLANGFORMER_DOS_MEMORY");
  if (!memory.empty()) {
    auto paragraphs = WholeNumber(memory, 10);
    if (!paragraphs || *paragraphs > kAllConventionalParagraphs)
      return "KLANGFORMER_DOS_MEMORY takes a number of paragraphs 0-" + std::to_string(kAllConventionalParagraphs) +
             ", not '" + memory + "'";
    settings.dos_memory_paragraphs = uint32_t(*paragraphs);
  }

  // A relative XDG_DATA_HOME is to be ignored, as the base directory rules say.
  const std::string data_home = lookup("XDG_DATA_HOME");
  const std::string home = lookup("HOME");
  if (!data_home.empty() && data_home.front() == '/')
    settings.kept_directory = data_home + "/klangformer/kept";
  else if (!home.empty())
    settings.kept_directory = home + "/.local/share/klangformer/kept";
  return std::nullopt;
}

std::optional<std::string> MakeCaptureDirectory(const std::string& directory) {
  if (directory.empty()) return std::nullopt;
  std::error_code error;
  std::filesystem::create_directories(directory, error);
  if (std::filesystem::is_directory(directory)) return std::nullopt;
  if (!error) error = std::make_error_code(std::errc::not_a_directory);
  return "KLANGFORMER_CAPTURE: cannot create the folder " + directory + ": " + error.message();
}

Settings ReadSettings() {
  Settings settings;
  std::optional<std::string> error = ParseSettings(FromEnvironment, settings);
  if (!error) error = MakeCaptureDirectory(settings.capture_directory);
  if (error) {
    std::fprintf(stderr, "klangformer machine: %s\n", error->c_str());
    std::exit(64);
  }
  return settings;
}

}  // namespace machine
