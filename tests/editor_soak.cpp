// A long run of random presses over every screen of the editor on one song.

#include "tests/editor_soak.h"

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <gtest/gtest.h>

#include "driver/fm_driver_access.h"
#include "editor/editor_loop.h"
#include "editor/editor_state.h"
#include "editor/file_dialog.h"
#include "editor/mouse_services.h"
#include "editor/parameter_display.h"
#include "platform/fmdrv/residency.h"
#include "platform/fmdrv/resident_driver.h"
#include "platform/graphics/graphics.h"
#include "platform/machine/dos.h"
#include "platform/machine/layout.h"
#include "platform/mouse/mouse_driver.h"
#include "song/audition_stream.h"
#include "song/instrument_record.h"
#include "song/song_buffer.h"
#include "tests/machine_fixture.h"

#if defined(__SANITIZE_ADDRESS__)
#define KLANGFORMER_SOAK_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KLANGFORMER_SOAK_ASAN 1
#endif
#endif
#ifdef KLANGFORMER_SOAK_ASAN
// The sanitizer runtime's count of the bytes its allocator hands out (its
// header does not come with every compiler).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

constexpr int kRate = 48000;
constexpr int kFramesPerRead = kRate / 1000;  // a read is one millisecond
// The real mouse driver moves to a free user interrupt; the hook answers
// at 33h and passes every other function on to it.
constexpr uint8_t kChainedMouseInterrupt = 0x60;
constexpr machine::FarPointer kHookAddress{machine::kMouseDriverSegment, 0x0040};
// Every so many presses the screen is compared with the song.
constexpr int kCheckEvery = 5;
// Reads of the ending (cancel, then Exit, over and over) before the run
// counts as hung.
constexpr uint64_t kEndingReadLimit = 20000;

EditorSoak* running = nullptr;

void HookedMouseService(machine::Registers& r) {
  if (r.ax == 3 && running) {
    running->NextReading(r);
    return;
  }
  machine::CallInterrupt(kChainedMouseInterrupt, r);
}

struct ProgramEnded : std::runtime_error {
  ProgramEnded() : std::runtime_error("the program ended") {}
};
void ThrowProgramEnded() { throw ProgramEnded(); }

struct Hang : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Rect {
  int x1, x2, y1, y2;
  double weight;
};

// Where a person presses in the editor, by control; the first row is
// anywhere at all. Exit is left out: the run ends with it.
const Rect kEditorTargets[] = {
    {0, 639, 0, 479, 25},     // anywhere
    {32, 415, 17, 143, 8},    // carrier sliders
    {32, 415, 197, 323, 8},   // modulator sliders
    {589, 608, 197, 323, 3},  // Feedback
    {19, 428, 150, 163, 5},   // carrier step buttons
    {19, 428, 330, 343, 5},   // modulator step buttons
    {576, 621, 330, 343, 2},  // Feedback step buttons
    {488, 499, 11, 280, 6},   // switches and FM
    {488, 499, 370, 381, 6},  // Test
    {488, 499, 414, 450, 3},  // MIDI increase
    {517, 529, 414, 450, 3},  // MIDI decrease
    {560, 638, 400, 424, 2},  // Load
    {560, 638, 364, 388, 3},  // Save
    {575, 586, 88, 99, 4},    // next instrument
    {609, 620, 88, 99, 3},    // previous instrument
    {14, 474, 413, 465, 10},  // piano
};
const Rect kDialogTargets[] = {
    {11, 499, 11, 339, 35},    // the list
    {0, 639, 0, 479, 10},      // anywhere
    {560, 628, 279, 303, 7},   // " Abbruch "
    {560, 628, 315, 339, 12},  // " load " / " save "
};

bool UnderAuditionStream(const HugePointer& record) {
  auto linear = [](const HugePointer& p) { return machine::LinearAddress(p.segment, p.offset); };
  const uint32_t stream = linear(audition_stream_ptr), start = linear(record);
  return start < stream + kAuditionStreamSize && stream < start + kTravellingInstrumentBytes;
}

}  // namespace

void StartSoakMachine() {
  machine::Settings settings = test::BareMachine();
  settings.mouse_driver = true;
  test::ResetTestMachine({}, settings);
  song_buffer_allocated = false;
  song_buffer_start = kNilPointer;
  work_record = {};
  fmdrv::InstallDriver(fmdrv::kDefaultInterrupt, kRate);
  InitFmDriver();
}

bool SongLoads(const std::string& name) {
  StartSoakMachine();
  dos::AddExitHook(ThrowProgramEnded);
  try {
    audition_stream_ptr = LoadSong(name);
  } catch (const ProgramEnded&) {
    return false;
  }
  dos::ClearExitHooks();
  return true;
}

uint64_t HeapBytesInUse() {
#ifdef KLANGFORMER_SOAK_ASAN
  return __sanitizer_get_current_allocated_bytes();
#else
  struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
#endif
}

uint64_t PeakResidentKilobytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stoull(line.substr(6));
  return 0;
}

EditorSoak::EditorSoak(uint64_t seed, int presses) : random_(seed), target_presses_(presses) {
  snapshot_.resize(gfx::kScreenWidth * gfx::kScreenHeight);
}

bool EditorSoak::Run() {
  machine::SetVector(kChainedMouseInterrupt, machine::GetVector(kMouseInterrupt));
  machine::InstallService(kMouseInterrupt, kHookAddress, HookedMouseService);
  dos::AddExitHook(ThrowProgramEnded);
  running = this;
  // As start-up does: the driver reset in text mode, the pointer shown
  // once the song is loaded.
  MouseReset();
  MouseShow();
  const auto start = std::chrono::steady_clock::now();
  bool finished = true;
  try {
    EditorLoop(instrument_block_ptr, 0);
  } catch (const std::runtime_error& e) {
    ADD_FAILURE() << e.what() << " after " << figures_.presses << " presses, " << figures_.reads << " reads";
    finished = false;
  }
  running = nullptr;
  figures_.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  TakeMemoryFigures(figures_.heap_at_end, figures_.peak_rss_at_end);
  if (!finished) return false;

  // Exit leaves the editor screen with the pointer shown.
  EXPECT_EQ(ShownScreen(), Screen::kEditor);
  EXPECT_EQ(mouse::VisibilityLevel(), 0);
  CheckScreenShowsStoredInstrument();
  // Nothing may sound on: the driver stopped and no voice keyed on.
  fmdrv::ResidentDriver* driver = fmdrv::InstalledDriver();
  EXPECT_FALSE(driver->playing()) << "the driver still plays";
  for (uint8_t channel = 0; channel < 9; ++channel)
    EXPECT_EQ(driver->chip().Shadow(uint8_t(0xB0 + channel)) & 0x20, 0) << "channel " << int(channel) << " keyed on";
  const uint8_t rhythm = driver->chip().Shadow(0xBD);
  EXPECT_TRUE((rhythm & 0x20) == 0 || (rhythm & 0x1F) == 0) << "a rhythm instrument keyed on";
  return true;
}

void EditorSoak::NextReading(machine::Registers& r) {
  ++figures_.reads;
  int16_t frames[kFramesPerRead];
  fmdrv::InstalledDriver()->Render(frames, kFramesPerRead);
  if (plan_.empty()) {
    if (figures_.presses < target_presses_)
      PlanNextPress();
    else
      PlanEnding();
  }
  Reading reading = std::move(plan_.front());
  plan_.pop_front();
  if (!reading.keys.empty()) dos::PushKeyCodes(reading.keys);
  r.bx = reading.buttons;
  r.cx = uint16_t(reading.x);
  r.dx = uint16_t(reading.y);
}

EditorSoak::Screen EditorSoak::ShownScreen() {
  // The dialog clears everything below its panel; the Exit button's face
  // is light grey only in the editor.
  if (gfx::PixelAt(563, 470) == gfx::kLightGrey) return Screen::kEditor;
  // The question's box stands over the list well.
  if (gfx::PixelAt(405, 300) == gfx::kLightGrey) return Screen::kQuestion;
  // Save mode has the typing help in a black well where load mode shows
  // the panel's face.
  return gfx::PixelAt(520, 104) == gfx::kBlack ? Screen::kSaveDialog : Screen::kLoadDialog;
}

void EditorSoak::PlanNextPress() {
  ++figures_.presses;
  const int mark = std::min(1000, std::max(1, target_presses_ / 4));
  if (figures_.presses == mark) TakeMemoryFigures(figures_.heap_at_1k, figures_.peak_rss_at_1k);
  switch (ShownScreen()) {
    case Screen::kEditor:
      if (mouse::VisibilityLevel() == 0 && figures_.presses % kCheckEvery == 0) CheckScreenShowsStoredInstrument();
      PlanEditorPress();
      break;
    case Screen::kLoadDialog:
      ++figures_.loads_seen;
      PlanDialogPress(false);
      break;
    case Screen::kSaveDialog:
      ++figures_.saves_seen;
      PlanDialogPress(true);
      break;
    case Screen::kQuestion:
      ++figures_.questions_seen;
      PlanQuestionPress();
      break;
  }
}

// The ending: " Abbruch " of a dialog (an empty spot of the editor), then
// Exit, each press and release held for two reads.
void EditorSoak::PlanEnding() {
  if (ending_reads_ > kEndingReadLimit) throw Hang("the editor did not end after Exit");
  ending_reads_ += 8;
  for (int i = 0; i < 2; ++i) plan_.push_back({1, int16_t(kCancelButton.x1 + 10), int16_t(kCancelButton.y1 + 11)});
  for (int i = 0; i < 2; ++i) plan_.push_back({0, int16_t(kCancelButton.x1 + 10), int16_t(kCancelButton.y1 + 11)});
  for (int i = 0; i < 2; ++i) plan_.push_back({1, 600, 466});
  for (int i = 0; i < 2; ++i) plan_.push_back({0, 600, 466});
}

void EditorSoak::PlanPress(int x, int y, int held_reads, int release_x, int release_y) {
  const uint16_t buttons = RandomButtons();
  for (int i = 0; i < held_reads; ++i) plan_.push_back({buttons, int16_t(x), int16_t(y)});
  // The release is seen by the read that ends the press's handling and
  // by the one that waits for the next press, as with a person's hand.
  const int release_reads = Between(2, 4);
  for (int i = 0; i < release_reads; ++i) plan_.push_back({0, int16_t(release_x), int16_t(release_y)});
}

template <size_t N>
static const Rect& PickTarget(std::mt19937_64& random, const Rect (&targets)[N]) {
  std::vector<double> weights;
  for (const Rect& r : targets) weights.push_back(r.weight);
  return targets[std::discrete_distribution<size_t>(weights.begin(), weights.end())(random)];
}

void EditorSoak::PlanEditorPress() {
  const Rect& target = PickTarget(random_, kEditorTargets);
  int x = Between(target.x1, target.x2);
  int y = Between(target.y1, target.y2);
  if (kExitButton.Holds(int16_t(x), int16_t(y))) y = 440;  // beside Exit, on no control
  PlanPress(x, y, HeldReads(false), x, y);
  // Keys typed in the editor wait in the buffer for the next save dialog.
  if (Chance(0.05)) plan_.front().keys = RandomKeys();
}

void EditorSoak::PlanDialogPress(bool save_mode) {
  if (save_mode && Chance(0.3)) {
    // Typing: the dialog reads keys while no button is down.
    const int16_t x = int16_t(Between(0, 639)), y = int16_t(Between(0, 479));
    plan_.push_back({0, x, y, RandomKeys()});
    for (int i = 0; i < 3; ++i) plan_.push_back({0, x, y});
    return;
  }
  const Rect& target = PickTarget(random_, kDialogTargets);
  const int x = Between(target.x1, target.x2);
  const int y = Between(target.y1, target.y2);
  PlanPress(x, y, HeldReads(true), x, y);
}

void EditorSoak::PlanQuestionPress() {
  // The question is decided where the button is let go: mostly on
  // " Abbruch ", sometimes anywhere (which accepts, unless on " Abbruch ").
  const int x = Between(0, 639), y = Between(0, 479);
  int release_x = Between(kCancelButton.x1, kCancelButton.x2), release_y = Between(kCancelButton.y1, kCancelButton.y2);
  if (Chance(0.4)) release_x = Between(0, 639), release_y = Between(0, 479);
  PlanPress(x, y, Between(1, 4), release_x, release_y);
}

std::vector<uint8_t> EditorSoak::RandomKeys() {
  // Mostly a few letters of a small alphabet, so that typed names meet
  // files saved before; now and then Del, capital S, Enter's blanking
  // code, Backspace, or any code at all.
  static const uint8_t kLetters[] = {'a', 'b', 'c', '1', 'z', '9'};
  std::vector<uint8_t> keys;
  const int count = Between(1, 4);
  for (int i = 0; i < count; ++i) {
    switch (Between(0, 9)) {
      case 0: keys.insert(keys.end(), {0, 83}); break;  // Del
      case 1: keys.push_back('S'); break;
      case 2: keys.push_back(28); break;
      case 3: keys.push_back(8); break;
      case 4: keys.push_back(uint8_t(Between(0, 255))); break;
      default: keys.push_back(kLetters[Between(0, int(std::size(kLetters)) - 1)]); break;
    }
  }
  return keys;
}

int EditorSoak::HeldReads(bool in_dialog) {
  // A held button in the dialog is handled again at every read, each a
  // directory search: kept short there.
  const int kind = Between(0, 99);
  if (kind < 70) return Between(2, 3);
  if (kind < 90 || in_dialog) return Between(4, in_dialog ? 20 : 60);
  if (kind < 98) return Between(61, 400);
  return Between(1300, 1500);  // longer than the test note's 127 ticks at 96 per second
}

uint16_t EditorSoak::RandomButtons() {
  static const uint16_t kOthers[] = {2, 3, 4, 5, 6, 7};
  return Chance(0.85) ? 1 : kOthers[Between(0, int(std::size(kOthers)) - 1)];
}

void EditorSoak::CheckScreenShowsStoredInstrument() {
  ++figures_.screen_checks;
  const SbiRecord edited = work_record;
  // A damaged song may have its records where the audition stream goes:
  // every note overwrites such a record, as the song's layout asks, and
  // the next press's write-back puts it back. Its screen is compared with
  // work_record, which that write-back will store.
  if (!UnderAuditionStream(current_instrument_ptr)) FetchInstrument(current_instrument_ptr);
  EXPECT_TRUE(std::equal(work_record.begin() + kSbiInstrumentStart,
                         work_record.begin() + kSbiInstrumentStart + kTravellingInstrumentBytes,
                         edited.begin() + kSbiInstrumentStart))
      << "the song and work_record differ at press " << figures_.presses;
  EXPECT_EQ(instrument_number, current_instrument + 1) << "at press " << figures_.presses;
  EXPECT_LT(current_instrument, std::max<int>(instrument_count, 1)) << "at press " << figures_.presses;

  const gfx::Screen& pixels = gfx::Pixels();
  std::copy(pixels.begin(), pixels.end(), snapshot_.begin());
  const gfx::State state = gfx::CurrentState();
  ShowInstrument(true);
  int differing = 0, first = -1;
  for (size_t i = 0; i < snapshot_.size(); ++i) {
    if (pixels[i] == snapshot_[i]) continue;
    if (first < 0) first = int(i);
    ++differing;
  }
  EXPECT_EQ(differing, 0) << "the screen does not show the stored instrument at press " << figures_.presses
                          << ": first at (" << first % gfx::kScreenWidth << ", " << first / gfx::kScreenWidth << ")";
  // What the program drew stays on the screen, whatever the check found.
  for (size_t i = 0; differing > 0 && i < snapshot_.size(); ++i)
    if (pixels[i] != snapshot_[i])
      gfx::PutPixel(int(i % gfx::kScreenWidth), int(i / gfx::kScreenWidth), gfx::Colour(snapshot_[i]));
  gfx::SetColour(state.colour);
  gfx::MoveTo(state.x, state.y);
  if (state.fill_is_pattern)
    gfx::SetFillPattern(state.fill_pattern, state.fill_colour);
  else
    gfx::SetFillSolid(state.fill_colour);
  gfx::SetTextStyle(state.font, state.font_size);
  gfx::SetTextJustify(state.horizontal, state.vertical);
  work_record = edited;
}

void EditorSoak::TakeMemoryFigures(uint64_t& heap, uint64_t& peak_rss) {
  heap = HeapBytesInUse();
  peak_rss = PeakResidentKilobytes();
}
