#include "platform/floating_point_environment.h"

#include <cfenv>

void SetFloatingPointEnvironment()
{
#if defined(__i386__) || defined(__x86_64__)
    // The x87 control word: 64-bit precision, round to nearest, every
    // exception masked. Set directly, since only glibc has <fpu_control.h>
    // and MinGW's start-up code sets it on the main thread only (a new
    // thread, or a library that resets it, leaves 53-bit precision).
    const unsigned short controlWord = 0x037F;
    asm volatile("fldcw %0" : : "m"(controlWord));
#endif
    std::fesetround(FE_TONEAREST);
    std::feclearexcept(FE_ALL_EXCEPT);
}
