// Edits of the instrument in work_record by the editor's controls: the 17
// bar sliders with their step buttons, and the 14 buttons (switches, Test
// and the MIDI spin buttons). Each edit changes only its own bits.
#pragma once

#include <cstdint>

constexpr int kButtonCount = 14;
// The Test switch and the first MIDI spin button.
constexpr int kTestButton = 10;
constexpr int kFirstMidiButton = 11;

// The highest click height: the top pixel of a slider column.
constexpr int kTopClickHeight = 126;

// A click on slider slider_id (1-17) at click_height pixels above its
// bottom pixel, or on its increase (step_up) or decrease (step_down)
// button; the slider is redrawn. Other ids do nothing.
void EditSlider(int slider_id, int click_height, bool step_up, bool step_down);
// The store step of EditSlider: the field of slider_id in work_record
// gets the value under the click, or moves one step within its limits.
void SetField(int slider_id, int click_height, bool step_up, bool step_down);

// A press on button button_id (1-14); the MIDI buttons read the mouse once
// more to tell a left click (step 1) from anything else (step 10). Other
// ids do nothing. Nothing is drawn.
void PressButton(int button_id);

// The MIDI number v after an increase or decrease by step (1 or 10).
uint8_t MidiIncreased(uint8_t v, int step);
uint8_t MidiDecreased(uint8_t v, int step);
