// One arbitrary file through the companion tools' readers, called in the
// process: as a song (the header rules, the bank tool's text and JSON
// listings, its IBK bank, each instrument out as an SBI and back in) and
// as an SBI (checked, then taken into a song of 128 instruments), and as
// each instrument file format (read, listed, written in every written
// format, read back and written again to the same bytes). What the
// tools accept as a song must load in the editor's own loader with the
// same instruments, since the tools promise to read the songs it reads.
// A broken promise aborts, so that the fuzzer keeps the input.
#pragma once

#include <cstddef>
#include <cstdint>

void ReadToolInput(const uint8_t* data, size_t size);
