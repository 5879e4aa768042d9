// The headless host's input script, read one step per line.

#include "platform/host/script.h"

#include <sstream>

#include "platform/machine/cp437.h"

namespace host {
namespace {

bool ReadInts(std::istringstream& in, std::vector<long>& out) {
  long value;
  while (in >> value) out.push_back(value);
  return in.eof();
}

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
      ok = bool(in >> step.name);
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

}  // namespace host
