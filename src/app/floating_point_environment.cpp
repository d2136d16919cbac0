/*
 * Puts the calling thread into extended x87 precision with rounding to nearest, masked exceptions
 * and cleared flags.
 */
#include "app/floating_point_environment.h"

#include <cfenv>
#include <fpu_control.h>

void SetFloatingPointEnvironment()
{
    fpu_control_t control = _FPU_EXTENDED | _FPU_RC_NEAREST | _FPU_MASK_IM | _FPU_MASK_DM |
                            _FPU_MASK_ZM | _FPU_MASK_OM | _FPU_MASK_UM | _FPU_MASK_PM;
    _FPU_SETCW(control);
    // The control word above reaches only the x87 unit; fesetround sets the SSE rounding too.
    std::fesetround(FE_TONEAREST);
    std::feclearexcept(FE_ALL_EXCEPT);
}
