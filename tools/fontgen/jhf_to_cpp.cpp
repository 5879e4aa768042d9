// Turns a Hershey font in the .jhf format into a C++ source that defines
// one gfx::fontdata::StrokeFontData.
//
//   jhf_to_cpp <font.jhf> <symbol> <out.cpp>
//
// A .jhf glyph starts a line with a 5-character id and a 3-character count
// of coordinate pairs, followed by the pairs; each character minus 'R' is a
// coordinate. The first pair is the glyph's left and right bound, " R" lifts
// the pen. A glyph with many pairs continues on the following lines. The
// glyphs are those of ASCII 32, 33, ... in file order.
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kGlyphCount = 96;

struct Glyph {
  int left = 0;
  int right = 0;
  std::vector<int> points;  // x, y pairs; -128, -128 is a pen-up
};

bool ParseGlyphs(std::istream& in, std::vector<Glyph>& glyphs, std::string& error) {
  std::string line;
  int line_number = 0;
  while (std::getline(in, line)) {
    ++line_number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find_first_not_of(' ') == std::string::npos) continue;
    if (line.size() < 10) {
      error = "line " + std::to_string(line_number) + " too short for a glyph";
      return false;
    }
    int pairs = 0;
    try {
      pairs = std::stoi(line.substr(5, 3));
    } catch (...) {
      error = "line " + std::to_string(line_number) + " has no pair count";
      return false;
    }
    std::string data = line.substr(8);
    // Long glyphs wrap over the next lines.
    while (int(data.size()) < 2 * pairs && std::getline(in, line)) {
      ++line_number;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      data += line;
    }
    if (pairs < 1 || int(data.size()) < 2 * pairs) {
      error = "glyph ending on line " + std::to_string(line_number) + " is short of pairs";
      return false;
    }
    Glyph glyph;
    glyph.left = data[0] - 'R';
    glyph.right = data[1] - 'R';
    for (int k = 1; k < pairs; ++k) {
      char cx = data[size_t(2 * k)];
      char cy = data[size_t(2 * k + 1)];
      if (cx == ' ' && cy == 'R') {
        glyph.points.push_back(-128);
        glyph.points.push_back(-128);
      } else {
        glyph.points.push_back(cx - 'R');
        glyph.points.push_back(cy - 'R');
      }
    }
    glyphs.push_back(glyph);
  }
  return true;
}

std::string EmitSource(const std::vector<Glyph>& glyphs, const std::string& symbol, const std::string& source_name) {
  std::ostringstream out;
  out << "// Generated from " << source_name << " by jhf_to_cpp; do not edit.\n"
      << "#include \"platform/graphics/fonts.h\"\n\n"
      << "namespace gfx::fontdata {\nnamespace {\n\n"
      << "constexpr int8_t kPoints[] = {\n";
  std::vector<int> first;
  int index = 0;
  for (const Glyph& glyph : glyphs) {
    first.push_back(index);
    out << " ";
    for (int value : glyph.points) out << ' ' << value << ',';
    if (glyph.points.empty()) out << " // (no strokes)";
    out << "\n";
    index += int(glyph.points.size() / 2);
  }
  out << "  0};\n\n}  // namespace\n\n"
      << "const StrokeFontData " << symbol << " = {{{\n";
  for (size_t g = 0; g < glyphs.size(); ++g) {
    out << "  {" << glyphs[g].left << ", " << glyphs[g].right << ", " << first[g] << ", " << glyphs[g].points.size() / 2
        << "},  // " << (g + 32) << "\n";
  }
  out << "}}, kPoints};\n\n}  // namespace gfx::fontdata\n";
  return out.str();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: jhf_to_cpp <font.jhf> <symbol> <out.cpp>\n";
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::cerr << "jhf_to_cpp: cannot read " << argv[1] << "\n";
    return 1;
  }
  std::vector<Glyph> glyphs;
  std::string error;
  if (!ParseGlyphs(in, glyphs, error)) {
    std::cerr << "jhf_to_cpp: " << argv[1] << ": " << error << "\n";
    return 1;
  }
  if (glyphs.size() < size_t(kGlyphCount)) {
    std::cerr << "jhf_to_cpp: " << argv[1] << " has " << glyphs.size() << " glyphs, " << kGlyphCount << " expected\n";
    return 1;
  }
  glyphs.resize(kGlyphCount);
  size_t pairs = 0;
  for (const Glyph& glyph : glyphs) pairs += glyph.points.size() / 2;
  if (pairs > 65535) {
    std::cerr << "jhf_to_cpp: " << argv[1] << " has too many points for 16-bit indices\n";
    return 1;
  }
  std::ofstream out(argv[3]);
  out << EmitSource(glyphs, argv[2], argv[1]);
  if (!out) {
    std::cerr << "jhf_to_cpp: cannot write " << argv[3] << "\n";
    return 1;
  }
  return 0;
}
