// The static editor screen: panels, slider wells, step buttons, switches,
// the Instrument and Feedback boxes, MIDI spin controls, command buttons,
// the piano keyboard and every label. No value of the instrument is drawn.
#pragma once

// Paints the whole screen from scratch. Leaves justification centre/centre,
// text style Small size 0, drawing colour black and solid black fill.
void DrawEditorScreen();
