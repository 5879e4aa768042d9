// Reads the callouts of a labelled screen picture (callouts.h).
#include "tools/label_screen/callouts.h"

#include <sstream>

namespace label_screen {
namespace {

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream stream(text);
  while (std::getline(stream, part, separator)) parts.push_back(Trimmed(part));
  if (!text.empty() && text.back() == separator) parts.push_back("");
  return parts;
}

// Empty when the rectangle was read, else what is wrong with it.
std::string ReadRect(const std::string& text, int width, int height, ScreenRect& rect) {
  std::istringstream stream(text);
  std::string rest;
  if (!(stream >> rect.x1 >> rect.y1 >> rect.x2 >> rect.y2) || (stream >> rest))
    return "a rectangle is four numbers x1 y1 x2 y2: \"" + text + "\"";
  if (rect.x1 < 0 || rect.y1 < 0 || rect.x2 >= width || rect.y2 >= height || rect.x1 > rect.x2 || rect.y1 > rect.y2)
    return "the rectangle \"" + text + "\" does not lie within the screen";
  return "";
}

// Empty when the line was read, else what is wrong with it.
std::string ReadCallout(const std::string& line, int width, int height, Callout& callout) {
  const size_t bar = line.find('|');
  if (bar == std::string::npos) return "no '|' before the label";
  std::istringstream head(line.substr(0, bar));
  std::string side;
  head >> side;
  if (side == "left") {
    callout.side = Callout::kLeft;
  } else if (side == "right") {
    callout.side = Callout::kRight;
  } else {
    return "the side is left or right, not \"" + side + "\"";
  }
  std::string rects;
  std::getline(head, rects);
  for (const std::string& text : Split(rects, ';')) {
    ScreenRect rect;
    const std::string problem = ReadRect(text, width, height, rect);
    if (!problem.empty()) return problem;
    callout.targets.push_back(rect);
  }
  if (callout.targets.empty()) return "no rectangle before the label";
  callout.lines = Split(line.substr(bar + 1), '|');
  for (const std::string& text : callout.lines)
    if (text.empty()) return "an empty line in the label";
  return "";
}

}  // namespace

std::vector<Callout> ReadCallouts(const std::string& text, int width, int height, std::vector<std::string>& errors) {
  std::vector<Callout> callouts;
  std::istringstream stream(text);
  std::string line;
  for (int number = 1; std::getline(stream, line); ++number) {
    const std::string content = Trimmed(line.substr(0, line.find('#')));
    if (content.empty()) continue;
    Callout callout;
    const std::string problem = ReadCallout(content, width, height, callout);
    if (problem.empty()) {
      callouts.push_back(callout);
    } else {
      errors.push_back("line " + std::to_string(number) + ": " + problem);
    }
  }
  return callouts;
}

}  // namespace label_screen
