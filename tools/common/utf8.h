// Well-formed UTF-8, byte by byte: what the tools' JSON and terminal text
// keep as characters, and what they escape.
#pragma once

#include <cstddef>
#include <string>

namespace tools {

// The length of the well-formed UTF-8 sequence at text[at], or 0: no
// overlong forms, no surrogates, nothing above U+10FFFF.
size_t Utf8SequenceLength(const std::string& text, size_t at);

// Whether every byte of text is part of a well-formed sequence.
bool IsUtf8(const std::string& text);

}  // namespace tools
