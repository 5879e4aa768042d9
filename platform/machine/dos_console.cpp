// Console output. The program's texts are code page 437; today's
// terminals read UTF-8. Each write is flushed so that the lines keep
// their order with anything else the process prints.
#include <cstdio>

#include "platform/machine/cp437.h"
#include "platform/machine/dos.h"

namespace dos {

void ConsoleWrite(const std::string& cp437) {
  std::string utf8 = machine::Cp437ToUtf8(cp437);
  std::fwrite(utf8.data(), 1, utf8.size(), stdout);
  std::fflush(stdout);
}

void ConsoleWriteLine(const std::string& cp437) {
  // The converter keeps control codes, so the line break stays one.
  ConsoleWrite(cp437 + "\n");
}

}  // namespace dos
