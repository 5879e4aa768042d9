// A one-line progress bar on standard error, drawn only on a terminal.

#include "tools/common/progress_bar.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace tools {
namespace {
constexpr int kWidth = 40;
}

bool ProgressBar::Wanted() { return isatty(STDERR_FILENO) == 1; }

ProgressBar::ProgressBar(double total) : shown_(Wanted()), total_(total) {}

ProgressBar::~ProgressBar() {
  if (shown_ && last_percent_ >= 0) std::fputs("\r\033[K", stderr);
}

void ProgressBar::Show(double done) {
  if (!shown_ || total_ <= 0) return;
  const int percent = std::clamp(int(done * 100 / total_), 0, 100);
  if (percent == last_percent_) return;
  last_percent_ = percent;
  char bar[kWidth + 1];
  const int filled = percent * kWidth / 100;
  for (int i = 0; i < kWidth; ++i) bar[i] = i < filled ? '#' : '.';
  bar[kWidth] = '\0';
  std::fprintf(stderr, "\r[%s] %3d%% %.1f s", bar, percent, done);
  std::fflush(stderr);
}

}  // namespace tools
