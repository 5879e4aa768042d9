// The cost of long names: a folder of N names DOS cannot hold, all of one
// stem (a sampler's takes), each seen through an alias. Prints the time
// to make DOS's view of such a folder, and the whole program's start and
// exit there on the headless host, with and without one Save (which
// changes the folder, so that the view is made again). 12,000 short names
// stand beside them for comparison. A bench program, not a test: it
// prints what it measures.
//
//   long_names_bench KLANGFORMER_BINARY SONG.CMF
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/machine/dos_view.h"
#include "tests/dialog_script.h"

namespace {

using Clock = std::chrono::steady_clock;

std::vector<std::string> Names(int count, bool long_names) {
  std::vector<std::string> names;
  for (int j = 0; j < count; ++j) {
    char name[40];
    if (long_names)
      std::snprintf(name, sizeof name, "soundtrack_take%05d.cmf", j);
    else
      std::snprintf(name, sizeof name, "S%07d.CMF", j);
    names.push_back(name);
  }
  return names;
}

double MillisecondsToMakeTheView(const std::vector<std::string>& names) {
  constexpr int kRounds = 5;
  auto start = Clock::now();
  for (int round = 0; round < kRounds; ++round) dos::MakeDirectoryView(names);
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count() / kRounds;
}

// Seconds of one headless run of the program in folder, on its script.
double SecondsOfARun(const std::string& binary, const std::string& folder, const std::string& script) {
  std::ofstream(folder + "/script.txt") << script;
  std::fflush(stdout);  // nothing printed twice by the child
  auto start = Clock::now();
  pid_t child = fork();
  if (child == 0) {
    if (chdir(folder.c_str()) != 0 || !freopen("/dev/null", "w", stdout)) _exit(120);
    setenv("KLANGFORMER_HOST", "headless", 1);
    setenv("KLANGFORMER_SCRIPT", "script.txt", 1);
    execl(binary.c_str(), binary.c_str(), "SONG.CMF", static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::fprintf(stderr, "the run ended with status %d\n", status);
  return seconds;
}

void Measure(const std::string& binary, const std::string& song, int count, bool long_names) {
  const std::vector<std::string> names = Names(count, long_names);
  const double view_ms = MillisecondsToMakeTheView(names);
  char pattern[] = "/tmp/klangformer-bench-XXXXXX";
  const std::string folder = mkdtemp(pattern);
  for (const std::string& name : names) std::ofstream{folder + "/" + name};
  std::filesystem::copy_file(song, folder + "/SONG.CMF");
  const double start_and_exit = SecondsOfARun(binary, folder, "");
  // The editor's Save, a typed name, the dialog's " save ".
  const double with_a_save = SecondsOfARun(binary, folder, kClickSave + "type abc\nwait 20\n" + kClickLower);
  std::filesystem::remove_all(folder);
  std::printf("%6d %-5s names: view %8.2f ms, start and exit %6.3f s, with one Save %6.3f s (the Save %+.3f s)\n",
              count, long_names ? "long" : "short", view_ms, start_and_exit, with_a_save, with_a_save - start_and_exit);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: long_names_bench KLANGFORMER_BINARY SONG.CMF\n");
    return 2;
  }
  const std::string binary = std::filesystem::absolute(argv[1]);
  for (int count : {1000, 6000, 12000}) Measure(binary, argv[2], count, true);
  Measure(binary, argv[2], 12000, false);
}
