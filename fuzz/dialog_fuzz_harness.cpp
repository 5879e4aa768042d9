// The file dialog fuzz harness: a scratch folder made from the input, then its script of presses and keys.

#include "fuzz/dialog_fuzz_harness.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "editor/file_dialog.h"
#include "editor/load_save_commands.h"
#include "editor/mouse_services.h"
#include "fuzz/fresh_machine.h"
#include "fuzz/program_end.h"
#include "fuzz/scratch_folder.h"
#include "platform/host/script.h"
#include "platform/machine/dos.h"
#include "platform/machine/dos_view.h"
#include "platform/mouse/mouse_driver.h"
#include "song/instrument_record.h"

namespace {

constexpr size_t kMaxEntryRecords = 24;
constexpr size_t kMaxNameLength = 20;
constexpr int kMaxNumberedFiles = 300;
constexpr size_t kMaxSteps = 400;
constexpr int kMaxWait = 40;

// Characters of the names made: DOS name characters of both cases, and
// some it refuses or never sees (a blank, '+', '[', a dot, bytes of UTF-8).
constexpr char kNameCharacters[] = "abcfimsSBICMFxyz09_-~!$#+[ .";
constexpr size_t kNameCharacterCount = sizeof kNameCharacters - 1;

// The input's bytes, read one at a time; zero when they are used up.
class Bytes {
 public:
  Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool empty() const { return next_ >= size_; }
  uint8_t Next() { return next_ < size_ ? data_[next_++] : 0; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t next_ = 0;
};

[[noreturn]] void Broken(const std::string& promise) {
  std::fprintf(stderr, "file dialog: %s\n", promise.c_str());
  std::abort();
}

std::string MakeName(Bytes& in) {
  const size_t length = in.Next() % (kMaxNameLength + 1);
  std::string name;
  for (size_t i = 0; i < length; ++i) {
    const uint8_t pick = in.Next();
    if (pick % (kNameCharacterCount + 1) == kNameCharacterCount)
      name += "\xC3\xA4";  // a UTF-8 letter: no code page 437 character
    else
      name += kNameCharacters[pick % (kNameCharacterCount + 1)];
  }
  return name;
}

void MakeFile(const std::string& name, bool read_only) {
  if (std::FILE* file = std::fopen(name.c_str(), "wbx")) {
    std::fclose(file);
    if (read_only) ::chmod(name.c_str(), 0444);
  }
}

// The folder's entries from the input: each record is a kind byte and its
// details. Names the host cannot hold ("", ".", "..") are left out.
void MakeEntries(Bytes& in) {
  const size_t records = in.Next() % (kMaxEntryRecords + 1);
  for (size_t r = 0; r < records; ++r) {
    const uint8_t kind = in.Next();
    if (kind % 4 == 3) {
      // Numbered files of either mask: more than a listing shows.
      const int count = (in.Next() | in.Next() << 8) % (kMaxNumberedFiles + 1);
      const char* extension = (kind & 4) ? ((kind & 8) ? "sbi" : "SBI") : ((kind & 8) ? "cmf" : "CMF");
      for (int j = 0; j < count; ++j) {
        char name[16];
        std::snprintf(name, sizeof name, "%c%03d.%s", (kind & 16) ? 'f' : 'F', j, extension);
        MakeFile(name, false);
      }
      continue;
    }
    const std::string name = MakeName(in);
    if (name.empty() || name == "." || name == "..") continue;
    if (kind % 4 == 2)
      ::mkdir(name.c_str(), (kind & 4) ? 0555 : 0755);
    else
      MakeFile(name, kind % 4 == 1);
  }
}

// Points on the dialog's controls, so that short inputs reach them.
constexpr int kCancelX = 594, kCancelY = 293, kLowerX = 594, kLowerY = 329;

host::ScriptStep Press(int x, int y, uint16_t buttons = 1) {
  host::ScriptStep step;
  step.kind = host::ScriptStep::kPress;
  step.x = x;
  step.y = y;
  step.buttons = buttons;
  return step;
}

// Every three bytes a step: a kind and two arguments.
std::vector<host::ScriptStep> MakeScript(Bytes& in) {
  std::vector<host::ScriptStep> steps;
  while (!in.empty() && steps.size() < kMaxSteps) {
    const uint8_t kind = in.Next(), a = in.Next(), b = in.Next();
    host::ScriptStep step;
    switch (kind % 8) {
      case 0:
        step.kind = host::ScriptStep::kMove;
        step.x = a * 5 / 2;
        step.y = b * 2;
        break;
      case 1: step = Press(a * 5 / 2, b * 2, uint16_t(1 + (kind >> 3) % 3)); break;
      case 2: step.kind = host::ScriptStep::kRelease; break;
      case 3:
        // One code, or an extended key: 0 and its scan code.
        step.kind = host::ScriptStep::kKeys;
        step.keys = (kind & 8) ? std::vector<uint8_t>{0, b} : std::vector<uint8_t>{a};
        break;
      case 4: {
        // On entry j of the listing, at any pixel of its cell.
        const int j = (a | (b & 1) << 8) % 250;
        step = Press(60 + 55 * (j / 27) - (b >> 1) % 50, 15 + 12 * (j % 27) + (kind >> 4) % 12);
        break;
      }
      case 5: step = (a & 1) ? Press(kLowerX, kLowerY) : Press(kCancelX, kCancelY); break;
      case 6:
        step.kind = host::ScriptStep::kWait;
        step.milliseconds = a % (kMaxWait + 1);
        break;
      default:
        // A click: a press and its release.
        steps.push_back(Press(a * 5 / 2, b * 2));
        step.kind = host::ScriptStep::kRelease;
        break;
    }
    steps.push_back(step);
  }
  return steps;
}

struct Entry {
  bool directory = false;
  off_t size = 0;
  friend bool operator==(const Entry&, const Entry&) = default;
};
using Listing = std::map<std::string, Entry>;

Listing TakeListing() {
  Listing listing;
  for (const std::string& name : fuzz::ScratchEntries()) {
    struct stat status {};
    if (::lstat(name.c_str(), &status) != 0) Broken("an entry vanished while listed: " + name);
    listing[name] = Entry{S_ISDIR(status.st_mode), S_ISDIR(status.st_mode) ? 0 : status.st_size};
  }
  return listing;
}

bool IsTypedSbiName(const std::string& name) {
  const size_t dot = name.size() >= 5 ? name.size() - 4 : 0;
  if (dot == 0 || dot > 8 || name.substr(dot) != ".sbi") return false;
  for (size_t i = 0; i < dot; ++i)
    if (!((name[i] >= '0' && name[i] <= '9') || (name[i] >= 'a' && name[i] <= 'z'))) return false;
  return true;
}

// The name DOS sees for each host entry of the listing (its alias when
// long; none for a hidden twin or a dot file).
std::map<std::string, std::string> DosNames(const Listing& listing) {
  std::vector<std::string> host_names;
  for (const auto& [name, entry] : listing) host_names.push_back(name);
  std::map<std::string, std::string> dos_names;
  for (const dos::ViewEntry& entry : dos::MakeDirectoryView(host_names).entries)
    dos_names[entry.host_name] = entry.dos_name;
  return dos_names;
}

// What a save may leave: every entry as it was, but for one SBI file of
// 52 bytes, either a listed name replaced or a typed name made.
void CheckFolderAfterSave(const Listing& before, const Listing& after, bool save_ended_program) {
  const std::map<std::string, std::string> dos_names = DosNames(before);
  int written = 0;
  for (const auto& [name, entry] : before) {
    const auto now = after.find(name);
    if (now == after.end()) Broken("an entry was removed: " + name);
    if (now->second == entry) continue;
    if (save_ended_program || entry.directory || now->second.directory || now->second.size != kSbiRecordSize ||
        !dos_names.count(name) || !dos::MatchesMask("*.sbi", dos_names.at(name)))
      Broken("an entry was changed: " + name);
    ++written;
  }
  for (const auto& [name, entry] : after) {
    if (before.count(name)) continue;
    if (save_ended_program || entry.directory || entry.size != kSbiRecordSize || !IsTypedSbiName(name))
      Broken("an entry was made: " + name);
    ++written;
  }
  if (written > 1) Broken("a save wrote more than one file");
}

void CheckLoadChoice(const std::string& chosen, const Listing& before) {
  if (chosen.empty()) return;
  std::string host_name;
  for (const auto& [host, dos_name] : DosNames(before))
    if (dos_name == chosen) host_name = host;
  const auto entry = before.find(host_name);
  if (entry == before.end() || entry->second.directory || !dos::MatchesMask("*.cmf", chosen))
    Broken("the load dialog chose what it does not list: " + chosen);
}

}  // namespace

void RunArbitraryDialog(const uint8_t* data, size_t size) {
  Bytes in(data, size);
  const bool save_mode = in.Next() & 1;
  const fuzz::InScratchFolder in_scratch;
  fuzz::EmptyScratchFolder();
  MakeEntries(in);
  const Listing before = TakeListing();

  fuzz::FreshMachine(MakeScript(in), true);
  MouseReset();
  if (save_mode) {
    bool ended = false;
    try {
      SaveCommand("*.sbi");
      if (mouse::VisibilityLevel() != 0) Broken("the pointer is not shown after a save");
    } catch (const fuzz::ProgramEnded&) {
      ended = true;  // a name that cannot be written: nothing may change
    }
    CheckFolderAfterSave(before, TakeListing(), ended);
  } else {
    const std::string chosen = FileDialog("0", "*.cmf");
    if (mouse::VisibilityLevel() != -1) Broken("the pointer is not hidden after the dialog");
    CheckLoadChoice(chosen, before);
    if (TakeListing() != before) Broken("the load dialog changed the folder");
  }
  dos::CloseAllFiles();
}
