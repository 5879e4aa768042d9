// Writing work_record as an SBI file through a temporary file.

#include "song/sbi_file.h"

#include <cstdio>

#include "platform/machine/dos.h"
#include "song/instrument_record.h"

namespace {

// Where a failing file operation of a save is reported.
constexpr uint16_t kSiteSbiCreate = 0x0410;
constexpr uint16_t kSiteSbiWrite = 0x0420;
constexpr uint16_t kSiteSbiClose = 0x0430;
constexpr uint16_t kSiteSbiReplace = 0x0440;

constexpr uint16_t kWriteNotStored = 101;
constexpr int kTemporaryNames = 1000;

// temporary is "" for a file written in place.
[[noreturn]] void FailAfterTemporary(const std::string& temporary, uint16_t code, uint16_t site) {
  if (!temporary.empty()) dos::DeleteFile(temporary);
  dos::RunTimeError(code, site);
}

// What DOS's create would answer for name: a read-only file or a
// directory cannot be replaced, a name it rejects has no path.
uint16_t CheckReplaceable(const std::string& name) {
  uint8_t attribute = 0;
  uint16_t error = dos::GetFileAttributes(name, attribute);
  if (error == dos::kFileNotFound) return dos::kNoError;
  if (error != dos::kNoError) return error;
  if (attribute & (dos::kAttributeReadOnly | dos::kAttributeDirectory)) return dos::kAccessDenied;
  return dos::kNoError;
}

}  // namespace

uint16_t CreateTemporaryFile(const std::string& target, std::string& temporary, uint16_t& handle) {
  // Beside the target: in its directory, when it names one.
  std::string directory = target.substr(0, target.find_last_of("\\/:") + 1);
  auto name_of = [&directory](int n) {
    char name[13];
    std::snprintf(name, sizeof name, "KLNGF%03d.$$$", n);
    return directory + name;
  };
  // "$$$" is the extension DOS programs give their scratch files. Made new
  // or not at all: a name taken (by another editor saving here at the same
  // moment, or left by a run that was killed) is passed over.
  for (int n = 0; n < kTemporaryNames; ++n) {
    temporary = name_of(n);
    uint16_t error = dos::CreateNewFile(temporary, handle);
    if (error != dos::kFileExists) return error;
  }
  // All taken: the ones no running editor holds are left from killed runs
  // and go, every one, so that the next saves find names at once.
  for (int n = 0; n < kTemporaryNames; ++n) dos::DeleteFile(name_of(n));
  for (int n = 0; n < kTemporaryNames; ++n) {
    temporary = name_of(n);
    uint16_t error = dos::CreateNewFile(temporary, handle);
    if (error != dos::kFileExists) return error;
  }
  return dos::kFileExists;
}

void WriteSbiFile(const std::string& name) {
  if (uint16_t error = CheckReplaceable(name); error != dos::kNoError) dos::RunTimeError(error, kSiteSbiCreate);
  std::string temporary;
  uint16_t handle = 0;
  uint16_t create_error = CreateTemporaryFile(name, temporary, handle);
  if (create_error == dos::kFileExists) {
    // Every scratch name is held by a running editor or cannot be cleared.
    temporary.clear();
    create_error = dos::CreateFile(name, handle);
  }
  if (create_error != dos::kNoError) dos::RunTimeError(create_error, kSiteSbiCreate);

  FillSbiHeader(name);
  for (uint8_t value : work_record) {
    uint16_t written = 0;
    uint16_t error = dos::WriteFileByte(handle, value, written);
    if (error == dos::kNoError && written == 0) error = kWriteNotStored;
    if (error != dos::kNoError) {
      dos::CloseFile(handle);
      FailAfterTemporary(temporary, error, kSiteSbiWrite);
    }
  }
  if (uint16_t error = dos::CloseFile(handle); error != dos::kNoError)
    FailAfterTemporary(temporary, error, kSiteSbiClose);
  if (temporary.empty()) return;
  if (uint16_t error = dos::ReplaceFile(temporary, name); error != dos::kNoError)
    FailAfterTemporary(temporary, error, kSiteSbiReplace);
}
