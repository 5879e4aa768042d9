// Edits by slider, step button and button: the value under a click, the
// limits of the steps, the MIDI steps and their wrap, and that every edit
// keeps to its own bits.
#include "editor/parameter_editing.h"

#include <gtest/gtest.h>

#include "editor/editor_state.h"
#include "editor/mouse_services.h"
#include "editor/parameter_display.h"
#include "platform/graphics/graphics.h"
#include "platform/machine/interrupts.h"
#include "platform/machine/layout.h"
#include "song/instrument_record.h"
#include "tests/machine_fixture.h"

namespace {

uint16_t mouse_buttons = 1;

class EditorParameterEditingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::ResetTestMachine();
    work_record = {};
    test_enabled = kTestOff;
    mouse_buttons = 1;
    machine::InstallService(kMouseInterrupt, machine::FarPointer{machine::kMouseDriverSegment, 0x0010},
                            [](machine::Registers& r) {
                              if (r.ax == 3) r.bx = mouse_buttons;
                            });
  }
  void TearDown() override { machine::ResetInterrupts(); }
};

// The shown value a click at height h selects, as the click-height table
// gives it for each field width.
int ExpectedShownValue(int mask, int h) {
  switch (mask) {
    case 15: return h <= 3 ? 0 : h >= 116 ? 15 : (h + 4) / 8;
    case 63: return h == 0 ? 0 : h >= 125 ? 63 : (h + 1) / 2;
    case 3: return h <= 20 ? 0 : h <= 62 ? 1 : h <= 104 ? 2 : 3;
    case 7: return h <= 8 ? 0 : h >= 117 ? 7 : (h + 9) / 18;
  }
  return -1;
}

TEST_F(EditorParameterEditingTest, ASliderClickSetsTheValueUnderThePointerAtEveryHeight) {
  for (int id = 1; id <= kSliderCount; ++id) {
    const SliderField& slider = kSliderFields[id];
    const InstrumentField& field = *slider.field;
    const int mask = (1 << field.width) - 1;
    const bool inverted = (id >= 2 && id <= 6) || (id >= 10 && id <= 14);
    ASSERT_EQ(field.shown_inverted, inverted) << id;
    for (int h = 0; h <= kTopClickHeight; ++h) {
      EditSlider(id, h, false, false);
      const int shown = ExpectedShownValue(mask, h);
      const int stored = BitField(InstrumentByte(RecordByte(field, slider.op)), field.low_bit, field.width);
      ASSERT_EQ(stored, inverted ? mask - shown : shown) << "slider " << id << " height " << h;
      ASSERT_EQ(ShownSliderValue(id), shown);
    }
  }
}

TEST_F(EditorParameterEditingTest, TheEdgesOfTheClickHeightTable) {
  struct Case {
    int id, height, shown;
  } cases[] = {
      {1, 3, 0},    {1, 4, 1},    {1, 115, 14}, {1, 116, 15}, {1, 126, 15},
      {1, 0, 0},    {3, 3, 0},    {3, 4, 1},    {3, 115, 14}, {3, 116, 15},  // Attack, inverted
      {2, 126, 63}, {2, 0, 0},    {2, 124, 62}, {2, 125, 63},                // Volumen
      {7, 20, 0},   {7, 21, 1},   {7, 104, 2},  {7, 105, 3},                 // Scale
      {17, 116, 6}, {17, 117, 7}, {17, 8, 0},   {17, 9, 1},                  // Feedback
  };
  for (const Case& c : cases) {
    EditSlider(c.id, c.height, false, false);
    EXPECT_EQ(ShownSliderValue(c.id), c.shown) << "slider " << c.id << " height " << c.height;
  }
  // The top pixel of Volumen stores attenuation 0, the bottom pixel of
  // Attack stores rate 15.
  EditSlider(2, 126, false, false);
  EXPECT_EQ(InstrumentByte(kCarrierLevel) & 0x3F, 0);
  EditSlider(3, 0, false, false);
  EXPECT_EQ(InstrumentByte(kCarrierAttackDecay) >> 4, 15);
}

TEST_F(EditorParameterEditingTest, StepButtonsMoveTheShownValueByOneAndStopAtTheEnds) {
  for (int id : {1, 2, 3, 7, 8, 10, 14, 16, 17}) {
    const int maximum = (1 << kSliderFields[id].field->width) - 1;
    EditSlider(id, 0, false, false);
    EditSlider(id, 0, false, true);
    EXPECT_EQ(ShownSliderValue(id), 0) << id << ": the decrease at 0 changes nothing";
    for (int v = 1; v <= maximum; ++v) {
      EditSlider(id, 0, true, false);
      ASSERT_EQ(ShownSliderValue(id), v) << id;
    }
    EditSlider(id, 0, true, false);
    EXPECT_EQ(ShownSliderValue(id), maximum) << id << ": the increase at the maximum changes nothing";
    EditSlider(id, 0, false, true);
    EXPECT_EQ(ShownSliderValue(id), maximum - 1) << id;
  }
  // On an inverted field the increase lowers the stored bits by one.
  SetInstrumentByte(kModulatorSustainRelease, 0x37);
  EditSlider(14, 0, true, false);
  EXPECT_EQ(InstrumentByte(kModulatorSustainRelease), 0x36);
}

TEST_F(EditorParameterEditingTest, EveryEditKeepsToItsOwnBits) {
  // Slider id -> the bits of its byte it may change.
  for (uint8_t background : {0x00, 0xFF, 0xA5, 0x5A}) {
    for (int id = 1; id <= kSliderCount; ++id) {
      const SliderField& slider = kSliderFields[id];
      const InstrumentField& field = *slider.field;
      const uint8_t own = uint8_t(((1u << field.width) - 1) << field.low_bit);
      for (int action = 0; action < 4; ++action) {
        work_record.fill(background);
        const SbiRecord before = work_record;
        if (action == 0) EditSlider(id, 126, false, false);
        if (action == 1) EditSlider(id, 0, false, false);
        if (action == 2) EditSlider(id, 0, true, false);
        if (action == 3) EditSlider(id, 0, false, true);
        for (int n = 0; n < kSbiRecordSize; ++n) {
          const uint8_t changed = uint8_t(work_record[size_t(n)] ^ before[size_t(n)]);
          const uint8_t allowed = n == kSbiInstrumentStart + RecordByte(field, slider.op) ? own : 0;
          ASSERT_EQ(changed & ~allowed, 0) << "slider " << id << " action " << action << " byte " << n;
        }
      }
    }
    // The switches each flip one bit: 1-4 and 6-9 never the multiplier,
    // FM never the feedback.
    const struct {
      int button, byte;
      uint8_t bit;
    } switches[] = {{1, 1, 0x80}, {2, 1, 0x40}, {3, 1, 0x20}, {4, 1, 0x10}, {5, 10, 0x01},
                    {6, 0, 0x80}, {7, 0, 0x40}, {8, 0, 0x20}, {9, 0, 0x10}};
    for (const auto& s : switches) {
      work_record.fill(background);
      SbiRecord expected = work_record;
      expected[size_t(kSbiInstrumentStart + s.byte)] ^= s.bit;
      PressButton(s.button);
      EXPECT_EQ(work_record, expected) << "button " << s.button;
      PressButton(s.button);
      expected[size_t(kSbiInstrumentStart + s.byte)] ^= s.bit;
      EXPECT_EQ(work_record, expected) << "button " << s.button << " twice";
    }
  }
}

// Each slider moves the bits of the instrument layout, written out here by
// hand rather than read from the record table: the shown maximum and the
// shown 0, from a record of zeros, differ in exactly those bits, and an
// inverted slider stores its field full at the shown 0.
TEST_F(EditorParameterEditingTest, EachSliderMovesTheBitsOfTheInstrumentLayout) {
  struct Case {
    int id, byte;
    uint8_t bits;
    bool inverted;
  } const kLayout[] = {
      {1, 1, 0x0F, false},  {2, 3, 0x3F, true},    {3, 5, 0xF0, true},  {4, 5, 0x0F, true},  {5, 7, 0xF0, true},
      {6, 7, 0x0F, true},   {7, 3, 0xC0, false},   {8, 9, 0x03, false}, {9, 0, 0x0F, false}, {10, 2, 0x3F, true},
      {11, 4, 0xF0, true},  {12, 4, 0x0F, true},   {13, 6, 0xF0, true}, {14, 6, 0x0F, true}, {15, 2, 0xC0, false},
      {16, 8, 0x03, false}, {17, 10, 0x0E, false},
  };
  for (const Case& c : kLayout) {
    work_record = {};
    EditSlider(c.id, kTopClickHeight, false, false);
    const SbiRecord at_maximum = work_record;
    work_record = {};
    EditSlider(c.id, 0, false, false);
    const SbiRecord at_zero = work_record;
    for (int n = 0; n < kSbiRecordSize; ++n) {
      const uint8_t expected = n == kSbiInstrumentStart + c.byte ? c.bits : 0;
      ASSERT_EQ(at_maximum[size_t(n)] ^ at_zero[size_t(n)], expected) << "slider " << c.id << " byte " << n;
    }
    EXPECT_EQ(at_zero[size_t(kSbiInstrumentStart + c.byte)], c.inverted ? c.bits : 0) << "slider " << c.id;
  }
}

TEST_F(EditorParameterEditingTest, TestFlipsBetweenOffAndOn) {
  PressButton(10);
  EXPECT_EQ(test_enabled, kTestOn);
  PressButton(10);
  EXPECT_EQ(test_enabled, kTestOff);
  PressButton(0);
  PressButton(15);
  EXPECT_EQ(work_record, SbiRecord{}) << "other ids do nothing";
}

TEST(EditorMidiStepTest, TheStepsAndTheirWrap) {
  struct Case {
    int v, step;
    bool increase;
    int result;
  } cases[] = {
      {127, 1, true, 0},    {0, 1, false, 127},  {5, 10, false, 127},  {10, 10, false, 0},    {107, 10, true, 117},
      {0, 1, true, 1},      {126, 1, true, 127}, {9, 10, false, 127},  {11, 10, false, 1},    {1, 1, false, 0},
      {200, 1, true, 0},    {255, 1, true, 0},   {255, 1, false, 254}, {255, 10, false, 245}, {108, 10, true, 118},
      {109, 10, true, 119}, {110, 10, true, 0},  {127, 10, true, 17},
  };
  for (const Case& c : cases) {
    uint8_t got = c.increase ? MidiIncreased(uint8_t(c.v), c.step) : MidiDecreased(uint8_t(c.v), c.step);
    EXPECT_EQ(got, c.result) << c.v << (c.increase ? " up " : " down ") << c.step;
  }
  // The coarse increase for every byte: v + 10 up to 117, 0-17 for
  // 110-127, and always within the MIDI range, bytes above 127 included.
  for (int v = 0; v <= 255; ++v) {
    const int got = MidiIncreased(uint8_t(v), 10);
    if (v + 10 <= 117) {
      EXPECT_EQ(got, v + 10) << v;
    }
    if (v >= 110 && v <= 127) {
      EXPECT_EQ(got, v - 110) << v;
    }
    EXPECT_LE(got, 127) << v;
    EXPECT_EQ(got, (v + 10) % 120) << v;
  }
}

TEST_F(EditorParameterEditingTest, TheMidiButtonsStepByOneOnlyForTheLeftButtonAlone) {
  struct Case {
    int button;
    uint16_t buttons;
    int byte;
    uint8_t from, to;
  } cases[] = {
      {11, 1, kMidiInstrumentNumber, 50, 51}, {11, 2, kMidiInstrumentNumber, 50, 60},
      {11, 3, kMidiInstrumentNumber, 50, 60}, {11, 0, kMidiInstrumentNumber, 50, 60},
      {12, 1, kMidiNoteNumber, 127, 0},       {12, 4, kMidiNoteNumber, 107, 117},
      {13, 1, kMidiInstrumentNumber, 0, 127}, {13, 2, kMidiInstrumentNumber, 5, 127},
      {14, 1, kMidiNoteNumber, 60, 59},       {14, 3, kMidiNoteNumber, 10, 0},
  };
  for (const Case& c : cases) {
    work_record = {};
    SetInstrumentByte(c.byte, c.from);
    mouse_buttons = c.buttons;
    PressButton(c.button);
    EXPECT_EQ(InstrumentByte(c.byte), c.to) << "button " << c.button << " with " << c.buttons;
    EXPECT_EQ(InstrumentByte(c.byte == kMidiNoteNumber ? kMidiInstrumentNumber : kMidiNoteNumber), 0);
  }
}

}  // namespace
