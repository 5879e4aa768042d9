// A long run of the whole editor on one song: thousands of presses at
// random places over every screen (the editor, the dialog in both modes,
// the overwrite question), random held buttons, Test and keys, through
// the real editor loop with Load and Save, the real mouse driver and the
// real resident driver. The mouse reads come from a seeded generator that
// hooks interrupt 33h as a resident program would, so a failing run
// replays from its seed.
#pragma once

#include <cstdint>
#include <deque>
#include <random>
#include <string>
#include <vector>

#include "platform/machine/interrupts.h"

struct SoakFigures {
  int presses = 0;
  uint64_t reads = 0;
  double seconds = 0;
  int screen_checks = 0;                             // presses at which the screen was compared with the song
  int saves_seen = 0;                                // presses planned in the save dialog
  int loads_seen = 0;                                // presses planned in the load dialog
  int questions_seen = 0;                            // presses planned in the overwrite question
  uint64_t heap_at_1k = 0, heap_at_end = 0;          // bytes the allocator hands out
  uint64_t peak_rss_at_1k = 0, peak_rss_at_end = 0;  // kB, the process's high-water mark
};

class EditorSoak {
 public:
  // A soak of presses presses on the song loaded now; the random
  // generator starts from seed.
  EditorSoak(uint64_t seed, int presses);

  // Runs the editor until the presses are used up and Exit has ended it.
  // Failures are reported to the running test; false when the run could
  // not finish (a hang, or the program ended).
  bool Run();

  const SoakFigures& figures() const { return figures_; }

  // The mouse driver's function 3, taken over from the real driver.
  void NextReading(machine::Registers& r);

 private:
  enum class Screen { kEditor, kLoadDialog, kSaveDialog, kQuestion };
  struct Reading {
    uint16_t buttons;
    int16_t x, y;
    std::vector<uint8_t> keys = {};  // pushed as the reading is taken
  };

  static Screen ShownScreen();
  void PlanNextPress();
  void PlanEnding();
  void PlanPress(int x, int y, int held_reads, int release_x, int release_y);
  void PlanEditorPress();
  void PlanDialogPress(bool save_mode);
  void PlanQuestionPress();
  std::vector<uint8_t> RandomKeys();
  int HeldReads(bool in_dialog);
  uint16_t RandomButtons();
  int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  bool Chance(double p) { return std::bernoulli_distribution(p)(random_); }

  // The sampled check: the instrument the song holds at the current
  // position, drawn afresh, gives exactly the screen shown.
  void CheckScreenShowsStoredInstrument();
  void TakeMemoryFigures(uint64_t& heap, uint64_t& peak_rss);

  std::mt19937_64 random_;
  int target_presses_;
  std::deque<Reading> plan_;
  uint64_t ending_reads_ = 0;
  std::vector<uint8_t> snapshot_;  // the screen as the program left it
  SoakFigures figures_;
};

// A fresh machine for a soak: headless, the real mouse driver, the
// resident driver at its usual interrupt (its sound pulled by the soak's
// mouse reads) and no song buffer yet.
void StartSoakMachine();
// True when the named song loads on a fresh soak machine (a damaged song
// may end the program instead).
bool SongLoads(const std::string& name);

// Bytes in use by the allocator now (the sanitizer's count under ASan).
uint64_t HeapBytesInUse();
// The process's peak resident set, in kB.
uint64_t PeakResidentKilobytes();
