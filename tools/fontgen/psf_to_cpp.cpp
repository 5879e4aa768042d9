// Turns an 8 x 8 console font in the PSF1 format (uncompressed) into a C++
// source that defines one gfx::fontdata::BitmapFontData.
//
//   psf_to_cpp <font.psf> <symbol> <out.cpp>
//
// PSF1 layout, byte by byte:
//   0-1  magic 36h 04h
//   2    mode: bit 0 = 512 glyphs (else 256), bit 1 or bit 2 = Unicode table follows
//   3    bytes per glyph (= rows, one byte per row of 8 pixels)
//   4... the glyphs, then the Unicode table: for each glyph, 16-bit
//        little-endian code points up to FFFFh; FFFEh starts sequences of
//        combined characters, which are skipped up to the FFFFh.
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Font {
  std::vector<std::vector<uint8_t>> glyphs;
  std::vector<std::pair<uint32_t, int>> map;  // unicode, glyph
};

bool ParsePsf1(const std::vector<uint8_t>& bytes, Font& font, std::string& error) {
  if (bytes.size() < 4 || bytes[0] != 0x36 || bytes[1] != 0x04) {
    error = "not a PSF1 font";
    return false;
  }
  int mode = bytes[2];
  int height = bytes[3];
  if (height != 8) {
    error = "glyphs are " + std::to_string(height) + " rows, 8 expected";
    return false;
  }
  size_t count = (mode & 0x01) ? 512 : 256;
  size_t position = 4;
  if (bytes.size() < position + count * size_t(height)) {
    error = "file ends inside the glyphs";
    return false;
  }
  for (size_t g = 0; g < count; ++g) {
    font.glyphs.emplace_back(bytes.begin() + long(position), bytes.begin() + long(position + size_t(height)));
    position += size_t(height);
  }
  if ((mode & 0x06) == 0) {
    error = "font has no Unicode table";
    return false;
  }
  for (size_t g = 0; g < count; ++g) {
    bool in_sequence = false;
    for (;;) {
      if (position + 2 > bytes.size()) {
        error = "file ends inside the Unicode table";
        return false;
      }
      uint32_t value = uint32_t(bytes[position]) | uint32_t(bytes[position + 1]) << 8;
      position += 2;
      if (value == 0xFFFF) break;
      if (value == 0xFFFE) in_sequence = true;
      if (!in_sequence) font.map.emplace_back(value, int(g));
    }
  }
  // The first glyph listed for a code point wins.
  std::stable_sort(font.map.begin(), font.map.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  font.map.erase(
      std::unique(font.map.begin(), font.map.end(), [](const auto& a, const auto& b) { return a.first == b.first; }),
      font.map.end());
  return true;
}

std::string EmitSource(const Font& font, const std::string& symbol, const std::string& source_name) {
  std::ostringstream out;
  out << "// Generated from " << source_name << " by psf_to_cpp; do not edit.\n"
      << "#include \"platform/graphics/fonts.h\"\n\n"
      << "namespace gfx::fontdata {\nnamespace {\n\n"
      << "constexpr uint8_t kGlyphs[][8] = {\n";
  for (const auto& glyph : font.glyphs) {
    out << "  {";
    for (uint8_t row : glyph) out << int(row) << ',';
    out << "},\n";
  }
  out << "};\n\nconstexpr UnicodeGlyph kMap[] = {\n";
  for (const auto& [unicode, glyph] : font.map) out << "  {" << unicode << ", " << glyph << "},\n";
  out << "};\n\n}  // namespace\n\n"
      << "const BitmapFontData " << symbol << " = {kGlyphs, " << font.glyphs.size() << ", kMap, " << font.map.size()
      << "};\n\n}  // namespace gfx::fontdata\n";
  return out.str();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: psf_to_cpp <font.psf> <symbol> <out.cpp>\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << "psf_to_cpp: cannot read " << argv[1] << "\n";
    return 1;
  }
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Font font;
  std::string error;
  if (!ParsePsf1(bytes, font, error)) {
    std::cerr << "psf_to_cpp: " << argv[1] << ": " << error << "\n";
    return 1;
  }
  std::ofstream out(argv[3]);
  out << EmitSource(font, argv[2], argv[1]);
  if (!out) {
    std::cerr << "psf_to_cpp: cannot write " << argv[3] << "\n";
    return 1;
  }
  return 0;
}
