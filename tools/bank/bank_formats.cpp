// The bank tool's formats, found by name, signature or extension.

#include "tools/bank/bank_formats.h"

#include "tools/bank/bank_settings_lines.h"
#include "tools/bank/formats/adlib_ins_format.h"
#include "tools/bank/formats/ail_format.h"
#include "tools/bank/formats/bnk_format.h"
#include "tools/bank/formats/cmf_format.h"
#include "tools/bank/formats/ibk_format.h"
#include "tools/bank/formats/junglevision_format.h"
#include "tools/bank/formats/op2_format.h"
#include "tools/bank/formats/opli_format.h"
#include "tools/bank/formats/sb_bank_format.h"
#include "tools/bank/formats/sbi4op_format.h"
#include "tools/bank/formats/sbi_format.h"
#include "tools/bank/formats/second_voice.h"
#include "tools/bank/formats/tmb_format.h"
#include "tools/bank/formats/unread_format.h"
#include "tools/bank/formats/wopl_format.h"
#include "tools/bank/formats/write_losses.h"
#include "tools/common/input_file.h"
#include "tools/common/text_case.h"

namespace {

// An instrument file is small; the largest WOPL bank of many banks is
// some megabytes.
constexpr size_t kMostFileBytes = 16 << 20;

}  // namespace

const std::vector<const BankFormat*>& AllBankFormats() {
  // The banks of sbiload start as an SBI does: they are asked first.
  static const std::vector<const BankFormat*> kFormats{
      &kSbBankFormat, &kO3BankFormat,  &kSbiFormat,          &kSbi4OpFormat,   &kIbkFormat,
      &kBnkFormat,    &kOp2Format,     &kTmbFormat,          &kWoplFormat,     &kOpliFormat,
      &kAilFormat,    &kAilOpl3Format, &kJunglevisionFormat, &kAdlibInsFormat, &kCmfFormat};
  return kFormats;
}

const BankFormat* BankFormatNamed(const std::string& name) {
  for (const BankFormat* format : AllBankFormats())
    if (tools::SameIgnoringCase(name, format->name)) return format;
  return nullptr;
}

const BankFormat& BankFormatOfFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  for (const BankFormat* format : AllBankFormats())
    if (format->recognises(bytes)) return *format;
  for (const BankFormat* format : AllBankFormats())
    if (tools::EndsIgnoringCase(path, format->extension)) return *format;
  return kUnreadFormat;
}

const BankFormat* BankFormatForOutput(const std::string& path) {
  for (const BankFormat* format : AllBankFormats())
    if (format->write && tools::EndsIgnoringCase(path, format->extension)) return format;
  return nullptr;
}

std::string WrittenFormatNames() {
  std::string names;
  for (const BankFormat* format : AllBankFormats())
    if (format->write) names += (names.empty() ? "" : ", ") + std::string(format->name);
  return names;
}

std::string ReadBankFile(const std::string& path, const BankFormat*& format, InstrumentBank& bank, bool drums) {
  std::vector<uint8_t> bytes;
  if (std::string error = tools::ReadInputFile(path, kMostFileBytes, bytes); !error.empty()) return error;
  format = &BankFormatOfFile(path, bytes);
  if (drums) {
    if (format != &kBnkFormat)
      return path + ": --drums reads HMI's drum banks; this file reads as " + std::string(format->description);
    format = &kHmiDrumBnkFormat;
  }
  if (std::string error = format->read(bytes, bank); !error.empty()) {
    // A song's refusal stands as the loader words it; the others say
    // which format the file was read as.
    if (format == &kCmfFormat || format == &kUnreadFormat) return path + ": " + error;
    return path + ": " + error + " (read as " + format->description + ")";
  }
  return "";
}

std::string WriteBank(const BankFormat& format, const std::vector<BankInstrument>& given, std::vector<uint8_t>& bytes,
                      std::vector<std::string>& lost) {
  // Trailing spaces are padding to every reader: no name is written with
  // them (an SBI the editor saved may hold some).
  std::vector<BankInstrument> instruments = given;
  for (BankInstrument& instrument : instruments)
    while (!instrument.name.empty() && instrument.name.back() == ' ') instrument.name.pop_back();
  for (size_t i = 0; i < instruments.size(); ++i) {
    if (instruments[i].empty) continue;
    const std::vector<std::string> fields = FieldsBeyondRecord(instruments[i], format.keeps);
    for (const std::string& field : fields)
      lost.push_back(InstrumentLabel(i, instruments[i]) + ": " + field + " has no place in the instrument record");
  }
  return format.write(instruments, bytes, lost);
}

std::string WriteBank(const BankFormat& format, const InstrumentBank& bank, std::vector<uint8_t>& bytes,
                      std::vector<std::string>& lost) {
  if (std::string error = WriteBank(format, bank.instruments, bytes, lost); !error.empty()) return error;
  if (format.put_settings) {
    format.put_settings(bank.settings, bytes);
  } else {
    for (const std::string& line : BankSettingLines(bank.settings))
      lost.push_back(line + " has no place in " + format.description);
  }
  return "";
}
