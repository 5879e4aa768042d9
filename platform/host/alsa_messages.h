// ALSA prints its own error lines on standard error (a machine without a
// sound card gets eight of them at every start, "ALSA lib confmisc.c:855:
// (parse_card) cannot find card '0'" and more). The window host says in
// one line of its own that there is no sound device; ALSA's lines are
// kept off the terminal.
#pragma once

namespace host {

// Sends ALSA's error lines nowhere from now on, for this process (SDL
// loads the same libasound). Does nothing where the build has no ALSA.
void SilenceAlsaMessages();

}  // namespace host
