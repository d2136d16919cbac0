#include "continuation/rounding_level.h"

#include <cmath>
#include <limits>

#include "numeric/checked.h"
#include "numeric/square_root.h"

double UnitInTheLastPlace(double value)
{
    const double size = std::fabs(value);
    return std::nextafter(size, std::numeric_limits<double>::infinity()) - size;
}

namespace {

// The change of the start, in units of its last place: one unit alone
// would leave most steps' roundings as they were (a step's increment
// changes by a hundredth of a unit), and the two runs' errors alike;
// from about a hundred units the roundings differ from the first step on,
// while the map's curvature over the change stays far below them.
constexpr double apart = 1024;

}  // namespace

Extended RoundingLevel(const MapInputs& inputs, StrobePoint u, std::int32_t period, const MapImage& image,
                       std::int64_t firstPeriod)
{
    return RoundingLevelOf([&](StrobePoint moved) { return ApplyPeriods(inputs, moved, period, firstPeriod).point; },
                           u, image);
}

Extended RoundingLevelOf(const std::function<StrobePoint(StrobePoint)>& map, StrobePoint u, const MapImage& image)
{
    using L = Extended;
    const Tangent<2>& j = image.jacobian;
    L spread = 0;
    for (const StrobePoint moved : {StrobePoint{u.x + apart * UnitInTheLastPlace(u.x), u.y},
                                    StrobePoint{u.x, u.y + apart * UnitInTheLastPlace(u.y)}}) {
        const L dx = L(moved.x) - u.x, dy = L(moved.y) - u.y;
        const StrobePoint p = map(moved);
        const L ex = L(p.x) - image.point.x - (L(j[0].dx) * dx + L(j[1].dx) * dy);
        const L ey = L(p.y) - image.point.y - (L(j[0].dy) * dx + L(j[1].dy) * dy);
        const L size = SquareRoot(ex * ex + ey * ey);
        spread = size > spread ? size : spread;
    }
    const L a = L(j[0].dx) - 1, b = j[1].dx, c = j[0].dy, d = L(j[1].dy) - 1;
    const L grid = SquareRoot(a * a + b * b + c * c + d * d) * std::fmax(UnitInTheLastPlace(u.x), UnitInTheLastPlace(u.y));
    return spread + grid;
}
