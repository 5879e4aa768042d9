// klangformer-render: plays a CMF song (or one instrument's note, as the
// editor sounds it) through the resident FM driver with the editor's own
// driver calls and writes what the chip sounds as a 16-bit mono WAV, block
// by block, as fast as the emulation runs. Past the end of the music the
// notes ring out until the chip rests, so that no render ends in a click.
#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "driver/fm_driver_access.h"
#include "klangformer_version.h"
#include "platform/fmdrv/capture_log.h"
#include "platform/fmdrv/driver_interface.h"
#include "platform/fmdrv/residency.h"
#include "platform/fmdrv/resident_driver.h"
#include "platform/machine/layout.h"
#include "platform/machine/memory.h"
#include "song/audition_stream.h"
#include "song/song_layout.h"
#include "tools/bank/formats/cmf_format.h"
#include "tools/bank/instrument_choice.h"
#include "tools/bank/song_instruments.h"
#include "tools/common/command_line.h"
#include "tools/common/counted.h"
#include "tools/common/input_file.h"
#include "tools/common/music_end.h"
#include "tools/common/numbers.h"
#include "tools/common/progress_bar.h"
#include "tools/common/safe_output.h"
#include "tools/common/standard_output.h"
#include "tools/common/terminal_text.h"
#include "tools/common/wav_stream.h"

namespace {

constexpr const char* kUsage =
    "usage: klangformer-render SONG.cmf OUT.wav [options]\n"
    "  --with N=FILE[:INDEX|:NAME]\n"
    "                     instrument N (1-based) taken from an SBI file, or from a bank of any\n"
    "                     format klangformer-bank lists (INDEX 1-based, NAME any case); repeatable\n"
    "  --drums            the HMI banks of --with read as drum banks, whose flag bytes (the\n"
    "                     drums' notes) go into byte 13; without it an HMI bank is a melodic one\n"
    "  --instrument N --note K\n"
    "                     only instrument N's note K (0-127), as the editor's keyboard sounds it\n"
    "  --seconds S        at most S seconds in all (default 600; a note: 10); after the music\n"
    "                     the sound rings out until it has died away, at most 10 s more\n"
    "  --rate R           samples per second, 8000 to 192000 (default 48000)\n"
    "  --opl-log FILE     every register write of the chip, one per line\n"
    "  --help, --version  this text, or the version\n"
    "  --                 the end of the options: a name after it may start with -\n";

// Every option but --help, --version and --drums takes a value.
const std::vector<tools::OptionRule> kOptions{
    {.name = "--with", .value = "a value"},
    {.name = "--instrument", .value = "a value"},
    {.name = "--note", .value = "a value"},
    {.name = "--seconds", .value = "a value"},
    {.name = "--rate", .value = "a value"},
    {.name = "--opl-log", .value = "a value"},
    {.name = "--drums"},
    {.name = "--help", .alias = "-h", .answers_at_once = true},
    {.name = "--version", .answers_at_once = true},
};

constexpr uint16_t kSongSegment = machine::kFirstFreeSegment;
constexpr int kBlockFrames = 4096;
constexpr double kSongSeconds = 600;
constexpr double kNoteSeconds = 10;
constexpr double kRingOutSeconds = 10;
constexpr double kMostSeconds = 3600;

struct Replacement {
  long instrument = 0;
  std::string source;  // FILE[:INDEX|:NAME]
  std::string file;
};

struct Options {
  std::string song, wav, opl_log;
  std::vector<Replacement> with;
  bool drums = false;            // --with reads HMI banks as drum banks
  long audition_instrument = 0;  // 0: the whole song
  long audition_note = -1;
  double seconds = -1;  // -1: the default for what is rendered
  long rate = 48000;
};

// Every message may hold a file name, whose bytes reach the terminal only
// as TerminalText.
[[noreturn]] void Fail(const std::string& message) {
  tools::DiscardOpenOutputs();
  std::fprintf(stderr, "klangformer-render: %s\n", tools::TerminalText(message).c_str());
  std::exit(1);
}

void Warn(const std::string& message) {
  std::fprintf(stderr, "klangformer-render: warning: %s\n", tools::TerminalText(message).c_str());
}

[[noreturn]] void UsageError(const std::string& message) {
  std::fprintf(stderr, "klangformer-render: %s\n%s", tools::TerminalText(message).c_str(), kUsage);
  std::exit(2);
}

Options ParseOptions(int argc, char** argv) {
  Options o;
  tools::CommandLine line;
  if (std::string error = tools::ReadCommandLine({argv + 1, argv + argc}, kOptions, line); !error.empty())
    UsageError(error);
  if (tools::Given(line, "--help")) {
    std::fputs(kUsage, stdout);
    std::exit(0);
  }
  if (tools::Given(line, "--version")) {
    std::printf("klangformer-render %s\n", kKlangformerVersion);
    std::exit(0);
  }
  const std::vector<std::string>& positional = line.names;
  for (const tools::GivenOption& option : line.options) {
    const std::string& arg = option.name;
    const std::string& value = option.value;
    if (arg == "--drums") {
      o.drums = true;
      continue;
    }
    if (arg == "--opl-log") {
      if (value.empty()) UsageError("--opl-log: the output file name is empty");
      o.opl_log = value;
    } else if (arg == "--seconds") {
      if (!tools::ParseDecimal(value, 0, kMostSeconds, o.seconds) || o.seconds <= 0)
        UsageError("--seconds: not a number above 0 and at most 3600: " + value);
    } else if (arg == "--rate") {
      if (!tools::ParseInteger(value, 8000, 192000, o.rate))
        UsageError("--rate: not a whole number from 8000 to 192000: " + value);
    } else if (arg == "--with") {
      const size_t equals = value.find('=');
      Replacement r;
      if (equals == std::string::npos ||
          !tools::ParseInteger(value.substr(0, equals), 1, kMaxInstruments, r.instrument))
        UsageError("--with: not N=FILE.sbi (or N=BANK:INDEX, N=BANK:NAME) with N from 1 to 128: " + value);
      r.source = value.substr(equals + 1);
      std::string selector;
      SplitChoice(r.source, r.file, selector);
      for (const Replacement& earlier : o.with)
        if (earlier.instrument == r.instrument)
          Warn("--with " + value + " replaces --with " + std::to_string(earlier.instrument) + "=" + earlier.source +
               " (one sound an instrument)");
      o.with.push_back(r);
    } else if (arg == "--instrument") {
      if (!tools::ParseInteger(value, 1, kMaxInstruments, o.audition_instrument))
        UsageError("--instrument: not a whole number from 1 to 128: " + value);
    } else if (arg == "--note") {
      if (!tools::ParseInteger(value, 0, 127, o.audition_note))
        UsageError("--note: not a whole number from 0 to 127: " + value);
    }
  }
  if (positional.size() != 2) UsageError("a song and a WAV file are needed");
  if ((o.audition_instrument == 0) != (o.audition_note < 0)) UsageError("--instrument and --note go together");
  o.song = positional[0];
  o.wav = positional[1];
  if (o.seconds < 0) o.seconds = o.audition_instrument ? kNoteSeconds : kSongSeconds;
  if (uint64_t(o.seconds * double(o.rate)) == 0)
    UsageError("--seconds: shorter than one sample at " + std::to_string(o.rate) + " samples per second");
  return o;
}

// The song as the driver is to see it: the whole file for a song; for a
// note, what the editor's loader keeps (header and instruments) with the
// audition stream right behind it.
void PlaceSong(const SongFile& song, const Options& o) {
  machine::ClearMemory();
  const uint32_t base = machine::LinearAddress(kSongSegment, 0);
  const uint32_t length = o.audition_instrument ? LoadedLength(song.music_offset) : uint32_t(song.bytes.size());
  for (uint32_t i = 0; i < length; ++i) machine::WriteByte(base + i, song.bytes[i]);
  if (o.audition_instrument) {
    HugePointer stream{kSongSegment, 0};
    for (uint32_t i = 0; i < length; ++i) StepForward(stream);
    WriteAuditionStream(stream, uint8_t(o.audition_note), uint8_t(o.audition_instrument - 1));
  }
}

// Output samples from the start of play to the timer tick at which the
// music ended: the ticks at the clock the program set (within one period,
// as the timer's phase at the start is free).
uint64_t MusicFrames(fmdrv::ResidentDriver& driver, long rate) {
  return (driver.ticks_since_play() * driver.divisor() * uint64_t(rate) + fmdrv::kTimerClock - 1) / fmdrv::kTimerClock;
}

// What the line printed at the end says after the length. The ring-out is
// told as the difference of the two figures shown, so that they add up.
std::string HowItEnded(bool playing, bool resting, bool limit_reached, double music_seconds, double total_seconds) {
  if (playing) return " (time limit reached)";
  const auto tenths = [](double seconds) { return std::round(seconds * 10) / 10; };
  char text[160];
  std::snprintf(text, sizeof text, " (music %.1f s, ring-out %.1f s%s)", tenths(music_seconds),
                tenths(total_seconds) - tenths(music_seconds),
                resting         ? ""
                : limit_reached ? "; time limit reached before the sound died away"
                                : "; the sound had not died away after 10 s");
  return text;
}

// Seconds of music, found by running the sequencer on a silent chip (the
// chip's sound is what takes the time). Only the progress bar needs it.
double MeasureSeconds(const Options& o, uint64_t limit) {
  fmdrv::ResidentDriver& dry = fmdrv::InstallDriver(fmdrv::kDefaultInterrupt, int(o.rate));
  dry.chip().set_sounding(false);
  InitFmDriver();
  PlayMusic(HugePointer{kSongSegment, 0});
  std::vector<int16_t> block(1 << 16);
  uint64_t done = 0;
  while (dry.playing() && done < limit) {
    const int n = int(std::min<uint64_t>(block.size(), limit - done));
    dry.Render(block.data(), n);
    done += uint64_t(n);
  }
  return double(done) / double(o.rate);
}

}  // namespace

int main(int argc, char** argv) {
  // A write past a file size limit fails with EFBIG instead of killing us,
  // so that the temporary file is removed and the reason reported.
  std::signal(SIGXFSZ, SIG_IGN);
  tools::CheckStandardOutputAtExit("klangformer-render");
  const Options o = ParseOptions(argc, argv);

  // Outputs first: a bad path fails before any work is done.
  std::vector<std::string> inputs{o.song};
  for (const Replacement& r : o.with) inputs.push_back(r.file);
  tools::SafeOutput wav, log;
  if (!o.opl_log.empty() && tools::SameTarget(o.opl_log, o.wav)) Fail(o.opl_log + ": is also the WAV output");
  if (std::string error = wav.Open(o.wav, inputs); !error.empty()) Fail(error);
  if (!o.opl_log.empty()) {
    if (std::string error = log.Open(o.opl_log, inputs); !error.empty()) Fail(error);
  }

  const uint32_t room = uint32_t(machine::kEndOfConventionalMemory - kSongSegment) * 16;
  std::vector<uint8_t> bytes;
  if (std::string error = tools::ReadInputFile(o.song, room, bytes); !error.empty()) Fail(error);
  SongFile song;
  if (std::string error = ReadSongForTools(std::move(bytes), song); !error.empty()) Fail(o.song + ": " + error);
  if (!o.audition_instrument)
    if (std::string warning = tools::MusicEndWarning(song); !warning.empty()) Warn(o.song + ": " + warning);

  for (const Replacement& r : o.with) {
    InstrumentChoice choice;
    if (std::string error = ChooseInstrument(r.source, choice, o.drums); !error.empty()) Fail(error);
    if (r.instrument > song.instrument_count)
      Fail("--with " + std::to_string(r.instrument) + ": " + o.song + " has " +
           tools::Counted(song.instrument_count, "instrument"));
    for (const std::string& warning : SongImportWarnings(choice)) Warn(warning);
    TakeInstrumentRecord(song, int(r.instrument - 1), choice.instrument.record);
  }
  if (o.audition_instrument > song.instrument_count)
    Fail("--instrument " + std::to_string(o.audition_instrument) + ": " + o.song + " has " +
         tools::Counted(song.instrument_count, "instrument"));

  PlaceSong(song, o);
  const uint64_t limit = uint64_t(o.seconds * double(o.rate));
  if (uint64_t(limit) * 2 > tools::kMaxWavDataBytes) Fail("--seconds: too long for one WAV file at this rate");
  tools::ProgressBar progress(tools::ProgressBar::Wanted() ? MeasureSeconds(o, limit) : 0);

  // The log listens from the chip's first write: the driver's making
  // writes 105h and resets every voice.
  fmdrv::RegisterListener log_write;
  if (log.is_open()) {
    const std::string first = "# rate " + std::to_string(o.rate) + "\n";
    log.Write(first.data(), first.size());
    log_write = [&log](uint64_t sample, uint16_t reg, uint8_t value) {
      const std::string line = fmdrv::FormatRegisterWrite(sample, reg, value) + "\n";
      log.Write(line.data(), line.size());
    };
  }
  fmdrv::ResidentDriver& driver = fmdrv::InstallDriver(
      fmdrv::kDefaultInterrupt, std::make_unique<fmdrv::ResidentDriver>(int(o.rate), nullptr, std::move(log_write)));

  // The editor's own calls: the driver layer's start (find, reset, status
  // byte), then clock, instrument table and play.
  InitFmDriver();
  PlayMusic(HugePointer{kSongSegment, 0});

  // The music plays to its end; then its notes ring out until the chip
  // rests (the driver's one rule for silence), for at most kRingOutSeconds.
  tools::WavStream stream(wav, int(o.rate));
  std::vector<int16_t> block(kBlockFrames);
  const uint64_t most_ring_out = uint64_t(kRingOutSeconds * double(o.rate));
  uint64_t end = limit;
  bool music_ended = false;
  while (stream.frames() < end) {
    if (!music_ended && !driver.playing()) {
      music_ended = true;
      end = std::min(limit, std::min(stream.frames(), MusicFrames(driver, o.rate)) + most_ring_out);
    }
    if (music_ended && driver.Resting()) break;
    const int n = int(std::min<uint64_t>(kBlockFrames, end - stream.frames()));
    driver.Render(block.data(), n);
    stream.Append(block.data(), n);
    progress.Show(double(stream.frames()) / double(o.rate));
  }
  const bool playing = driver.playing();
  const double music_seconds =
      double(std::min(stream.frames(), playing ? stream.frames() : MusicFrames(driver, o.rate))) / double(o.rate);
  const bool limit_reached = stream.frames() >= limit;
  const bool resting = driver.Resting();
  stream.Finish();
  // Both complete before either replaces its target.
  if (std::string error = wav.Complete(); !error.empty()) Fail(error);
  const bool logging = log.is_open();
  if (logging)
    if (std::string error = log.Complete(); !error.empty()) Fail(error);
  if (std::string error = wav.Commit(); !error.empty()) Fail(error);
  if (logging)
    if (std::string error = log.Commit(); !error.empty()) Fail(error);
  const double seconds = double(stream.frames()) / double(o.rate);
  std::printf("%s: %.1f s rendered%s\n", tools::TerminalText(o.song).c_str(), seconds,
              HowItEnded(playing, resting, limit_reached, music_seconds, seconds).c_str());
  return 0;
}
