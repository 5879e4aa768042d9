// The instrument record: the SBI header a save writes, the 14-byte copies
// between the song buffer and work_record, and bit fields that keep their
// neighbours.
#include "song/instrument_record.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/machine/memory.h"
#include "song/instrument_fields.h"
#include "tests/machine_fixture.h"

namespace {
// Bytes 0-35 of the SBI image for a name, written out by hand.
struct HeaderCase {
  const char* name;
  std::vector<uint8_t> header;
};

std::vector<uint8_t> Header(std::vector<uint8_t> bytes_4_to_12) {
  std::vector<uint8_t> header{0x53, 0x42, 0x49, 0x1A};
  header.insert(header.end(), bytes_4_to_12.begin(), bytes_4_to_12.end());
  header.insert(header.end(), {'K', 'e', 'l'});
  header.resize(36, 0);
  return header;
}

const HeaderCase kHeaders[] = {
    {"abc.sbi", Header({0x07, 0x61, 0x62, 0x63, 0x2E, 0x73, 0x62, 0x69, 0x00})},
    {"a.sbi", Header({0x05, 'a', '.', 's', 'b', 'i', 0, 0, 0})},
    {"abcd.sbi", Header({0x08, 'a', 'b', 'c', 'd', '.', 's', 'b', 'i'})},
    {"abcde.sbi", Header({0x09, 'a', 'b', 'c', 'd', 'e', '.', 's', 'b'})},
    {"abcdefgh.sbi", Header({0x0C, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'})},
};

TEST(SongSbiHeaderTest, NameFieldFollowsTheLongNameRule) {
  for (const HeaderCase& c : kHeaders) {
    work_record.fill(0xCC);  // what an earlier save might have left
    FillSbiHeader(c.name);
    std::vector<uint8_t> header(work_record.begin(), work_record.begin() + kSbiInstrumentStart);
    EXPECT_EQ(header, c.header) << c.name;
    for (int i = kSbiInstrumentStart; i < kSbiRecordSize; ++i)
      EXPECT_EQ(work_record[size_t(i)], 0xCC) << c.name << " byte " << i;
  }
}

TEST(SongSbiHeaderTest, OverlongNameIsCutToTwelveCharacters) {
  work_record.fill(0xCC);
  FillSbiHeader("abcdefghijklmnopqrstuvwxyz0123456789");
  EXPECT_EQ(work_record[4], 12);
  for (int i = 16; i < kSbiInstrumentStart; ++i) EXPECT_EQ(work_record[size_t(i)], 0) << i;
  for (int i = kSbiInstrumentStart; i < kSbiRecordSize; ++i) EXPECT_EQ(work_record[size_t(i)], 0xCC) << i;
}

class SongInstrumentCopyTest : public ::testing::Test {
 protected:
  // An instrument whose 16 bytes straddle a 64 KB boundary: 5 bytes before
  // it, 11 after.
  static constexpr HugePointer kSource{0x2000, 0xFFFB};
  static constexpr uint32_t kSourceLinear = 0x2FFFB;

  void SetUp() override {
    test::ResetTestMachine();
    for (uint32_t i = 0; i < 16; ++i) machine::WriteByte(kSourceLinear + i, uint8_t(0x10 + i));
    work_record.fill(0xEE);
  }
};

TEST_F(SongInstrumentCopyTest, FetchCopiesFourteenBytesAcrossTheBoundary) {
  FetchInstrument(kSource);
  for (int n = 0; n < kTravellingInstrumentBytes; ++n) EXPECT_EQ(work_record[size_t(36 + n)], 0x10 + n) << n;
  EXPECT_EQ(work_record[50], 0xEE);
  EXPECT_EQ(work_record[51], 0xEE);
  for (int i = 0; i < kSbiInstrumentStart; ++i) EXPECT_EQ(work_record[size_t(i)], 0xEE) << i;
}

TEST_F(SongInstrumentCopyTest, StoreWritesFourteenBytesAcrossTheBoundary) {
  for (int n = 0; n < 16; ++n) work_record[size_t(36 + n)] = uint8_t(0xA0 + n);
  StoreInstrument(kSource);
  for (uint32_t n = 0; n < 14; ++n) EXPECT_EQ(machine::ReadByte(kSourceLinear + n), 0xA0 + n) << n;
  EXPECT_EQ(machine::ReadByte(kSourceLinear + 14), 0x1E);
  EXPECT_EQ(machine::ReadByte(kSourceLinear + 15), 0x1F);
  EXPECT_EQ(machine::ReadByte(kSourceLinear - 1), 0);
  // A walk that wrapped inside the segment would have written 2000:0000.
  EXPECT_EQ(machine::ReadByte(0x20000), 0);
}

TEST_F(SongInstrumentCopyTest, StoreThenFetchRoundTrips) {
  for (int n = 0; n < 14; ++n) work_record[size_t(36 + n)] = uint8_t(n * 17);
  StoreInstrument(kSource);
  SbiRecord stored = work_record;
  work_record.fill(0);
  work_record[50] = 0x5A;
  FetchInstrument(kSource);
  for (int n = 0; n < 14; ++n) EXPECT_EQ(work_record[size_t(36 + n)], stored[size_t(36 + n)]) << n;
  EXPECT_EQ(work_record[50], 0x5A);
}

TEST(SongBitFieldTest, FieldChangesKeepEveryOtherBit) {
  struct {
    uint8_t byte;
    int low_bit, width;
    uint8_t value;
    uint8_t expected;
  } const kCases[] = {
      {0xFF, 0, 4, 0x0, 0xF0},  // multiplier
      {0x00, 4, 4, 0xF, 0xF0},  // attack
      {0xA5, 6, 2, 0x1, 0x65},  // key-scale level
      {0xFF, 1, 3, 0x0, 0xF1},  // feedback
      {0xFE, 0, 1, 0x1, 0xFF},  // connection
      {0x3C, 0, 2, 0x7, 0x3F},  // value wider than the field: cut
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(WithBitField(c.byte, c.low_bit, c.width, c.value), c.expected) << int(c.byte) << " bit " << c.low_bit;
    EXPECT_EQ(BitField(c.expected, c.low_bit, c.width), c.value & ((1 << c.width) - 1));
  }
}

// The record table describes each interpreted bit once: no two fields of
// a byte overlap, and together they cover exactly the bits the layout
// interprets (byte 8/9 bits 2-7, byte 10 bits 4-7 and bytes 11-15 not).
TEST(SongInstrumentFieldsTest, TheFieldsCoverTheInterpretedBitsOnce) {
  InstrumentRecord covered{};
  auto cover = [&](const InstrumentField& field, int op) {
    uint8_t& bits = covered[size_t(RecordByte(field, op))];
    EXPECT_EQ(bits & FieldMask(field), 0) << field.name << " overlaps another field";
    bits |= FieldMask(field);
  };
  for (int op : {kModulator, kCarrier}) {
    for (const InstrumentField* field : kOperatorFields) cover(*field, op);
    for (const InstrumentField* field : kOperatorSwitches) cover(*field, op);
  }
  cover(kFeedbackField, kModulator);
  cover(kConnectionField, kModulator);
  const InstrumentRecord interpreted{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x03, 0x03, 0x0F};
  EXPECT_EQ(covered, interpreted);
  EXPECT_EQ(InterpretedBits(), interpreted);
}

TEST(SongInstrumentFieldsTest, OperatorAccessorsReachTheirOperatorsByteAndKeepTheRest) {
  InstrumentRecord record{};
  record.fill(0xA5);
  struct {
    const InstrumentField& field;
    int op;
    uint8_t value;
    int byte;
    uint8_t expected;
  } const kCases[] = {
      {kAttackField, kCarrier, 0x3, 5, 0x35},      {kAttackField, kModulator, 0xF, 4, 0xF5},
      {kScalingField, kCarrier, 0x0, 3, 0x25},     {kLevelField, kModulator, 0x3F, 2, 0xBF},
      {kTremoloField, kModulator, 0x0, 0, 0x25},   {kKeytimeField, kCarrier, 0x0, 1, 0xA5},
      {kWaveformField, kCarrier, 0x7, 9, 0xA7},  // wider than the field: cut
      {kFeedbackField, kModulator, 0x7, 10, 0xAF}, {kConnectionField, kModulator, 0x0, 10, 0xA4},
  };
  for (const auto& c : kCases) {
    const InstrumentRecord changed = WithOperatorValue(record, c.field, c.op, c.value);
    for (int n = 0; n < kInstrumentRecordSize; ++n)
      EXPECT_EQ(changed[size_t(n)], n == c.byte ? c.expected : 0xA5) << c.field.name << " byte " << n;
    EXPECT_EQ(OperatorValue(changed.data(), c.field, c.op), c.value & FieldMaximum(c.field)) << c.field.name;
  }
  // The editor shows attenuations and rates upside down, and FM on for
  // connection 0.
  EXPECT_EQ(ShownValue(kLevelField, 0), 63);
  EXPECT_EQ(ShownValue(kAttackField, 15), 0);
  EXPECT_EQ(ShownValue(kMultiplierField, 15), 15);
  EXPECT_EQ(ShownValue(kConnectionField, 0), 1);
}
}  // namespace
