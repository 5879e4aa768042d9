// The headless host's input script, read one step per line.

#include "platform/host/script.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <limits>
#include <sstream>

#include "platform/machine/cp437.h"

namespace host {
namespace {

// Whole numbers within int's range; a number beyond it is no number of a
// script (it would wrap into another one).
bool ReadInts(std::istringstream& in, std::vector<long>& out) {
  long value;
  while (in >> value) {
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return false;
    out.push_back(value);
  }
  return in.eof();
}

// A shot is a file in the capture folder: its name names nothing else.
bool PlainName(const std::string& name) { return name.find('/') == std::string::npos && name != ".." && name != "."; }

}  // namespace

std::vector<ScriptStep> ParseScript(const std::string& text, std::vector<std::string>& errors) {
  std::vector<ScriptStep> steps;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream in(line);
    std::string verb;
    if (!(in >> verb)) continue;
    std::vector<long> args;
    ScriptStep step;
    bool ok = true;
    if (verb == "type") {
      std::string rest;
      std::getline(in, rest);
      if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
      step.kind = ScriptStep::kKeys;
      for (char c : machine::Utf8ToCp437(rest)) step.keys.push_back(uint8_t(c));
      steps.push_back(step);
      continue;
    }
    if (verb == "shot") {
      step.kind = ScriptStep::kShot;
      ok = bool(in >> step.name) && PlainName(step.name);
      if (ok) steps.push_back(step);
    } else if (verb == "song") {
      step.kind = ScriptStep::kSong;
      std::string extra;
      ok = bool(in >> step.name) && !(in >> extra) &&
           (step.name == "play" || step.name == "stop" || step.name == "keep");
      if (ok) steps.push_back(step);
    } else if (verb == "note") {
      step.kind = ScriptStep::kNote;
      std::string what;
      ok = bool(in >> what) && (what == "on" || what == "off") && ReadInts(in, args) && !args.empty() &&
           args.size() <= (what == "on" ? 2u : 1u) && args[0] >= 0 && args[0] <= 127;
      if (ok && what == "on") {
        const long velocity = args.size() == 2 ? args[1] : 127;
        ok = velocity >= 1 && velocity <= 127;
        step.velocity = uint8_t(velocity);
      }
      step.key = ok ? uint8_t(args[0]) : 0;
      if (ok) steps.push_back(step);
    } else if (!ReadInts(in, args)) {
      ok = false;
    } else if (verb == "move" && args.size() == 2) {
      step.kind = ScriptStep::kMove;
      step.x = int(args[0]);
      step.y = int(args[1]);
      steps.push_back(step);
    } else if ((verb == "press" || verb == "click") && (args.size() == 2 || args.size() == 3)) {
      step.kind = verb == "click" ? ScriptStep::kClick : ScriptStep::kPress;
      step.x = int(args[0]);
      step.y = int(args[1]);
      step.buttons = uint16_t(args.size() == 3 ? args[2] : 1);
      steps.push_back(step);
    } else if (verb == "release" && args.empty()) {
      step.kind = ScriptStep::kRelease;
      steps.push_back(step);
    } else if (verb == "key" && !args.empty()) {
      step.kind = ScriptStep::kKeys;
      for (long code : args) step.keys.push_back(uint8_t(code));
      steps.push_back(step);
    } else if (verb == "wait" && args.size() == 1 && args[0] >= 0) {
      step.kind = ScriptStep::kWait;
      step.milliseconds = int(args[0]);
      steps.push_back(step);
    } else if (verb == "close" && args.empty()) {
      step.kind = ScriptStep::kClose;
      steps.push_back(step);
    } else {
      ok = false;
    }
    if (!ok) errors.push_back("line " + std::to_string(number) + ": " + line);
  }
  return steps;
}

std::string ReadScriptFile(const std::string& path, std::string& text) {
  // Opened without waiting: a named pipe with no writer must not hang the
  // start, and it is refused below like every other kind of non-file.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return "cannot read the script " + path + ": " + std::strerror(errno);
  struct stat about {};
  std::string error;
  if (fstat(fd, &about) != 0) {
    error = "cannot read the script " + path + ": " + std::strerror(errno);
  } else if (!S_ISREG(about.st_mode)) {
    const char* kind = S_ISDIR(about.st_mode)                             ? "a folder"
                       : S_ISFIFO(about.st_mode)                          ? "a named pipe"
                       : S_ISCHR(about.st_mode) || S_ISBLK(about.st_mode) ? "a device"
                                                                          : "not a regular file";
    error = "KLANGFORMER_SCRIPT takes a regular file, and " + path + " is " + kind;
  } else {
    text.clear();
    char buffer[8192];
    for (;;) {
      const ssize_t n = read(fd, buffer, sizeof buffer);
      if (n == 0) break;
      if (n < 0) {
        if (errno == EINTR) continue;
        error = "cannot read the script " + path + ": " + std::strerror(errno);
        break;
      }
      text.append(buffer, size_t(n));
    }
  }
  close(fd);
  return error;
}

}  // namespace host
