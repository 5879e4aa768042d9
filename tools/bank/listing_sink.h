// Where a listing goes as it is made, a piece at a time, so that a
// listing of a large bank is never held whole; and which numbers it
// shows.
#pragma once

#include <functional>
#include <string>

// Takes the next piece of a listing; false stops the listing (the output
// failed).
using ListingSink = std::function<bool(const std::string& piece)>;

// The numbers an instrument's rows show: the editor's (its names, its
// sliders' values) or the register fields as the chip takes them.
enum class FieldView { kEditor, kRegisters };

// The whole listing as one text, for tests and fuzzers.
inline ListingSink CollectInto(std::string& text) {
  return [&text](const std::string& piece) {
    text += piece;
    return true;
  };
}
