// The four lines a normal exit prints on the text screen.

#include "shell/exit_lines.h"

#include "platform/machine/dos.h"

void PrintExitLines() {
  dos::ConsoleWriteLine("");
  dos::ConsoleWriteLine("Kel Tonmolo");
  dos::ConsoleWriteLine("");
  dos::ConsoleWriteLine("Klangweg 1, 12345 Musterstadt");
}
