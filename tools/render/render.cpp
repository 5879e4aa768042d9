// klangformer-render: plays a CMF song (or one instrument's note, as the
// editor sounds it) through the resident FM driver with the editor's own
// driver calls and writes what the chip sounds as a 16-bit mono WAV, block
// by block, as fast as the emulation runs.
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "driver/fm_driver_access.h"
#include "klangformer_version.h"
#include "platform/fmdrv/capture_log.h"
#include "platform/fmdrv/residency.h"
#include "platform/fmdrv/resident_driver.h"
#include "platform/machine/layout.h"
#include "platform/machine/memory.h"
#include "song/audition_stream.h"
#include "song/song_layout.h"
#include "tools/bank/formats/cmf_format.h"
#include "tools/bank/instrument_choice.h"
#include "tools/bank/song_instruments.h"
#include "tools/common/counted.h"
#include "tools/common/input_file.h"
#include "tools/common/numbers.h"
#include "tools/common/progress_bar.h"
#include "tools/common/safe_output.h"
#include "tools/common/standard_output.h"
#include "tools/common/wav_stream.h"

namespace {

constexpr const char* kUsage =
    "usage: klangformer-render SONG.cmf OUT.wav [options]\n"
    "  --with N=FILE[:INDEX|:NAME]\n"
    "                     instrument N (1-based) taken from an SBI file, or from a bank of any\n"
    "                     format klangformer-bank lists (INDEX 1-based, NAME any case); repeatable\n"
    "  --instrument N --note K\n"
    "                     only instrument N's note K (0-127), as the editor's keyboard sounds it\n"
    "  --seconds S        at most S seconds (default 600; a note: until it has faded, at most 10)\n"
    "  --rate R           samples per second, 8000 to 192000 (default 48000)\n"
    "  --opl-log FILE     every register write of the chip, one per line\n"
    "  --help, --version  this text, or the version\n";

// Every option but --help and --version takes a value.
constexpr std::string_view kValueOptions[] = {"--with", "--instrument", "--note", "--seconds", "--rate", "--opl-log"};

constexpr uint16_t kSongSegment = machine::kFirstFreeSegment;
constexpr int kBlockFrames = 4096;
constexpr double kSongSeconds = 600;
constexpr double kNoteSeconds = 10;
constexpr double kMostSeconds = 3600;

struct Replacement {
  long instrument = 0;
  std::string source;  // FILE[:INDEX|:NAME]
  std::string file;
};

struct Options {
  std::string song, wav, opl_log;
  std::vector<Replacement> with;
  long audition_instrument = 0;  // 0: the whole song
  long audition_note = -1;
  double seconds = -1;  // -1: the default for what is rendered
  long rate = 48000;
};

[[noreturn]] void Fail(const std::string& message) {
  tools::DiscardOpenOutputs();
  std::fprintf(stderr, "klangformer-render: %s\n", message.c_str());
  std::exit(1);
}

[[noreturn]] void UsageError(const std::string& message) {
  std::fprintf(stderr, "klangformer-render: %s\n%s", message.c_str(), kUsage);
  std::exit(2);
}

Options ParseOptions(int argc, char** argv) {
  Options o;
  std::vector<std::string> positional;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      std::exit(0);
    }
    if (arg == "--version") {
      std::printf("klangformer-render %s\n", kKlangformerVersion);
      std::exit(0);
    }
    if (arg == "--") {  // the rest are file names, even those starting with -
      positional.insert(positional.end(), argv + i + 1, argv + argc);
      break;
    }
    if (arg.size() < 2 || arg[0] != '-') {
      positional.push_back(arg);
      continue;
    }
    if (std::find(std::begin(kValueOptions), std::end(kValueOptions), arg) == std::end(kValueOptions))
      UsageError("unknown option " + arg);
    if (i + 1 >= argc) UsageError(arg + " needs a value");
    const std::string value = argv[++i];
    if (arg == "--opl-log") {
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

// Whether there is more to render: the song plays on; a note also fades.
bool GoesOn(fmdrv::ResidentDriver& driver, bool note) { return note ? !driver.Resting() : driver.playing(); }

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

  for (const Replacement& r : o.with) {
    InstrumentChoice choice;
    if (std::string error = ChooseInstrument(r.source, choice); !error.empty()) Fail(error);
    if (r.instrument > song.instrument_count)
      Fail("--with " + std::to_string(r.instrument) + ": " + o.song + " has " +
           tools::Counted(song.instrument_count, "instrument"));
    for (const std::string& warning : SongImportWarnings(choice))
      std::fprintf(stderr, "klangformer-render: warning: %s\n", warning.c_str());
    TakeInstrumentRecord(song, int(r.instrument - 1), choice.instrument.record);
  }
  if (o.audition_instrument > song.instrument_count)
    Fail("--instrument " + std::to_string(o.audition_instrument) + ": " + o.song + " has " +
         tools::Counted(song.instrument_count, "instrument"));

  PlaceSong(song, o);
  const uint64_t limit = uint64_t(o.seconds * double(o.rate));
  if (uint64_t(limit) * 2 > tools::kMaxWavDataBytes) Fail("--seconds: too long for one WAV file at this rate");
  const bool note = o.audition_instrument != 0;
  tools::ProgressBar progress(tools::ProgressBar::Wanted() ? MeasureSeconds(o, limit) : 0);

  fmdrv::ResidentDriver& driver = fmdrv::InstallDriver(fmdrv::kDefaultInterrupt, int(o.rate));
  if (log.is_open()) {
    const std::string first = "# rate " + std::to_string(o.rate) + "\n";
    log.Write(first.data(), first.size());
    driver.chip().AddListener([&log](uint64_t sample, uint16_t reg, uint8_t value) {
      const std::string line = fmdrv::FormatRegisterWrite(sample, reg, value) + "\n";
      log.Write(line.data(), line.size());
    });
  }

  // The editor's own calls: the driver layer's start (find, reset, status
  // byte), then clock, instrument table and play.
  InitFmDriver();
  PlayMusic(HugePointer{kSongSegment, 0});

  tools::WavStream stream(wav, int(o.rate));
  std::vector<int16_t> block(kBlockFrames);
  while (GoesOn(driver, note) && stream.frames() < limit) {
    const int n = int(std::min<uint64_t>(kBlockFrames, limit - stream.frames()));
    driver.Render(block.data(), n);
    stream.Append(block.data(), n);
    progress.Show(double(stream.frames()) / double(o.rate));
  }
  const bool cut = driver.playing();
  stream.Finish();
  // Both complete before either replaces its target.
  if (std::string error = wav.Complete(); !error.empty()) Fail(error);
  const bool logging = log.is_open();
  if (logging)
    if (std::string error = log.Complete(); !error.empty()) Fail(error);
  if (std::string error = wav.Commit(); !error.empty()) Fail(error);
  if (logging)
    if (std::string error = log.Commit(); !error.empty()) Fail(error);
  std::printf("%s: %.1f s rendered%s\n", o.song.c_str(), double(stream.frames()) / double(o.rate),
              cut ? " (time limit reached)" : "");
  return 0;
}
