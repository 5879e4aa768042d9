// The program image: the machine takes its command line (its options
// answered, a song given by a path found), is switched on with its
// resident drivers, the FM driver layer initialises itself, and the
// program runs on the arguments the machine hands it.
#include "driver/fm_driver_access.h"
#include "platform/boot.h"
#include "platform/command_line.h"
#include "shell/startup.h"

int main(int argc, char** argv) {
  machine::CommandLine command_line = machine::ReadCommandLine(argc, argv);
  machine::BootMachine();
  machine::EnterSongFolder(command_line);
  InitFmDriver();
  RunProgram(command_line.arguments);
}
