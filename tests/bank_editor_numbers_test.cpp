// klangformer-bank list shows each instrument with the numbers the
// editor's screen shows for it: every slider's value as the parameter
// display draws it, every switch, FM, Feedback and the MIDI numbers, for
// the instruments of real songs and of a song whose every field differs.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>

#include "editor/parameter_display.h"
#include "song/instrument_record.h"
#include "tests/cmf_fixture.h"
#include "tests/machine_fixture.h"
#include "tests/run_binary.h"

namespace {

namespace fs = std::filesystem;

// "  Carrier:   Frequenz 1 Volumen 63 ... Keytime off" as name -> value
// (on 1, off 0); a name that comes twice (Sustain) gets " switch" the
// second time.
std::map<std::string, int> RowValues(const std::string& row) {
  std::map<std::string, int> values;
  std::istringstream words(row.substr(row.find(':') + 1));
  std::string name, value;
  while (words >> name >> value) {
    if (values.count(name)) name += " switch";
    values[name] = value == "on" ? 1 : value == "off" ? 0 : std::stoi(value);
  }
  return values;
}

// What the editor shows for one instrument, in the listing's names.
struct EditorShows {
  std::map<std::string, int> carrier, modulator, voice;
};

EditorShows ShownByTheEditor(const std::vector<uint8_t>& record) {
  test::ResetTestMachine();
  std::copy(record.begin(), record.end(), work_record.begin() + kSbiInstrumentStart);
  const char* const sliders[] = {"Frequenz", "Volumen", "Attack", "Decay", "Sustain", "Release", "Scale", "Wave-Dist"};
  EditorShows shows;
  // Sliders 1-8 are the carrier's, 9-16 the modulator's, 17 Feedback.
  for (int s = 0; s < 8; ++s) {
    shows.carrier[sliders[s]] = ShownSliderValue(1 + s);
    shows.modulator[sliders[s]] = ShownSliderValue(9 + s);
  }
  const char* const switches[] = {"Tremolo", "Vibrato", "Sustain switch", "Keytime"};
  for (int s = 0; s < 4; ++s) {
    shows.carrier[switches[s]] = BitField(InstrumentByte(kCarrierCharacter), 7 - s, 1);
    shows.modulator[switches[s]] = BitField(InstrumentByte(kModulatorCharacter), 7 - s, 1);
  }
  shows.voice["FM"] = !BitField(InstrumentByte(kFeedbackConnection), 0, 1);
  shows.voice["Feedback"] = ShownSliderValue(17);
  shows.voice["midi-instr"] = InstrumentByte(kMidiInstrumentNumber);
  shows.voice["midi-note"] = InstrumentByte(kMidiNoteNumber);
  return shows;
}

TEST(ToolBankEditorNumbers, ListShowsEachInstrumentAsTheEditorShowsIt) {
  const std::string directory = MakeTemporaryDirectory();
  CmfFixture varied;
  for (int k = 0; k < 8; ++k) {
    std::vector<uint8_t> r(16);
    for (int i = 0; i < 14; ++i) r[size_t(i)] = uint8_t(0x11 * k + 0x37 * i + 0x0F * (k * i % 5));
    varied.instruments.push_back(r);
  }
  const auto bytes = BuildCmf(varied);
  WriteFileBytes(directory + "/VARIED.CMF", std::vector<unsigned char>(bytes.begin(), bytes.end()));
  std::vector<std::string> songs{directory + "/VARIED.CMF"};
  for (const char* name : {"2.CMF", "SNDTRACK.CMF", "michaeld.cmf"})
    if (fs::exists(fs::path(KLANGFORMER_CORPUS_DIR) / name))
      songs.push_back(KLANGFORMER_CORPUS_DIR "/" + std::string(name));
  for (const std::string& song : songs) {
    const ProgramRun run = RunBinary(KLANGFORMER_BANK, {"list", song}, directory, {});
    ASSERT_EQ(run.exit_code, 0) << song << ": " << run.errors;
    std::istringstream lines(run.output);
    std::string line;
    std::getline(lines, line);  // the song's header
    int instruments = 0;
    while (std::getline(lines, line)) {
      ASSERT_EQ(line.rfind("instrument ", 0), 0u) << line;
      SCOPED_TRACE(song + " " + line);
      std::vector<uint8_t> record;
      std::istringstream hex(line.substr(line.find(':') + 1));
      for (unsigned byte = 0; hex >> std::hex >> byte;) record.push_back(uint8_t(byte));
      ASSERT_EQ(record.size(), 16u);
      std::string carrier, modulator, voice;
      std::getline(lines, carrier);
      std::getline(lines, modulator);
      std::getline(lines, voice);
      const EditorShows shows = ShownByTheEditor(record);
      EXPECT_EQ(RowValues(carrier), shows.carrier) << carrier;
      EXPECT_EQ(RowValues(modulator), shows.modulator) << modulator;
      EXPECT_EQ(RowValues("voice:" + voice), shows.voice) << voice;
      ++instruments;
    }
    EXPECT_GT(instruments, 0) << song;
  }
  fs::remove_all(directory);
}

}  // namespace
