// The peak memory of klangformer-bank list on a bank of many instruments:
// a WOPL of 250,000 (1954 banks of 128) listed as text and as JSON, each
// run as its own process, its output to a file. Prints the output's size
// and the process's peak resident memory beside it. A bench program, not a
// test: it prints what it measures.
//
//   bank_listing_bench KLANGFORMER_BANK [INSTRUMENTS]
#include <fcntl.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// A WOPL of version 3: count instruments in melodic banks of 128, every
// one named and with every register set, one empty percussion bank.
std::vector<uint8_t> ManyInstrumentWopl(size_t count) {
  constexpr size_t kEntry = 66, kMeta = 34;
  const size_t banks = (count + 127) / 128 + 1;
  std::vector<uint8_t> b(19 + banks * kMeta + banks * 128 * kEntry, 0);
  const char signature[] = "WOPL3-BANK";
  std::copy(signature, signature + 11, b.begin());
  b[11] = 3;
  b[13] = uint8_t((banks - 1) >> 8);
  b[14] = uint8_t(banks - 1);
  b[16] = 1;
  for (size_t i = 0; i < banks * 128; ++i) {
    uint8_t* e = &b[19 + banks * kMeta + i * kEntry];
    if (i >= count) {
      e[39] = 0x04;  // blank
      continue;
    }
    std::snprintf(reinterpret_cast<char*>(e), 32, "Instrument %zu", i + 1);
    e[40] = uint8_t(i % 16);
    for (size_t o = 0; o < 10; ++o) e[42 + o] = uint8_t(i * 7 + o * 13);
  }
  return b;
}

struct Run {
  long peak_kb = 0;
  long long output_bytes = 0;
};

Run ListInProcess(const std::string& tool, const std::string& bank, const std::vector<std::string>& options,
                  const std::string& output) {
  const pid_t child = fork();
  if (child == 0) {
    const int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(fd, 1);
    std::vector<const char*> argv{tool.c_str(), "list", bank.c_str()};
    for (const std::string& o : options) argv.push_back(o.c_str());
    argv.push_back(nullptr);
    execv(tool.c_str(), const_cast<char* const*>(argv.data()));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  Run run;
  run.peak_kb = usage.ru_maxrss;
  struct stat info {};
  if (stat(output.c_str(), &info) == 0) run.output_bytes = info.st_size;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::fprintf(stderr, "list %s failed\n", bank.c_str());
  return run;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bank_listing_bench KLANGFORMER_BANK [INSTRUMENTS]\n");
    return 2;
  }
  const std::string tool = argv[1];
  const size_t count = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 250000;
  char pattern[] = "/tmp/klangformer-bank-bench-XXXXXX";
  const std::string directory = mkdtemp(pattern);
  const std::string bank = directory + "/MANY.WOPL";
  const std::vector<uint8_t> bytes = ManyInstrumentWopl(count);
  std::ofstream(bank, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  std::printf("a WOPL of %zu instruments, %.1f MB\n\n", count, double(bytes.size()) / 1e6);
  std::printf("| listing | output | peak memory | peak / output |\n|---|---:|---:|---:|\n");
  const std::vector<std::pair<const char*, std::vector<std::string>>> listings{
      {"text", {}}, {"text, --raw", {"--raw"}}, {"JSON", {"--json"}}};
  for (const auto& [what, options] : listings) {
    const Run run = ListInProcess(tool, bank, options, directory + "/listing");
    std::printf("| %s | %.1f MB | %.1f MB | %.2f |\n", what, double(run.output_bytes) / 1e6, double(run.peak_kb) / 1e3,
                double(run.peak_kb) * 1e3 / double(run.output_bytes));
  }
  std::filesystem::remove_all(directory);
  return 0;
}
