// The program's access to the resident FM music driver: found among the
// software interrupts 80h-BFh by its signature, then called with the
// function number in BX and arguments in AX, CX and DX.
#pragma once

#include <cstdint>

#include "platform/fmdrv/driver_interface.h"
#include "song/huge_pointer.h"

// The text the driver carries at its signature offset in its handler's
// segment; the driver's interface spells it.
constexpr const char* driver_signature = fmdrv::kSignature;
// The interrupt every driver call goes through; set by FindDriver.
extern uint16_t driver_interrupt;

// The byte whose address the driver is given; it may write it, the
// program never reads it. It lives in the program's data segment.
HugePointer MusicStatusAddress();

void InitFmDriver();
bool FindDriver();
void SetStatusByte();
void SetClockRate(uint16_t ticks_per_second);
bool SetInstrumentTable(const HugePointer& song);
void PlayMusic(const HugePointer& song);
void StopMusic();
