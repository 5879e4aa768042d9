// The static editor screen, drawn from scratch: boxes, controls, keyboard and labels.

#include "editor/editor_screen.h"

#include "editor/drawing_kit.h"
#include "platform/graphics/graphics.h"

namespace {
using enum gfx::Colour;

struct Label {
  const char* text;
  gfx::Font font;
  gfx::Colour colour;
  gfx::HorizontalJustify horizontal;
  int x;
  int y;
};

// In drawing order; every label is centred vertically on its y.
constexpr Label kLabels[] = {
    {" Instrument ", gfx::kBitmapFont, kLightGreen, gfx::kCentreText, 599, 115},
    {" Carrier ", gfx::kBitmapFont, kLightGreen, gfx::kCentreText, 494, 134},
    {" Modulator ", gfx::kBitmapFont, kLightGreen, gfx::kCentreText, 494, 314},
    {" Load ", gfx::kBitmapFont, kBlack, gfx::kCentreText, 599, 413},
    {" Exit ", gfx::kBitmapFont, kBlack, gfx::kCentreText, 599, 467},
    {" Save ", gfx::kBitmapFont, kBlack, gfx::kCentreText, 599, 378},
    {" Frequenz ", gfx::kSmallFont, kBlack, gfx::kCentreText, 42, 170},
    {" Volumen ", gfx::kSmallFont, kBlack, gfx::kCentreText, 94, 170},
    {" Attack ", gfx::kSmallFont, kBlack, gfx::kCentreText, 146, 170},
    {" Decay ", gfx::kSmallFont, kBlack, gfx::kCentreText, 198, 170},
    {" Sustain ", gfx::kSmallFont, kBlack, gfx::kCentreText, 250, 170},
    {" Release ", gfx::kSmallFont, kBlack, gfx::kCentreText, 302, 170},
    {" Scale ", gfx::kSmallFont, kBlack, gfx::kCentreText, 354, 170},
    {" Wave-Dist ", gfx::kSmallFont, kBlack, gfx::kCentreText, 406, 170},
    {" FM ", gfx::kSmallFont, kBlack, gfx::kLeftText, 437, 170},
    {" Feedback ", gfx::kSmallFont, kBlack, gfx::kLeftText, 570, 170},
    {" Tremolo ", gfx::kSmallFont, kBlack, gfx::kLeftText, 437, 196},
    {" Vibrato ", gfx::kSmallFont, kBlack, gfx::kLeftText, 437, 222},
    {" Sustain ", gfx::kSmallFont, kBlack, gfx::kLeftText, 437, 248},
    {" Keytime ", gfx::kSmallFont, kBlack, gfx::kLeftText, 437, 274},
    {" Tremolo ", gfx::kSmallFont, kBlack, gfx::kLeftText, 437, 16},
    {" Vibrato ", gfx::kSmallFont, kBlack, gfx::kLeftText, 437, 42},
    {" Sustain ", gfx::kSmallFont, kBlack, gfx::kLeftText, 437, 68},
    {" Keytime ", gfx::kSmallFont, kBlack, gfx::kLeftText, 437, 94},
    {" Test ", gfx::kSmallFont, kBlack, gfx::kLeftText, 437, 376},
    {" midi-instr ", gfx::kSmallFont, kBlack, gfx::kCentreText, 511, 430},
    {" midi-note ", gfx::kSmallFont, kBlack, gfx::kCentreText, 511, 460},
};

void DrawBackground() {
  gfx::SetFillSolid(kBlack);
  gfx::Bar(0, 0, 639, 479);
}

void DrawTitles() {
  gfx::SetColour(kGreen);
  gfx::SetTextStyle(gfx::kTriplexFont, 4);
  gfx::SetTextJustify(gfx::kCentreText, gfx::kCentreVertical);
  gfx::OutTextXY(250, 370, " Klangformer V1.0 ");
  gfx::OutTextXY(600, 135, " Kel ");
}

void DrawPanelsAndBoxes() {
  DrawRaisedBox(0, 0, 549, 350);       // parameter panel
  DrawSunkenBox(10, 10, 439, 145);     // carrier slider well
  DrawSunkenBox(10, 190, 439, 325);    // modulator slider well
  DrawSunkenBox(449, 119, 539, 145);   // " Carrier " plate
  DrawSunkenBox(449, 299, 539, 325);   // " Modulator " plate
  DrawRaisedBox(559, 0, 639, 105);     // Instrument box
  DrawSunkenBox(569, 10, 629, 80);     // instrument number well
  DrawStepButtons(579, 87, 592, 100);  // instrument arrows
  DrawRaisedBox(559, 160, 639, 350);   // Feedback box
  DrawSunkenBox(569, 190, 629, 325);   // Feedback slider well
  DrawStepControl(579, 330, 592, 343);
  DrawRaisedBox(0, 399, 549, 479);   // keyboard panel
  DrawRaisedBox(10, 409, 478, 469);  // keyboard frame
  gfx::SetFillSolid(kWhite);
  gfx::Bar(13, 412, 475, 466);          // key area
  DrawStepControl(491, 410, 504, 423);  // " midi-instr "
  DrawStepControl(491, 440, 504, 453);  // " midi-note "
  DrawRaisedBox(559, 399, 639, 425);    // Load
  DrawRaisedBox(559, 453, 639, 479);    // Exit
  DrawRaisedBox(559, 363, 639, 389);    // Save
  DrawRaisedBox(439, 363, 549, 389);    // Test box
}

// A black key sits on separator i when i <= 34 and i mod 7 is 1, 2, 4, 5
// or 6: the two-three grouping of a keyboard that begins with C.
bool SeparatorHasBlackKey(int i) {
  int in_octave = i % 7;
  return i <= 34 && in_octave != 0 && in_octave != 3;
}

// 36 white keys. The separator colour is the dark grey that the Test box
// left set; it is set here as well, so the keyboard does not depend on it.
void DrawPianoKeyboard() {
  gfx::SetFillSolid(kBlack);
  gfx::SetColour(kDarkGrey);
  for (int i = 1; i <= 36; ++i) {
    int x = 13 * i + 10;
    gfx::MoveTo(x, 412);
    gfx::LineTo(x, 466);
    if (SeparatorHasBlackKey(i)) gfx::Bar(x - 3, 412, x + 3, 446);
  }
}

void DrawStepRowsAndSwitches() {
  DrawStepRow(22, 150);               // carrier
  DrawStepRow(22, 330);               // modulator
  DrawSwitchColumn(487, 10);          // carrier switches
  DrawSwitchColumn(487, 190);         // modulator switches
  DrawRaisedBox(487, 164, 500, 177);  // FM switch
  DrawSunkenBox(513, 164, 539, 177);
  DrawRaisedBox(487, 369, 500, 382);  // Test switch
  DrawSunkenBox(513, 369, 539, 382);
}

void DrawLabels() {
  for (const Label& label : kLabels) {
    gfx::SetTextStyle(label.font, 0);
    gfx::SetColour(label.colour);
    gfx::SetTextJustify(label.horizontal, gfx::kCentreVertical);
    gfx::OutTextXY(label.x, label.y, label.text);
  }
}
}  // namespace

void DrawEditorScreen() {
  DrawBackground();
  DrawTitles();
  DrawPanelsAndBoxes();
  DrawPianoKeyboard();
  DrawStepRowsAndSwitches();
  DrawLabels();
  // The value displays draw with centre/centre in force.
  gfx::SetTextJustify(gfx::kCentreText, gfx::kCentreVertical);
}
