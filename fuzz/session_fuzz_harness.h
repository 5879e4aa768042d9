// One arbitrary input as a whole editor session: the first two bytes give
// the length of a song (little-endian), the song's bytes follow, and the
// rest is a mouse and keyboard script, four bytes a step. The program runs
// from its start on the headless host with the real mouse driver, in a
// scratch directory that also holds a second song and an SBI file (so that
// Load, Save and the overwrite question have something to meet), until
// the script is used up and the closed window ends it. The chip's sound is
// off: every register is still written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/host/script.h"

void RunArbitrarySession(const uint8_t* data, size_t size);

// The script steps of the input's tail (exposed for the seeds' tests).
std::vector<host::ScriptStep> DecodeSessionScript(const uint8_t* data, size_t size);
