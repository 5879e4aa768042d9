// The program ends itself on some inputs (a song it cannot load, a save
// it cannot write): in a harness that end comes back as an exception, so
// the next input starts on a fresh machine instead of the process ending.
#pragma once

#include <stdexcept>

namespace fuzz {

struct ProgramEnded : std::runtime_error {
  ProgramEnded() : std::runtime_error("program ended") {}
};

// Makes the program's end throw ProgramEnded; the machine's reset forgets
// it, so it is caught anew after every reset.
void CatchProgramEnd();

}  // namespace fuzz
