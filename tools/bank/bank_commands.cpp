// The sub-commands of klangformer-bank.

#include "tools/bank/bank_commands.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

#include "song/song_layout.h"
#include "tools/bank/bank_formats.h"
#include "tools/bank/bank_listing.h"
#include "tools/bank/bank_settings_lines.h"
#include "tools/bank/format_conventions.h"
#include "tools/bank/formats/cmf_format.h"
#include "tools/bank/formats/ibk_format.h"
#include "tools/bank/formats/sbi_format.h"
#include "tools/bank/formats/write_losses.h"
#include "tools/bank/ibk_bank.h"
#include "tools/bank/instrument_choice.h"
#include "tools/bank/instrument_names.h"
#include "tools/bank/song_instruments.h"
#include "tools/bank/song_listing.h"
#include "tools/common/command_line.h"
#include "tools/common/counted.h"
#include "tools/common/input_file.h"
#include "tools/common/music_end.h"
#include "tools/common/numbers.h"
#include "tools/common/safe_output.h"
#include "tools/common/standard_output.h"
#include "tools/common/terminal_text.h"

namespace {

// A CMF song is far smaller; anything larger is not one.
constexpr size_t kMostSongBytes = 1 << 20;

// Every message may hold a file name, whose bytes reach the terminal only
// as TerminalText.
int Failure(const std::string& message) {
  // Open outputs are dropped before the message is printed, so a command that fails after opening
  // one needs no cleanup of its own. ExtractCommand relies on this order when it removes its
  // folder.
  tools::DiscardOpenOutputs();
  std::fprintf(stderr, "klangformer-bank: %s\n", tools::TerminalText(message).c_str());
  return 1;
}

// A warning leaves the exit code alone: a command that warned and then finished still returns 0.
void Warn(const std::string& message) {
  std::fprintf(stderr, "klangformer-bank: warning: %s\n", tools::TerminalText(message).c_str());
}

// Bad arguments give exit code 2, against Failure's 1. Unlike Failure this drops no outputs, so it
// has to be called before a command opens one, as the commands below do.
int UsageError(const std::string& message, const char* usage) {
  std::fprintf(stderr, "klangformer-bank: %s\nusage: klangformer-bank %s", tools::TerminalText(message).c_str(), usage);
  return 2;
}

// The line that says what was written, its names made safe.
void Say(const std::string& text) { std::printf("%s\n", tools::TerminalText(text).c_str()); }

// Reads a command's arguments against its options and the help that
// every command has. A usage error is printed with the usage and gives
// exit code 2; the help is printed and gives 0; nothing when the command
// is to run.
std::optional<int> ReadCommand(const Arguments& arguments, std::vector<tools::OptionRule> options, const char* usage,
                               tools::CommandLine& line) {
  // The options come in by value, so --help can be added to this copy and the commands list just
  // their own.
  options.push_back({.name = "--help", .alias = "-h", .answers_at_once = true});
  if (std::string error = tools::ReadCommandLine(arguments, options, line); !error.empty())
    return UsageError(error, usage);
  // This is answered before the caller counts its file names, so "list --help" prints the help
  // instead of complaining that no file was given.
  if (tools::Given(line, "--help")) {
    std::printf("usage: klangformer-bank %s", usage);
    return 0;
  }
  return std::nullopt;
}

// The song as the editor would load it; an empty text when it can be used.
std::string LoadSongFile(const std::string& path, SongFile& song) {
  std::vector<uint8_t> bytes;
  if (std::string error = tools::ReadInputFile(path, kMostSongBytes, bytes); !error.empty()) return error;
  // The bytes are moved into the song and must not be used here afterwards.
  if (std::string error = ReadSongForTools(std::move(bytes), song); !error.empty()) return path + ": " + error;
  return "";
}

// Each usage text starts with the sub-command's name and ends with a line break, because the code
// that prints it puts "usage: klangformer-bank " in front and adds nothing behind.
const char* const kListUsage =
    "list FILE [--json] [--raw] [--drums]\n"
    "  A song's header (instrument count, clock, offsets), or an instrument\n"
    "  file's format and what it keeps in bytes 48-49, and one row per\n"
    "  instrument: its 16 bytes in hex and its fields as the editor's screen\n"
    "  shows them (Frequenz, Volumen, Attack, Decay, Sustain, Release, Scale,\n"
    "  Wave-Dist, the switches, FM, Feedback; Volumen 63 is the loudest,\n"
    "  Attack 0 the fastest), with every field of the file that the 16\n"
    "  bytes cannot hold. --raw shows the register fields as the chip takes\n"
    "  them instead (level and sustain attenuations, 0 = loudest). --drums\n"
    "  reads an HMI bank as a drum bank, whose flag bytes are the drums'\n"
    "  notes (byte 13); without it an HMI bank is a melodic one.\n"
    "  FILE is a song or an instrument file: SBI (two or four operators), IBK,\n"
    "  BNK, OP2, TMB, WOPL, OPLI, an SBTimbre/sbiload .sb or .o3 bank, a\n"
    "  Miles/AIL .ad or .opl library, a Junglevision .op3 bank or an AdLib .ins.\n";
const char* const kConvertUsage =
    "convert IN[:INDEX|:NAME] OUT [--to FORMAT] [--melodic] [--drums] [--force]\n"
    "  The instruments of IN (a song or any instrument file list reads) as\n"
    "  OUT, in the format its extension names or FORMAT (sbi, ibk, bnk,\n"
    "  op2, tmb, wopl, opli). An SBI or an OPLI takes one instrument:\n"
    "  IN:INDEX (1-based) or IN:NAME. Between OP2 and WOPL (or OPLI) note\n"
    "  offsets move an octave and a double voice becomes a pseudo\n"
    "  four-operator one, as OPL3 Bank Editor converts them.\n"
    "  --melodic takes only the 128 melodic programs of a General MIDI bank\n"
    "  (a GENMIDI, a WOPL's first melodic bank), as an IBK holds them.\n"
    "  --drums reads an HMI bank as a drum bank.\n"
    "  Each field OUT cannot hold is named in a warning. An existing OUT is\n"
    "  replaced only with --force.\n";
const char* const kExtractUsage =
    "extract SONG.cmf DIR [--force]\n"
    "  Every instrument as an SBI file DIR/inst001.sbi, inst002.sbi, ... named\n"
    "  inst001, ... inside (DIR is made when missing). Existing files are\n"
    "  replaced only with --force.\n";
const char* const kExportUsage =
    "export SONG.cmf BANK.ibk [--force]\n"
    "  The instruments as a 128-entry IBK bank, unused entries zero. An existing\n"
    "  bank is replaced only with --force.\n";
const char* const kImportUsage =
    "import SONG.cmf N FILE[:INDEX|:NAME] (-o OUT.cmf | --in-place) [--drums] [--force]\n"
    "  Instrument N (1-based, as the editor shows it) takes bytes 0-13 of an\n"
    "  instrument of FILE (an SBI, a bank of any format list reads, or a song;\n"
    "  INDEX is 1-based, NAME any case), as the editor's write-back does;\n"
    "  every other byte of the song stays. What the song cannot hold, and a\n"
    "  transpose or percussion note that lands in its MIDI numbers, is named\n"
    "  in a warning. -o writes a new song (an existing one only with --force),\n"
    "  --in-place replaces SONG.cmf. --drums reads an HMI bank as a drum\n"
    "  bank.\n";

}  // namespace

// The file goes through ReadBankFile first, whatever it is, and the format found there decides
// between the song listing and the bank listing. Both listings send their text piece by piece
// through one sink, and a failed write turns into exit code 1 at the end.
int ListCommand(const Arguments& arguments) {
  tools::CommandLine command_line;
  if (auto ended = ReadCommand(arguments, {{.name = "--json"}, {.name = "--raw"}, {.name = "--drums"}}, kListUsage,
                               command_line))
    return *ended;
  if (command_line.names.size() != 1) return UsageError("one file is listed", kListUsage);
  const std::string& path = command_line.names[0];
  const bool json = tools::Given(command_line, "--json");
  const FieldView view = tools::Given(command_line, "--raw") ? FieldView::kRegisters : FieldView::kEditor;
  const BankFormat* format = nullptr;
  InstrumentBank bank;
  // A file read as a song and refused breaks a rule of the tools, which
  // are stricter than the editor's loader: the editor may open it all the
  // same.
  const char* const kSongRule = "; refused by the tools' rule for songs (the editor may still open it)";
  // The format is looked at even after a failure, to tell a refused song from other errors. It
  // therefore has to start as null, which adds no remark about songs.
  if (std::string error = ReadBankFile(path, format, bank, tools::Given(command_line, "--drums")); !error.empty())
    return Failure(error + (format == &kCmfFormat ? kSongRule : ""));
  // Written as it is made: a bank of many instruments is never held as
  // one text. The text listing names the file as the terminal may show it.
  std::string output_error;
  // False tells the listing to stop. A listing that went on after it would overwrite output_error
  // with the result of the next piece, and the failure could be lost.
  const ListingSink to_standard_output = [&output_error](const std::string& piece) {
    output_error = tools::WriteStandardOutputPart(piece);
    return output_error.empty();
  };
  const std::string shown = json ? path : tools::TerminalText(path);
  if (format == &kCmfFormat) {
    SongFile song;
    // The bank read above does not give the SongFile that ListSong needs, so the song is loaded a
    // second time. That second read can fail by itself and is reported with the same remark.
    if (std::string error = LoadSongFile(path, song); !error.empty()) return Failure(error + kSongRule);
    // The warning goes to standard error, so the output of --json holds nothing but the listing.
    if (std::string warning = tools::MusicEndWarning(song); !warning.empty()) Warn(path + ": " + warning);
    ListSong(shown, song, json, view, to_standard_output);
  } else {
    ListBank(shown, *format, bank, json, view, to_standard_output);
  }
  // This last call is made when no piece has failed, which keeps the first error as the one
  // reported. An error that shows up here still fails the command.
  if (output_error.empty()) output_error = tools::WriteStandardOutput("");
  if (!output_error.empty()) return Failure(output_error);
  return 0;
}

// The song is loaded before the folder is made, so an unreadable song leaves no empty folder
// behind. The files then go through three passes: open and fill, complete, commit. The split keeps
// an early failure from leaving half a set.
int ExtractCommand(const Arguments& arguments) {
  tools::CommandLine command_line;
  if (auto ended = ReadCommand(arguments, {{.name = "--force"}}, kExtractUsage, command_line)) return *ended;
  if (command_line.names.size() != 2) return UsageError("a song and a folder are needed", kExtractUsage);
  const std::string& song_path = command_line.names[0];
  const std::string& folder = command_line.names[1];
  // mkdir would refuse an empty name too, but the message would then start with a bare colon and
  // the exit code would be 1 instead of 2.
  if (folder.empty()) return UsageError("the folder name is empty", kExtractUsage);
  SongFile song;
  if (std::string error = LoadSongFile(song_path, song); !error.empty()) return Failure(error);
  // Remembers whether this run made the folder, since one that was there before must not be
  // removed on failure. EEXIST is let through here because it also covers the ordinary case of an
  // existing folder.
  const bool made = mkdir(folder.c_str(), 0777) == 0;
  if (!made && errno != EEXIST) return Failure(folder + ": " + std::strerror(errno));
  struct stat info {};
  // EEXIST is also given for a plain file of that name, which is caught here. stat follows links,
  // so a link to a folder is accepted, while a link that leads nowhere is reported as not a
  // folder.
  if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
    return Failure(folder + ": " + std::strerror(ENOTDIR));
  // A folder made for files that were then not written goes again (the
  // temporary files are gone by then; anything else in it keeps it).
  const auto fail = [&](const std::string& message) {
    // Failure has to run first: rmdir removes nothing but an empty folder, and the temporary files
    // would still be in it.
    const int code = Failure(message);
    if (made) rmdir(folder.c_str());
    return code;
  };

  // Every file is opened before any is written: one that may not be
  // replaced stops the whole extract with nothing written.
  const std::vector<BankInstrument> instruments = SongInstruments(song);
  // Held by pointer, so that an output keeps its address while the vector grows. They stay open
  // together until the passes below.
  std::vector<std::unique_ptr<tools::SafeOutput>> outputs;
  for (int i = 0; i < song.instrument_count; ++i) {
    outputs.push_back(std::make_unique<tools::SafeOutput>());
    const std::string target = folder + "/" + InstrumentFileName(i);
    // The song is named as a file the target may not be, which covers a song that lies in the
    // folder under one of the names about to be written.
    if (std::string error = outputs.back()->Open(target, {song_path}, tools::Given(command_line, "--force"));
        !error.empty())
      return fail(error);
    // Plain names, as every other reader of SBI files reads the field.
    std::vector<uint8_t> sbi;
    std::vector<std::string> lost;
    kSbiFormat.write({instruments[size_t(i)]}, sbi, lost);
    outputs.back()->Write(sbi);
  }
  // Completing the whole set comes before the first commit. If the third of three files fails
  // here, the first two have not been put in place either.
  for (auto& output : outputs)
    if (std::string error = output->Complete(); !error.empty()) return fail(error);
  // From here on files of this set may already be in place, so a failure goes through Failure and
  // not fail: the folder is no longer one to take away.
  for (auto& output : outputs)
    if (std::string error = output->Commit(); !error.empty()) return Failure(error);
  Say(song_path + ": " + tools::Counted(song.instrument_count, "instrument") + " written to " + folder);
  return 0;
}

int ExportCommand(const Arguments& arguments) {
  tools::CommandLine command_line;
  if (auto ended = ReadCommand(arguments, {{.name = "--force"}}, kExportUsage, command_line)) return *ended;
  const Arguments& positional = command_line.names;
  if (positional.size() != 2) return UsageError("a song and a bank file are needed", kExportUsage);
  tools::SafeOutput output;
  // Opened before the song is read, so a bank that may not be replaced is refused at once. A song
  // that then fails to load leaves an existing bank as it was, since the commit comes last.
  if (std::string error = output.Open(positional[1], {positional[0]}, tools::Given(command_line, "--force"));
      !error.empty())
    return Failure(error);
  SongFile song;
  if (std::string error = LoadSongFile(positional[0], song); !error.empty()) return Failure(error);
  if (std::string warning = tools::MusicEndWarning(song); !warning.empty()) Warn(positional[0] + ": " + warning);
  // The bank has 128 entries whatever the song holds: a song of 5 instruments leaves 123 of them
  // zero. The closing message counts the song's instruments, not the entries.
  output.Write(MakeIbkBank(song));
  if (std::string error = output.Commit(); !error.empty()) return Failure(error);
  Say(positional[0] + ": " + tools::Counted(song.instrument_count, "instrument") + " written to " + positional[1]);
  return 0;
}

// The arguments are checked in full before a file is touched. Then the output is opened, the song
// and the chosen instrument are read into memory, one record is changed there, and the whole song
// is written out. Because the commit comes last, the song can be both source and target with
// --in-place.
int ImportCommand(const Arguments& arguments) {
  tools::CommandLine command_line;
  if (auto ended = ReadCommand(arguments,
                               {{.name = "--output", .value = "a file", .alias = "-o"},
                                {.name = "--in-place"},
                                {.name = "--drums"},
                                {.name = "--force"}},
                               kImportUsage, command_line))
    return *ended;
  const Arguments& positional = command_line.names;
  std::string out_path;
  for (const tools::GivenOption& option : command_line.options)
    if (option.name == "--output") {
      // The last of several -o options wins, but an empty one is refused wherever it stands. After
      // the loop an empty out_path therefore means that -o was not given, which the check of
      // --in-place below relies on.
      out_path = option.value;
      if (out_path.empty()) return UsageError(option.written + ": the output file name is empty", kImportUsage);
    }
  const bool in_place = tools::Given(command_line, "--in-place"), force = tools::Given(command_line, "--force"),
             drums = tools::Given(command_line, "--drums");
  if (positional.size() != 3)
    return UsageError("a song, an instrument number and an instrument file are needed", kImportUsage);
  // The two sides are equal when both ways are given (true and true) or neither is (false and
  // false). Exactly one of them passes.
  if (in_place == !out_path.empty()) return UsageError("either -o OUT.cmf or --in-place", kImportUsage);
  const std::string& song_path = positional[0];
  long number = 0;
  // The song is not loaded yet, so this checks against the format's limit alone. The song's own
  // count is compared further down.
  if (!tools::ParseInteger(positional[1], 1, kMaxInstruments, number))
    return UsageError("instrument number not a whole number from 1 to 128: " + positional[1], kImportUsage);
  std::string source_path, selector;
  // Just source_path is used here, to keep the output off that file. ChooseInstrument takes the
  // whole argument again.
  SplitChoice(positional[2], source_path, selector);

  tools::SafeOutput output;
  if (in_place) {
    // The song itself is the target; only the instrument file may not be
    // it. A song reached through a link is replaced where it lies, the link
    // kept.
    std::string song_file;
    if (std::string error = tools::FileBehindLinks(song_path, song_file); !error.empty()) return Failure(error);
    // --force plays no part here, as --in-place already asks for the replacement. Copying one
    // instrument of a song over another of the same song is refused on this path and needs -o.
    if (std::string error = output.Open(song_file, {source_path}); !error.empty()) return Failure(error);
  } else {
    // Tested ahead of Open, which is given the song as well, so that the message can point to
    // --in-place.
    if (tools::SameFile(out_path, song_path))
      return Failure(out_path + ": is the song itself (--in-place replaces it)");
    if (std::string error = output.Open(out_path, {song_path, source_path}, force); !error.empty())
      return Failure(error);
  }
  SongFile song;
  if (std::string error = LoadSongFile(song_path, song); !error.empty()) return Failure(error);
  InstrumentChoice choice;
  if (std::string error = ChooseInstrument(positional[2], choice, drums); !error.empty()) return Failure(error);
  // Must come before the record is taken, which uses number - 1 as an index. With a song of 5
  // instruments, 9 passes the earlier check and is stopped here.
  if (number > song.instrument_count)
    return Failure(song_path + ": has " + tools::Counted(song.instrument_count, "instrument") + ", no instrument " +
                   std::to_string(number));
  // Changes the song's bytes in memory, and the line below writes them back whole, which is how
  // the rest of the song is kept.
  TakeInstrumentRecord(song, int(number - 1), choice.instrument.record);
  output.Write(song.bytes);
  if (std::string error = output.Commit(); !error.empty()) return Failure(error);
  // Warned after the commit, so a failed import does not report losses for a file that was not
  // written.
  for (const std::string& warning : SongImportWarnings(choice)) Warn(warning);
  Say((in_place ? song_path : out_path) + ": instrument " + std::to_string(number) + " taken from " + choice.label);
  return 0;
}

namespace {

// The first 128 melodic instruments (a General MIDI bank's programs, in
// their places), with the settings of the first melodic bank only.
// Returns what was left out, one line each.
std::vector<std::string> KeepMelodicPrograms(InstrumentBank& bank) {
  std::vector<BankInstrument> melodic;
  size_t drums = 0, beyond = 0;
  for (const BankInstrument& instrument : bank.instruments) {
    // Drums are sorted out first and so do not use up any of the 128 places.
    if (instrument.drum) {
      drums += instrument.empty ? 0 : 1;
    } else if (melodic.size() < size_t(kIbkEntries)) {
      // Empty entries are kept too. Dropping one would move the later instruments to other program
      // numbers.
      melodic.push_back(instrument);
    } else {
      // Empty entries are not counted as a loss: of 130 melodic entries with the last one empty,
      // 128 are kept and 1 is reported.
      beyond += instrument.empty ? 0 : 1;
    }
  }
  bank.instruments = std::move(melodic);
  bank.settings.percussion_banks.clear();
  // The size is tested because resize(1) on an empty list would add a melodic bank that the input
  // does not have.
  if (bank.settings.melodic_banks.size() > 1) bank.settings.melodic_banks.resize(1);
  std::vector<std::string> left_out;
  // ConvertCommand searches these lines for "(--melodic)" to word its warning, so the text has to
  // stay the same in both places.
  if (drums) left_out.push_back(tools::Counted(drums, "drum") + " left out (--melodic)");
  if (beyond)
    left_out.push_back(tools::Counted(beyond, "melodic instrument") + " past program 128 left out (--melodic)");
  return left_out;
}

}  // namespace

// The output format is settled first, from --to or the extension, then the output is opened and
// the input read. A copy of the bank is cut down to what was asked for, adapted to the output
// format and turned into bytes. What gets lost is gathered in two lists: left_behind for the
// input's side, lost for the output's.
int ConvertCommand(const Arguments& arguments) {
  tools::CommandLine command_line;
  if (auto ended = ReadCommand(
          arguments,
          {{.name = "--to", .value = "a format"}, {.name = "--force"}, {.name = "--melodic"}, {.name = "--drums"}},
          kConvertUsage, command_line))
    return *ended;
  const Arguments& positional = command_line.names;
  const std::string to = tools::LastValue(command_line, "--to");
  const bool force = tools::Given(command_line, "--force"), melodic_only = tools::Given(command_line, "--melodic"),
             drums = tools::Given(command_line, "--drums");
  if (positional.size() != 2) return UsageError("an input and an output file are needed", kConvertUsage);
  const std::string& out_path = positional[1];
  if (out_path.empty()) return UsageError("the output file name is empty", kConvertUsage);
  // An empty --to counts as not given, and the extension decides.
  const BankFormat* out_format = to.empty() ? BankFormatForOutput(out_path) : BankFormatNamed(to);
  // A format without a write function can be read but not written, so finding it by name is not
  // enough.
  if (!out_format || !out_format->write)
    return UsageError(
        (to.empty() ? "no written format has the extension of " + out_path : "not a written format: " + to) +
            " (written: " + WrittenFormatNames() + ")",
        kConvertUsage);
  std::string in_path, selector;
  SplitChoice(positional[0], in_path, selector);
  tools::SafeOutput output;
  if (std::string error = output.Open(out_path, {in_path}, force); !error.empty()) return Failure(error);
  const BankFormat* in_format = nullptr;
  InstrumentBank bank;
  if (std::string error = ReadBankFile(in_path, in_format, bank, drums); !error.empty()) return Failure(error);
  // One instrument goes without the bank's settings; a whole bank takes
  // them where the output has a place for them.
  InstrumentBank out_bank = bank;
  // Starts with the notes from reading the input; the branches below add what the choice of
  // instruments leaves out.
  std::vector<std::string> left_behind = bank.notes;
  // A chosen instrument goes before --melodic, which then has no effect: IN:NAME takes that one
  // even if it is a drum.
  if (!selector.empty()) {
    size_t index = 0;
    if (std::string error = FindInstrument(bank.instruments, selector, index); !error.empty())
      return Failure(in_path + ": " + error);
    out_bank.instruments = {bank.instruments[index]};
    out_bank.settings = {};
    // The settings were just cleared in the copy, so they are listed from the untouched bank.
    for (const std::string& line : BankSettingLines(bank.settings)) left_behind.push_back(line);
  } else if (melodic_only) {
    for (const std::string& line : KeepMelodicPrograms(out_bank)) left_behind.push_back(line);
  }
  // A reference and not a copy, so the count at the end sees the instruments as they are after the
  // conventions have been applied.
  const std::vector<BankInstrument>& instruments = out_bank.instruments;
  std::vector<uint8_t> bytes;
  std::vector<std::string> lost;
  // Has to run before WriteBank, which makes its bytes from the adapted bank. Both add to lost.
  ApplyFormatConventions(*in_format, *out_format, out_bank, lost);
  if (std::string error = WriteBank(*out_format, out_bank, bytes, lost); !error.empty())
    return Failure(out_path + ": " + error);
  // The lines about --melodic already say why something is missing, so they get no further remark.
  // The others are told which file they did not reach.
  for (const std::string& note : left_behind)
    Warn(in_path + ": " + note +
         (note.find("(--melodic)") == std::string::npos ? " (not carried into " + out_path + ")" : ""));
  output.Write(bytes);
  if (std::string error = output.Commit(); !error.empty()) return Failure(error);
  for (const std::string& line : lost) Warn(out_path + ": " + line);
  size_t used = 0;
  for (const BankInstrument& instrument : instruments) used += instrument.empty ? 0 : 1;
  // The min keeps this unsigned number from wrapping: with 3 used and 5 left out, 3 is taken away
  // and the result is 0.
  used -= std::min(used, LeftOutCount(lost));
  Say(in_path + ": " + tools::Counted(used, "instrument") + " written to " + out_path + " (" + out_format->description +
      ")");
  return 0;
}
