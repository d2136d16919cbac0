/*
 * Finds symmetric orbits as fixed points of the half-shift map, the negated image of half the
 * orbit's steps. A query passes through three steps: whether the symmetry can apply, Newton's
 * method for a fixed point, and the distance of that point from the one asked about. Inside
 * Newton's method a failure of the map becomes an empty result, while the plain image and the
 * rounding measure let it through to the caller.
 */
#include "continuation/symmetry.h"

#include "continuation/orbit.h"
#include "continuation/rounding_level.h"
#include "numeric/checked.h"
#include "numeric/square_root.h"

namespace {

using L = Extended;

L Length(L x, L y)
{
    return SquareRoot(x * x + y * y);
}

}  // namespace

bool SymmetryApplies(const MapInputs& inputs, std::int32_t period)
{
    return period % 2 == 1 && inputs.stepsPerPeriod % 2 == 0;
}

MapImage HalfShiftImage(const MapInputs& inputs, StrobePoint u, std::int32_t period)
{
    MapImage image = ApplyHalfPeriods(inputs, u, period);
    image.point = {-image.point.x, -image.point.y};
    for (Displacement& column : image.jacobian)
        column = {-column.dx, -column.dy};
    return image;
}

Extended HalfShiftRounding(const MapInputs& inputs, StrobePoint u, std::int32_t period, const MapImage& image)
{
    return RoundingLevelOf([&](StrobePoint moved) { return HalfShiftImage(inputs, moved, period).point; }, u, image);
}

std::optional<MapImage> HalfShiftImageWhereItHolds(const MapInputs& inputs, StrobePoint u, std::int32_t period)
{
    try {
        return HalfShiftImage(inputs, u, period);
    } catch (const StepTooSmall&) {
    } catch (const EOverflow&) {
    } catch (const EInvalidOp&) {
    } catch (const EZeroDivide&) {
    }
    // Reached only from the four failures above; any other exception passes on to the caller.
    return std::nullopt;
}

std::optional<StrobePoint> SymmetricPoint(const MapInputs& inputs, StrobePoint u, std::int32_t period)
{
    StrobePoint v = u;
    // One pass more than mostNewtonSteps, so that the point the last allowed step reaches is still
    // measured.
    for (int step = 0; step <= mostNewtonSteps; ++step) {
        const std::optional<MapImage> image = HalfShiftImageWhereItHolds(inputs, v, period);
        if (!image)
            return std::nullopt;
        const L gx = L(image->point.x) - v.x, gy = L(image->point.y) - v.y;
        const L residual = Length(gx, gy);
        const L scale = OrbitScale(v);
        if (residual <= orbitTolerance * scale)
            return v;
        // (DG − I)·dv = −(G(v) − v).
        const Tangent<2>& j = image->jacobian;
        // With g = G(v) − v the 2 × 2 system is solved by Cramer's rule: for a = d = −2, b = c = 0
        // and g = (0.2, 0) the determinant is 4 and dx = 0.4 / 4 = 0.1, which gives a·dx = −0.2 as
        // needed.
        const L a = L(j[0].dx) - 1, b = j[1].dx, c = j[0].dy, d = L(j[1].dy) - 1;
        const L determinant = a * d - b * c;
        if (determinant == 0)
            return std::nullopt;
        const L dx = (b * gy - d * gx) / determinant;
        const L dy = (c * gx - a * gy) / determinant;
        // A step this small no longer moves v, so the tolerance is out of reach; v counts only if
        // rounding explains the residual left.
        if (Length(dx, dy) <= L(roundingStep) * scale)
            return residual <= roundingMargin * HalfShiftRounding(inputs, v, period, *image) ? std::optional(v)
                                                                                               : std::nullopt;
        v = {RoundToDouble(dx + v.x), RoundToDouble(dy + v.y)};
    }
    return std::nullopt;
}

std::optional<StrobePoint> SymmetricPointOf(const MapInputs& inputs, StrobePoint u, std::int32_t period)
{
    if (!SymmetryApplies(inputs, period))
        return std::nullopt;
    const std::optional<StrobePoint> v = SymmetricPoint(inputs, u, period);
    // Newton's method may end on a symmetric orbit far from u, so convergence alone does not show
    // that u's own orbit is symmetric.
    if (v && Length(L(v->x) - u.x, L(v->y) - u.y) <= L(symmetricWithin) * OrbitScale(u))
        return v;
    return std::nullopt;
}

bool IsSymmetricOrbit(const MapInputs& inputs, StrobePoint u, std::int32_t period)
{
    return SymmetricPointOf(inputs, u, period).has_value();
}
