// work_record and the copies of an instrument between it and the song buffer.

#include "song/instrument_record.h"

#include <algorithm>

SbiRecord work_record{};

void FetchInstrument(HugePointer source) {
  HugePointer p = source;
  for (int n = 0; n < kTravellingInstrumentBytes; ++n) {
    SetInstrumentByte(n, ReadAt(p));
    StepForward(p);
  }
}

void StoreInstrument(HugePointer target) {
  HugePointer p = target;
  for (int n = 0; n < kTravellingInstrumentBytes; ++n) {
    WriteAt(p, InstrumentByte(n));
    StepForward(p);
  }
}

// The name stands length-prefixed from byte 4 on; "Kel" and the zeros that
// follow are written afterwards, so they overwrite characters 9-12 of a
// long name while byte 4 keeps its full length.
void FillSbiHeader(const std::string& name) { FillSbiHeader(work_record, name); }

void FillSbiHeader(SbiRecord& record, const std::string& name) {
  std::copy(kSbiSignature.begin(), kSbiSignature.end(), record.begin() + kSbiSignatureStart);
  std::fill(record.begin() + 4, record.begin() + 13, uint8_t(0));
  // A name string holds at most 12 characters, so nothing reaches past byte 16.
  size_t length = std::min(name.size(), size_t(kMaxFileNameLength));
  record[kSbiNameStart] = uint8_t(length);
  for (size_t i = 0; i < length; ++i) record[kSbiNameStart + 1 + i] = uint8_t(name[i]);
  record[13] = 'K';
  record[14] = 'e';
  record[15] = 'l';
  std::fill(record.begin() + 16, record.begin() + kSbiInstrumentStart, uint8_t(0));
}
