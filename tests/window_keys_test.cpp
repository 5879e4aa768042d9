// The program in a real window played as an instrument: the computer
// keyboard's piano rows sound on the editor's screen and type nothing,
// while a name typed into the Save dialog is the dialog's, exactly; and a
// MIDI keyboard on a JACK server of its own (the dummy backend, started by
// CI and named in KLANGFORMER_TEST_JACK_SERVER) sounds at the driver's
// velocity levels and stops at note off, heard through SDL's disk audio.
#include <RtMidi.h>

#include <cmath>
#include <fstream>

#include "platform/fmdrv/voice_registers.h"
#include "tests/cmf_fixture.h"
#include "tests/window_session.h"

namespace {

using test::CommandOutput;
using window_test::Pause;

// Key-ons of a register log (B0h-B8h written with the key bit).
int KeyOns(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  int count = 0;
  while (std::getline(in, line)) {
    unsigned long sample = 0;
    unsigned reg = 0, value = 0;
    if (line.empty() || line[0] == '#' || std::sscanf(line.c_str(), "%lu %x %x", &sample, &reg, &value) != 3) continue;
    if (reg >= 0xB0 && reg <= 0xB8 && (value & 0x20)) ++count;
  }
  return count;
}

class WindowKeysTest : public window_test::WindowSession {};

// Z and X on the editor's screen are two notes and no text; in the Save
// dialog the same keys are the name, saved as typed, and sound nothing.
TEST_F(WindowKeysTest, PianoKeysSoundOnTheEditorAndTypeInTheSaveDialog) {
  Start();
  CommandOutput("xdotool windowfocus " + window_ + " 2>/dev/null; xdotool key z; xdotool key x");
  Pause(300);
  EXPECT_EQ(KeyOns(directory_ + "/song.opl.log"), 2) << "two notes on the second player";
  ClickAt(600, 376);  // Save
  Pause(300);
  CommandOutput("xdotool windowfocus " + window_ + " 2>/dev/null; xdotool type zx2q");
  Pause(300);
  ClickAt(594, 329);  // ok
  Pause(300);
  ClickAt(600, 466);  // Exit
  ExpectNormalEnd();
  EXPECT_TRUE(std::filesystem::exists(directory_ + "/zx2q.sbi")) << "the name as typed";
  int saved = 0;
  for (const auto& entry : std::filesystem::directory_iterator(directory_)) saved += entry.path().extension() == ".sbi";
  EXPECT_EQ(saved, 1);
  EXPECT_EQ(KeyOns(directory_ + "/song.opl.log"), 2) << "the dialog's keys sounded nothing";
}

// Levels in decibels of the runs of sound in a mono 16-bit recording,
// measured in 10 ms blocks: each run's median block, and its length.
struct SoundRun {
  double level_db = 0;
  int milliseconds = 0;
};
std::vector<SoundRun> RunsOfSound(const std::vector<unsigned char>& bytes) {
  constexpr size_t kBlock = 480;
  std::vector<double> rms;
  for (size_t at = 0; at + 2 * kBlock <= bytes.size(); at += 2 * kBlock) {
    double sum = 0;
    for (size_t i = 0; i < kBlock; ++i) {
      const double sample = int16_t(bytes[at + 2 * i] | bytes[at + 2 * i + 1] << 8);
      sum += sample * sample;
    }
    rms.push_back(std::sqrt(sum / kBlock));
  }
  std::vector<SoundRun> runs;
  for (size_t b = 0; b < rms.size();) {
    if (rms[b] < 20) {
      ++b;
      continue;
    }
    const size_t first = b;
    while (b < rms.size() && rms[b] >= 20) ++b;
    std::vector<double> levels(rms.begin() + long(first), rms.begin() + long(b));
    std::sort(levels.begin(), levels.end());
    runs.push_back(SoundRun{20 * std::log10(levels[levels.size() / 2]), int(10 * (b - first))});
  }
  return runs;
}

// Two notes from a JACK client, at velocity 127 and 40, each 400 ms: two
// runs of sound 15.75 dB apart (the carrier's level by the driver's rule,
// 0.75 dB a step), each ending with its note off.
TEST_F(WindowKeysTest, MidiNotesSoundAtTheDriversLevelsAndStopAtNoteOff) {
  const char* server = std::getenv("KLANGFORMER_TEST_JACK_SERVER");
  if (!server || !*server) GTEST_SKIP() << "no JACK server for tests (KLANGFORMER_TEST_JACK_SERVER)";
  setenv("JACK_DEFAULT_SERVER", server, 1);
  // A plain sine: the modulator silent, the carrier held at full level,
  // let go at once.
  CmfFixture song;
  song.instruments.push_back({0x01, 0x21, 0x3F, 0x00, 0xF0, 0xF0, 0x0F, 0x0F, 0, 0, 0, 0, 0, 0, 0, 0});
  const std::vector<uint8_t> bytes = BuildCmf(song);
  WriteFileBytes(directory_ + "/DEMO.CMF", std::vector<unsigned char>(bytes.begin(), bytes.end()));
  const std::string recording = directory_ + "/heard.raw";
  environment_ = {{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", recording}, {"JACK_DEFAULT_SERVER", server}};
  Start();

  RtMidiOut out(RtMidi::UNIX_JACK, "klangformer-test");
  int port = -1;
  for (int waited = 0; port < 0 && waited < 5000; waited += 100) {
    for (unsigned n = 0; n < out.getPortCount(); ++n)
      if (out.getPortName(n) == "Klangformer:Klangformer") port = int(n);
    if (port < 0) Pause(100);
  }
  ASSERT_GE(port, 0) << "the program's MIDI port";
  out.openPort(unsigned(port), "keys");
  auto send = [&out](unsigned char status, unsigned char key, unsigned char value) {
    std::vector<unsigned char> message{status, key, value};
    out.sendMessage(&message);
  };
  Pause(200);
  send(0x90, 60, 127);
  Pause(400);
  send(0x80, 60, 64);
  Pause(400);
  send(0x95, 60, 40);  // another channel; its note off as a note on of velocity 0
  Pause(400);
  send(0x95, 60, 0);
  Pause(400);
  ClickAt(600, 466);
  ExpectNormalEnd();

  const std::vector<SoundRun> runs = RunsOfSound(ReadFileBytes(recording));
  ASSERT_EQ(runs.size(), 2u) << "two notes, silence between and after";
  const int loud = fmdrv::ScaledLevel(0x00, 127) & 0x3F;
  const int soft = fmdrv::ScaledLevel(0x00, 40) & 0x3F;
  EXPECT_NEAR(runs[0].level_db - runs[1].level_db, 0.75 * (soft - loud), 1.0);
  for (const SoundRun& run : runs) {
    EXPECT_GT(run.milliseconds, 300);
    EXPECT_LT(run.milliseconds, 550) << "the note stops at its note off";
  }
}

}  // namespace
