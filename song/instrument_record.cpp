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
void FillSbiHeader(const std::string& name) {
  std::copy(kSbiSignature.begin(), kSbiSignature.end(), work_record.begin() + kSbiSignatureStart);
  std::fill(work_record.begin() + 4, work_record.begin() + 13, uint8_t(0));
  // A name string holds at most 12 characters, so nothing reaches past byte 16.
  size_t length = std::min(name.size(), size_t(kMaxFileNameLength));
  work_record[kSbiNameStart] = uint8_t(length);
  for (size_t i = 0; i < length; ++i) work_record[kSbiNameStart + 1 + i] = uint8_t(name[i]);
  work_record[13] = 'K';
  work_record[14] = 'e';
  work_record[15] = 'l';
  std::fill(work_record.begin() + 16, work_record.begin() + kSbiInstrumentStart, uint8_t(0));
}
