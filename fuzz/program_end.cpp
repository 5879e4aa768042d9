// The program's own end caught as an exception inside a fuzz harness.

#include "fuzz/program_end.h"

#include "platform/machine/dos.h"

namespace fuzz {
namespace {

void ThrowProgramEnded() { throw ProgramEnded(); }

}  // namespace

void CatchProgramEnd() { dos::AddExitHook(ThrowProgramEnded); }

}  // namespace fuzz
