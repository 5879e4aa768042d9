// klangformer-bank: a song's or an instrument file's instruments listed,
// taken out as SBI files or an IBK bank, converted between the common OPL
// instrument formats, and put back into a song. It shares the editor's
// song and SBI layout and writes only the files it is asked to write.
#include <csignal>
#include <cstdio>
#include <cstring>

#include "klangformer_version.h"
#include "tools/bank/bank_commands.h"
#include "tools/common/standard_output.h"
#include "tools/common/terminal_text.h"

namespace {

constexpr const char* kUsage =
    "usage: klangformer-bank COMMAND ... (COMMAND --help tells more)\n"
    "  list FILE [--json] [--raw] [--drums]          a song's or a bank's instruments\n"
    "  extract SONG.cmf DIR [--force]                every instrument as DIR/instNNN.sbi\n"
    "  export SONG.cmf BANK.ibk [--force]            the instruments as a 128-entry IBK bank\n"
    "  convert IN[:INDEX|:NAME] OUT [--to FORMAT] [--melodic] [--drums] [--force]\n"
    "                                                instruments as SBI, IBK, BNK, OP2, TMB, WOPL or OPLI\n"
    "  import SONG.cmf N FILE[:INDEX|:NAME] (-o OUT.cmf | --in-place) [--drums] [--force]\n"
    "                                                instrument N takes a file's sound\n"
    "  --help, --version                             this text, or the version\n"
    "  --                                            after COMMAND, the end of its options: a name\n"
    "                                                after it may start with -\n";

}  // namespace

int main(int argc, char** argv) {
  // Past a file size limit a write fails (and is reported) instead of
  // killing the tool with its temporary file left behind.
  std::signal(SIGXFSZ, SIG_IGN);
  tools::CheckStandardOutputAtExit("klangformer-bank");
  if (argc < 2 || !std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h")) {
    std::fputs(kUsage, argc < 2 ? stderr : stdout);
    return argc < 2 ? 2 : 0;
  }
  if (!std::strcmp(argv[1], "--version")) {
    std::printf("klangformer-bank %s\n", kKlangformerVersion);
    return 0;
  }
  const std::string command = argv[1];
  const Arguments arguments(argv + 2, argv + argc);
  if (command == "list") return ListCommand(arguments);
  if (command == "extract") return ExtractCommand(arguments);
  if (command == "export") return ExportCommand(arguments);
  if (command == "import") return ImportCommand(arguments);
  if (command == "convert") return ConvertCommand(arguments);
  std::fprintf(stderr, "klangformer-bank: unknown %s %s\n%s", command[0] == '-' ? "option" : "command",
               tools::TerminalText(command).c_str(), kUsage);
  return 2;
}
