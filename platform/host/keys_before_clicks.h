// Keys and clicks kept in the order they came. The window's and the
// page's hosts take every event waiting at a read at once: keys typed
// quickly go into the BIOS buffer, and a click right behind them would
// reach the program at that same read, while a program that reads one key
// between two readings of the mouse (the file dialog) has most of them
// still to read. The click
// ended the dialog and the last keys were lost. So a button change that
// comes while keys wait is held back until the program has read them,
// and no longer than it goes on reading them: a program that reads no
// keys (the editor screen) is not kept from its clicks.
//
// For the same reason the host does not sleep while the program is taking
// keys: the keys of one burst would otherwise wait for the next event.
#pragma once

#include <cstddef>

namespace host {

class KeysBeforeClicks {
 public:
  // At the start of each read of the mouse.
  void ReadStarts();
  // A button event has come: true when it must wait behind keys.
  bool MustWait() const;
  // While a button event waits, after ReadStarts: true when it may go.
  bool MayGo() const;
  // After the read's events: true while the program has keys to take
  // (new ones came, or it took some since the read before).
  bool ProgramTakesKeys() const;
  // At the end of each read, its events taken.
  void ReadEnds();

 private:
  size_t left_at_last_read_ = 0;  // the key codes waiting when the last read ended
  size_t waiting_at_start_ = 0;   // and when this one started
  bool program_took_keys_ = false;
};

}  // namespace host
