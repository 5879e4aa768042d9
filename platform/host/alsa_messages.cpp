// ALSA's error lines kept off the terminal: see alsa_messages.h.
#include "platform/host/alsa_messages.h"

#ifdef KLANGFORMER_HAVE_ALSA
#include <alsa/asoundlib.h>
#endif

namespace host {
namespace {

#ifdef KLANGFORMER_HAVE_ALSA
// What ALSA would print is said by the host in its own words (or not at
// all where it does not matter, as for a card SDL then does not use).
void DropAlsaMessage(const char* /*file*/, int /*line*/, const char* /*function*/, int /*error*/,
                     const char* /*format*/, ...) {}
#endif

}  // namespace

void SilenceAlsaMessages() {
#ifdef KLANGFORMER_HAVE_ALSA
  snd_lib_error_set_handler(&DropAlsaMessage);
#endif
}

}  // namespace host
