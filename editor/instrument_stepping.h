// Stepping between the instruments of the song with the Instrument box's
// arrows. Both stay within the song's instrument block.
#pragma once

// To the instrument after the current one (the left, upward arrow).
void NextInstrument();
// To the instrument before it (the right, downward arrow).
void PreviousInstrument();
