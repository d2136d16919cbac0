/*
 * Fixes IntegrateWith's cosine to ExtendedCos; with k below 2 nothing is stored or observed.
 */
#include "model/integrate.h"

void Integrate(const OscillatorParams& params, SamplePoint* XT, SamplePoint* XY,
               const StepObserver& observer, bool secondProcessor)
{
    IntegrateWith<ExtendedCos>(params, XT, XY, observer, secondProcessor);
}
