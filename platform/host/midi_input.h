// MIDI in on the desktop, through RtMidi: an input port named
// "Klangformer" that other programs and keyboards connect to, joined at
// start to a port named on the command line. Notes on and off of any
// channel with their velocity, and the sustain pedal (controller 64), go
// to the song controls at the window host's next read. JACK is taken
// when a JACK server runs, else the ALSA sequencer; with neither, one line
// says so and the editor runs without MIDI.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/host/song_controls.h"

class RtMidiIn;

namespace host {

// The port name that programs and keyboards see.
constexpr char kMidiPortName[] = "Klangformer";

// What --midi-in asked: a port's name (or a part of it) or number, or
// empty for none. Written by the command line only, before the window
// host opens.
void SetMidiInChoice(const std::string& port);
const std::string& MidiInChoice();

// Prints the MIDI ports there are, one "N: NAME" a line, to out; or to
// errors the line saying there is no MIDI system. 0, or 1 without one.
int ListMidiPorts(FILE* out, FILE* errors);

class MidiInput {
 public:
  // Opens the port (and joins it to the chosen one); nullptr without a
  // MIDI system, said in one line on standard error. wake is called on
  // RtMidi's thread when messages wait, to end the host's wait for events.
  static std::unique_ptr<MidiInput> Open(const std::string& choice, void (*wake)());
  ~MidiInput();

  // Hands the messages that came to song, in order, on the host's thread.
  // True when there were any.
  bool Deliver(SongControls& song);

 private:
  MidiInput() = default;
  static void Arrived(double seconds, std::vector<unsigned char>* message, void* self);

  std::unique_ptr<RtMidiIn> in_;
  void (*wake_)() = nullptr;
  // Messages from RtMidi's thread to the host's: one writer, one reader.
  static constexpr size_t kRing = 1024;
  std::array<uint32_t, kRing> ring_{};
  std::atomic<size_t> written_{0};
  std::atomic<size_t> read_{0};
  std::atomic<bool> wake_pending_{false};
};

}  // namespace host
