// The program image: the machine is switched on with its resident
// drivers, the FM driver layer initialises itself, and the program runs.
#include <string>
#include <vector>

#include "driver/fm_driver_access.h"
#include "platform/boot.h"
#include "shell/startup.h"

int main(int argc, char** argv) {
  machine::BootMachine();
  InitFmDriver();
  RunProgram(std::vector<std::string>(argv + 1, argv + argc));
}
