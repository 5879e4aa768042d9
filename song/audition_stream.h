// The audition stream: a one-note CMF music block of 15 bytes that the
// driver plays as the song's music, so that one instrument is heard.
#pragma once

#include <cstdint>

#include "song/huge_pointer.h"

constexpr int kAuditionStreamSize = 15;
// The note lasts this many ticks of the song's own clock.
constexpr uint8_t kAuditionNoteTicks = 0x7F;

// Writes the 15 stream bytes from destination on, one StepForward per
// byte: program change to instrument (0-based), note on with velocity
// 127, after 127 ticks note on with velocity 0, end of track.
void WriteAuditionStream(HugePointer destination, uint8_t note, uint8_t instrument);
