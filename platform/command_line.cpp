// The editor's command line: the machine's options and a song given by
// its path. The help text stands here once; the manual page is made from
// what --help prints.
#include "platform/command_line.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>

#include "klangformer_version.h"
#include "platform/machine/dos.h"
#ifndef __EMSCRIPTEN__
#include "platform/host/midi_input.h"
#endif
#include "platform/machine/dos_names.h"
#include "platform/machine/dos_view.h"

namespace machine {

const char* const kHelpText =
    "Usage: klangformer [OPTION] [SONG]\n"
    "Edit the FM instruments of a CMF song (two-operator OPL2) with the mouse.\n"
    "\n"
    "The editor shows one instrument of the song at a time on a 640 x 480\n"
    "screen, sounds it through an emulated FM chip, and saves it as an SBI\n"
    "file. It runs on a PC rebuilt in software, which shows it in a window.\n"
    "\n"
    "SONG is a CMF file. A plain name is looked up in the current folder as\n"
    "DOS does: whatever its case, \".cmf\" added when it has no dot. A path\n"
    "(a name with a '/') makes the song's folder the one the editor works in:\n"
    "its file dialog lists that folder and Save writes there. Names longer\n"
    "than DOS's 8.3 are seen as short aliases such as SOUNDT~1.CMF. Without\n"
    "SONG a file dialog offers the songs of the current folder.\n"
    "\n"
    "The song under the editor: the machine plays the song's music while you\n"
    "edit, with the instruments as they stand, so an edit is heard from that\n"
    "instrument's next note on. The window's title names the song and marks it\n"
    "\"(edited)\" while its instruments differ from the file. Host keys (the\n"
    "editor never sees them):\n"
    "  Ctrl+P         play the song from its start, or stop it\n"
    "  Ctrl+S         keep the edited song beside it, as the first free STEM-N.CMF\n"
    "                 (DEMO.CMF gives DEMO-1.CMF); no file is ever replaced\n"
    "An edited song that would be lost (another song loaded, the editor ended,\n"
    "a run-time error, SIGTERM or SIGHUP) is first kept in\n"
    "$XDG_DATA_HOME/klangformer/kept/ (~/.local/share/klangformer/kept/) as\n"
    "SONG-YYYYMMDD-HHMMSS.CMF; one line on standard error says where.\n"
    "\n"
    "Played as an instrument: the computer keyboard and a MIDI keyboard sound\n"
    "the instrument on the screen, as it stands, beside the song (never\n"
    "through the editor's own driver), in chords of up to nine notes. While\n"
    "the editor's screen is up, the keys by their place on the keyboard:\n"
    "  Z S X D C V G B H N J M    one octave, from C (a US keyboard's letters)\n"
    "  Q 2 W 3 E R 5 T 6 Y 7 U    the octave above\n"
    "  Page Down, Page Up         the octave down or up (keypad - and + too);\n"
    "                             the title shows it: \"keys C4\" starts at\n"
    "                             note 48\n"
    "A key held is a note held; they play at full velocity. In the file\n"
    "dialog every key is the dialog's. MIDI notes on any channel play with\n"
    "their velocity, by the driver's own scaling, and the sustain pedal\n"
    "(controller 64) holds them. The input port is named \"Klangformer\"\n"
    "(JACK when a JACK server runs, else the ALSA sequencer); without either\n"
    "one line says so and the editor runs without MIDI.\n"
    "\n"
    "Options:\n"
    "  -h, --help       print this help and exit\n"
    "  --version        print the version and exit\n"
    "  --midi-in PORT   connect the MIDI input to PORT at start: its number\n"
    "                   or (a part of) its name, as --midi-in list shows\n"
    "  --midi-in list   print the MIDI ports there are, one \"N: NAME\" a\n"
    "                   line, and exit\n"
    "\n"
    "Environment:\n"
    "  KLANGFORMER_HOST=headless    no window and no sound device; time is virtual\n"
    "  KLANGFORMER_SCRIPT=FILE      the headless host's input: one step a line\n"
    "                               (move, press, release, click, key, type, wait,\n"
    "                               shot, close; song play, song stop, song keep;\n"
    "                               note on KEY [VELOCITY], note off KEY)\n"
    "  KLANGFORMER_CAPTURE=DIR      captures: NAME.png screens, audio.wav (headless\n"
    "                               only; the mixed output), opl.log, fmdrv.log,\n"
    "                               song.opl.log (the song under the editor and\n"
    "                               the keyboards' notes)\n"
    "  XDG_DATA_HOME, HOME          where edited songs are kept before they are lost\n"
    "  KLANGFORMER_FMDRV=none|N     no FM driver, or the interrupt it sits at\n"
    "                               (default 80h; 0x90 or 90h)\n"
    "  KLANGFORMER_MOUSE=none       no mouse driver\n"
    "  KLANGFORMER_DOS_MEMORY=N     free conventional memory, in paragraphs of 16\n"
    "                               bytes (0-32768)\n"
    "\n"
    "Exit status:\n"
    "  0      the editor ended, also after one of its own messages (such as\n"
    "         \"Datei nicht gefunden\")\n"
    "  2      an unknown option\n"
    "  64     a KLANGFORMER_* setting it does not take\n"
    "  66     SONG names a file DOS cannot reach (a name that differs from\n"
    "         another only in case, or one that starts with a dot)\n"
    "  74     a capture could not be written\n"
    "  N      \"Runtime error N\": a file error (2 not found, 5 access denied,\n"
    "         100 read past the end, 101 write not stored, ...)\n";

namespace {

constexpr int kUsageError = 2;
constexpr int kNoInput = 66;  // sysexits' EX_NOINPUT

bool IsDirectory(const std::string& path) {
  struct stat status;
  return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool Exists(const std::string& path) {
  struct stat status;
  return ::lstat(path.c_str(), &status) == 0;
}

// Why DOS sees no name for file, which the folder holds.
std::string UnreachableReason(const dos::DirectoryView& view, const std::string& file) {
  if (file.front() == '.') return "DOS does not see names that start with a dot";
  const std::string key = dos::UpperCase(file);
  for (const dos::ViewEntry& entry : view.entries)
    if (dos::UpperCase(entry.host_name) == key)
      return "DOS holds one file per name whatever its case; it takes " + entry.host_name +
             (entry.dos_name == entry.host_name ? "" : " (" + entry.dos_name + ")") + " for this name";
  return "DOS has no name for it";
}

}  // namespace

std::string SongArgument(const std::string& argument, std::string& song_folder) {
  std::string folder, name = argument;
  if (size_t slash = argument.rfind('/'); slash != std::string::npos) {
    folder = slash == 0 ? "/" : argument.substr(0, slash);
    name = argument.substr(slash + 1);
    if (!IsDirectory(folder)) return argument;
    song_folder = folder;
  } else if (argument.find('\\') != std::string::npos) {
    return argument;  // a DOS path: the program's own
  }
  if (name.empty()) return name;
  // ".cmf" first, as the program adds it, so that a long name is found
  // whole before DOS's 8.3 rule cuts it.
  const std::string file = name.find('.') == std::string::npos ? name + ".cmf" : name;
  // Held while its entries are read: a view nobody keeps (no change
  // notices, as in the web page) lives only as long as this pointer.
  const std::shared_ptr<const dos::DirectoryView> view = dos::ViewOfDirectory(folder);
  // A folder (".", "..") is no song: the program's open answers for it.
  const std::string path = dos::JoinHostPath(folder, file);
  if (!IsDirectory(path) && Exists(path)) {
    for (const dos::ViewEntry& entry : view->entries)
      if (entry.host_name == file) return entry.dos_name;
    // A twin of a name DOS sees, a hidden name, or one DOS has no name
    // for: whatever the program were handed would open another file.
    std::fprintf(stderr, "klangformer: %s: DOS cannot reach this file (%s)\n", argument.c_str(),
                 UnreachableReason(*view, file).c_str());
    std::exit(kNoInput);
  }
  // Not there as spelt: DOS's lookup ignores case, and finds a short name
  // itself; a long one only through its alias.
  if (!dos::IsShortName(file))
    for (const dos::ViewEntry& entry : view->entries)
      if (dos::UpperCase(entry.host_name) == dos::UpperCase(file)) return entry.dos_name;
  return name;  // the program's own rules decide
}

CommandLine ReadCommandLine(int argc, char** argv) {
  CommandLine command_line;
  bool options = true;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (options && argument == "--") {
      options = false;
    } else if (options && (argument == "--help" || argument == "-h")) {
      std::fputs(kHelpText, stdout);
      std::exit(0);
    } else if (options && argument == "--version") {
      std::printf("klangformer %s\n", kKlangformerVersion);
      std::exit(0);
#ifndef __EMSCRIPTEN__
    } else if (options && argument == "--midi-in") {
      if (i + 1 == argc) {
        std::fprintf(stderr, "klangformer: --midi-in needs a port, or list\nTry 'klangformer --help'.\n");
        std::exit(kUsageError);
      }
      const std::string port = argv[++i];
      if (port == "list") std::exit(host::ListMidiPorts(stdout, stderr));
      host::SetMidiInChoice(port);
#endif
    } else if (options && argument.size() > 1 && argument.front() == '-') {
      std::fprintf(stderr, "klangformer: unknown option %s\nTry 'klangformer --help'.\n", argument.c_str());
      std::exit(kUsageError);
    } else {
      // Options stand before the song; what follows it is the program's
      // (which takes only its first argument and ignores the rest).
      options = false;
      command_line.arguments.push_back(argument);
    }
  }
  if (!command_line.arguments.empty())
    command_line.arguments.front() = SongArgument(command_line.arguments.front(), command_line.song_folder);
  return command_line;
}

void EnterSongFolder(const CommandLine& command_line) { dos::SetHostCurrentDirectory(command_line.song_folder); }

}  // namespace machine
