// The editor run in the test's own process on a song of the test's own:
// a scripted mouse whose every read lets one millisecond of sound pass
// through the real resident driver, which writes fmdrv.log and opl.log.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/machine/interrupts.h"
#include "tests/dos_scratch_directory.h"

struct MouseReading {
  uint16_t buttons;
  int16_t x, y;
  std::function<void()> before = {};  // run as the reading is taken
};

class EditorSession : public DosScratchDirectory {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes the song as SONG.CMF and loads it as start-up does.
  void LoadSongBytes(const std::vector<uint8_t>& bytes);
  // Loads a song of count numbered instruments (header word 24h as given).
  void LoadNumberedSong(int count, uint16_t count_word = 0);

  // A person's click: the press seen by two reads, then the release by two.
  void Click(int x, int y, uint16_t buttons = 1);
  // A press held for reads mouse reads, then let go for two.
  void Hold(int x, int y, int reads, uint16_t buttons = 1);
  // Runs what on the next reading still to come (the last one queued).
  void AtLastReading(std::function<void()> what) { readings_.back().before = std::move(what); }
  // Runs the editor on the first instrument until the readings are used
  // up and a click on Exit has ended it. Fails the test on a hang.
  void RunEditor();

  // The driver calls of fmdrv.log, by function name ("play", "stop", ...).
  std::vector<std::string> DriverCalls() const;
  // The fmdrv.log lines of one function.
  std::vector<std::string> DriverLines(const std::string& function) const;

  std::deque<MouseReading> readings_;
  uint64_t reads_ = 0;

 public:
  // The mouse driver's function 3.
  void NextReading(machine::Registers& r);

 private:
  size_t ending_reads_ = 0;
};
