// The OPL core under the chip: Nuked OPL3's C interface, driven directly
// (not through a wrapper) so that the chip can reach its counters while
// it rests. The desktop links it from libadplug, the web page compiles the
// same source from Debian's adplug package.
#pragma once

extern "C" {
#include <adplug/nukedopl.h>
}

namespace fmdrv {

// The core's whole state, one value (its pointers point into itself).
struct OplCore {
  opl3_chip state;
};

}  // namespace fmdrv
