// A one-line progress bar on standard error, drawn only when standard
// error is a terminal (a log file or a pipe gets nothing).
#pragma once

#include <cstdint>

namespace tools {

class ProgressBar {
 public:
  // total: the amount that is 100 %, in the units of Show.
  explicit ProgressBar(double total);
  ~ProgressBar();  // ends the line
  // Whether a bar would be drawn (standard error is a terminal).
  static bool Wanted();
  // Redraws when the shown percentage changes.
  void Show(double done);

 private:
  bool shown_;
  double total_;
  int last_percent_ = -1;
};

}  // namespace tools
