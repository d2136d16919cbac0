/*
 * Works out both eigenvalues of a 2 × 2 Jacobian from its trace and a given determinant, then
 * sorts the pair by which of them lie outside the unit circle. Moduli are compared squared, which
 * spares a square root.
 */
#include "continuation/multipliers.h"

#include "numeric/checked.h"
#include "numeric/square_root.h"

namespace {

Extended SquaredModulus(double re, double im)
{
    return Extended(re) * re + Extended(im) * im;
}

}  // namespace

Multipliers MultipliersOf(const Tangent<2>& j, Extended determinant)
{
    using L = Extended;
    const L trace = L(j[0].dx) + j[1].dy;
    const L discriminant = trace * trace / 4 - determinant;
    if (discriminant >= 0) {
        const L root = SquareRoot(discriminant);
        // The root takes the trace's sign, so the two terms never cancel. Trace 3 and determinant
        // 2 give a discriminant of 0.25, a root of 0.5, a larger value of 2 and a smaller one of 2
        // / 2 = 1.
        const L larger = trace >= 0 ? trace / 2 + root : trace / 2 - root;
        const L smaller = larger != 0 ? determinant / larger : L(0);
        return {RoundToDouble(larger), 0, RoundToDouble(smaller), 0};
    }
    const double re = RoundToDouble(trace / 2);
    const double im = RoundToDouble(SquareRoot(-discriminant));
    return {re, im, re, -im};
}

OrbitType TypeOf(const Multipliers& m)
{
    const Extended first = SquaredModulus(m.re1, m.im1), second = SquaredModulus(m.re2, m.im2);
    if (first == 1 || second == 1)
        return OrbitType::neutral;
    const bool firstOutside = first > 1;
    const bool secondOutside = second > 1;
    const bool focus = m.im1 != 0;
    if (firstOutside && secondOutside)
        return focus ? OrbitType::unstableFocus : OrbitType::unstableNode;
    if (!firstOutside && !secondOutside)
        return focus ? OrbitType::stableFocus : OrbitType::stableNode;
    // A complex pair shares one modulus, so one inside and one outside means both are real, and
    // the real part's sign is the multiplier's.
    const double outside = firstOutside ? m.re1 : m.re2;
    return outside < 0 ? OrbitType::flipSaddle : OrbitType::saddle;
}

const char* TypeName(OrbitType type)
{
    switch (type) {
    case OrbitType::stableNode:
        return "stable-node";
    case OrbitType::stableFocus:
        return "stable-focus";
    case OrbitType::saddle:
        return "saddle";
    case OrbitType::flipSaddle:
        return "flip-saddle";
    case OrbitType::unstableNode:
        return "unstable-node";
    case OrbitType::unstableFocus:
        return "unstable-focus";
    case OrbitType::neutral:
        return "neutral";
    }
    return "";
}
