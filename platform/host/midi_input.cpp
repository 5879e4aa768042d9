// MIDI in on the desktop: the Klangformer port, its messages handed to the song controls.

#include "platform/host/midi_input.h"

#include <RtMidi.h>
#include <jack/jack.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <vector>

#include "platform/host/alsa_messages.h"
#include "platform/host/midi_messages.h"

#ifdef KLANGFORMER_HAVE_ALSA
#include <alsa/asoundlib.h>
#endif

namespace host {
namespace {

// Written by SetMidiInChoice only (the command line).
std::string& Choice() {
  static std::string choice;
  return choice;
}

constexpr char kNoMidiLine[] =
    "klangformer machine: no MIDI system (no JACK server, no ALSA sequencer); running without MIDI input\n";

// The libraries' own lines about a server or a sequencer that is not
// there are the host's to say, once and in its words.
void DropJackMessage(const char*) {}

bool JackServerRuns() {
  jack_set_error_function(&DropJackMessage);
  jack_set_info_function(&DropJackMessage);
  jack_status_t status;
  jack_client_t* client = jack_client_open("klangformer-probe", JackNoStartServer, &status);
  if (!client) return false;
  jack_client_close(client);
  return true;
}

bool AlsaSequencerThere() {
#ifdef KLANGFORMER_HAVE_ALSA
  SilenceAlsaMessages();
  snd_seq_t* sequencer = nullptr;
  if (snd_seq_open(&sequencer, "default", SND_SEQ_OPEN_INPUT, 0) < 0) return false;
  snd_seq_close(sequencer);
  return true;
#else
  return false;
#endif
}

// RtMidi's warnings and errors go to standard error (or are thrown)
// unless taken: an error is noted in the flag given, and what it means
// is said in one line of the host's.
void NoteRtMidiError(RtMidiError::Type type, const std::string&, void* failed) {
  if (failed && type != RtMidiError::WARNING && type != RtMidiError::DEBUG_WARNING) *static_cast<bool*>(failed) = true;
}

// JACK where a server runs (it carries the hardware too, where a bridge
// is set up), else the ALSA sequencer; nullptr with neither.
std::unique_ptr<RtMidiIn> MakeInput() {
  RtMidi::Api api = RtMidi::UNSPECIFIED;
  if (JackServerRuns())
    api = RtMidi::UNIX_JACK;
  else if (AlsaSequencerThere())
    api = RtMidi::LINUX_ALSA;
  if (api == RtMidi::UNSPECIFIED) return nullptr;
  try {
    auto in = std::make_unique<RtMidiIn>(api, kMidiPortName);
    in->setErrorCallback(&NoteRtMidiError, nullptr);
    return in;
  } catch (const RtMidiError&) {
    return nullptr;
  }
}

std::string Lower(std::string text) {
  for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// A number is a port's number; other text the first port whose name
// holds it, whatever the case. -1 for none.
int FindPort(RtMidiIn& in, const std::string& choice) {
  const unsigned count = in.getPortCount();
  char* end = nullptr;
  const long number = std::strtol(choice.c_str(), &end, 10);
  if (!choice.empty() && *end == '\0') return number >= 0 && number < long(count) ? int(number) : -1;
  for (unsigned port = 0; port < count; ++port)
    if (Lower(in.getPortName(port)).find(Lower(choice)) != std::string::npos) return int(port);
  return -1;
}

}  // namespace

void SetMidiInChoice(const std::string& port) { Choice() = port; }
const std::string& MidiInChoice() { return Choice(); }

int ListMidiPorts(FILE* out, FILE* errors) {
  std::unique_ptr<RtMidiIn> in = MakeInput();
  if (!in) {
    std::fputs("klangformer: no MIDI system (no JACK server, no ALSA sequencer)\n", errors);
    return 1;
  }
  const unsigned count = in->getPortCount();
  if (count == 0) std::fputs("klangformer: no MIDI ports to connect to\n", errors);
  for (unsigned port = 0; port < count; ++port) std::fprintf(out, "%u: %s\n", port, in->getPortName(port).c_str());
  return 0;
}

std::unique_ptr<MidiInput> MidiInput::Open(const std::string& choice, void (*wake)()) {
  // Made before the MIDI system's thread starts (with the input below),
  // so that thread sees the ring as made, whatever it runs first; and
  // made first, it outlives that input and its thread on every way out.
  std::unique_ptr<MidiInput> input(new MidiInput());
  input->wake_ = wake;
  std::unique_ptr<RtMidiIn> in = MakeInput();
  if (!in) {
    std::fputs(kNoMidiLine, stderr);
    return nullptr;
  }
  bool failed = false;
  in->setErrorCallback(&NoteRtMidiError, &failed);
  try {
    in->setCallback(&MidiInput::Arrived, input.get());
    const int port = choice.empty() ? -1 : FindPort(*in, choice);
    if (!choice.empty() && port < 0)
      std::fprintf(stderr, "klangformer machine: no MIDI port '%s' (klangformer --midi-in list shows them)\n",
                   choice.c_str());
    // Joined to a port, the input is still named Klangformer and takes
    // further connections.
    if (port >= 0)
      in->openPort(unsigned(port), kMidiPortName);
    else
      in->openVirtualPort(kMidiPortName);
  } catch (const RtMidiError& error) {
    std::fprintf(stderr, "klangformer machine: the MIDI port could not be opened: %s\n", error.what());
    return nullptr;
  }
  in->setErrorCallback(&NoteRtMidiError, nullptr);
  if (failed) {
    std::fputs("klangformer machine: the MIDI port could not be opened; running without MIDI input\n", stderr);
    return nullptr;
  }
  input->in_ = std::move(in);
  return input;
}

MidiInput::~MidiInput() {
  // No message arrives once the port is closed.
  if (in_) in_->closePort();
}

// On RtMidi's thread (JACK's process thread): no lock, no allocation.
// Notes and controllers only; a full ring drops what comes.
void MidiInput::Arrived(double, std::vector<unsigned char>* message, void* self) {
  auto* input = static_cast<MidiInput*>(self);
  if (!message || message->size() < 3) return;
  if (!MidiMessageForPiano((*message)[0])) return;
  const size_t written = input->written_.load(std::memory_order_relaxed);
  if (written - input->read_.load(std::memory_order_acquire) >= kRing) return;
  input->ring_[written % kRing] =
      uint32_t((*message)[0]) << 16 | uint32_t((*message)[1] & 0x7F) << 8 | ((*message)[2] & 0x7F);
  input->written_.store(written + 1, std::memory_order_release);
  if (!input->wake_pending_.exchange(true) && input->wake_) input->wake_();
}

bool MidiInput::Deliver(SongControls& song) {
  wake_pending_ = false;
  const size_t written = written_.load(std::memory_order_acquire);
  size_t read = read_.load(std::memory_order_relaxed);
  if (read == written) return false;
  for (; read != written; ++read) {
    const uint32_t message = ring_[read % kRing];
    PlayMidiMessage(uint8_t(message >> 16), uint8_t(message >> 8), uint8_t(message), song);
  }
  read_.store(read, std::memory_order_release);
  return true;
}

}  // namespace host
