// A bank's settings as lines of text.

#include "tools/bank/bank_settings_lines.h"

#include "tools/bank/formats/byte_fields.h"

namespace {

// The volume models of the WOPL format, by number.
const char* VolumeModelName(uint8_t model) {
  constexpr const char* kNames[] = {
      "generic", "native OPL3",           "DMX", "Apogee", "Windows 9x", "DMX, fixed", "Apogee, fixed",
      "AIL",     "Windows 9x, GeneralFM", "HMI"};
  return model < std::size(kNames) ? kNames[model] : "unknown";
}

void AddBanks(const std::vector<MidiBank>& banks, const char* kind, std::vector<std::string>& lines) {
  for (size_t b = 0; b < banks.size(); ++b)
    if (!banks[b].name.empty() || banks[b].msb || banks[b].lsb)
      lines.push_back(std::string(kind) + " bank " + std::to_string(b + 1) + ": \"" +
                      bank_bytes::PrintableName(banks[b].name) + "\", MIDI bank " + std::to_string(banks[b].msb) + "/" +
                      std::to_string(banks[b].lsb));
}

}  // namespace

std::vector<std::string> BankSettingLines(const BankSettings& settings) {
  std::vector<std::string> lines;
  if (settings.chip_flags) {
    std::string flags = "chip flags " + std::to_string(settings.chip_flags) + " (";
    if (settings.chip_flags & 1) flags += "deep tremolo";
    if (settings.chip_flags & 2) flags += settings.chip_flags & 1 ? ", deep vibrato" : "deep vibrato";
    if (settings.chip_flags & ~3) flags += settings.chip_flags & 3 ? ", unknown bits" : "unknown bits";
    lines.push_back(flags + ")");
  }
  if (settings.volume_model)
    lines.push_back("volume model " + std::to_string(settings.volume_model) + " (" +
                    VolumeModelName(settings.volume_model) + ")");
  AddBanks(settings.melodic_banks, "melodic", lines);
  AddBanks(settings.percussion_banks, "percussion", lines);
  return lines;
}
