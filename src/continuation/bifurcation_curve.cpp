#include "continuation/bifurcation_curve.h"

#include <algorithm>
#include <cmath>

#include "continuation/arclength.h"
#include "continuation/orbit.h"
#include "continuation/rounding_level.h"
#include "continuation/symmetry.h"
#include "explore/sweep_inputs.h"

namespace {

using L = Extended;
// The orbit's first point and the two inputs.
using State = std::array<double, 4>;

MapInputs With(const CurveInputs& c, const State& s)
{
    MapInputs map = c.map;
    InputOf(map, c.first) = s[2];
    InputOf(map, c.second) = s[3];
    return map;
}

// A pitchfork's curve is of G's equations (symmetry.h): P^q's are singular
// all along it, two branches crossing at each of its points.
bool OfHalfShift(const CurveInputs& c)
{
    return c.kind == BifurcationKind::pitchfork;
}

MapImage Image(const CurveInputs& c, const State& s)
{
    return OfHalfShift(c) ? HalfShiftImage(With(c, s), {s[0], s[1]}, c.period)
                          : ApplyPeriods(With(c, s), {s[0], s[1]}, c.period);
}

L Test(const CurveInputs& c, const MapImage& image)
{
    const Tangent<2>& j = image.jacobian;
    return TestFunction(c.kind, L(j[0].dx) + j[1].dy, image.determinant);
}

// The equations at a state and their Jacobian: the map's for the point,
// central differences for the inputs (ImageByInput's) and for the test
// function (wider ones: it is built of the Jacobian's entries).
Equations<4> Evaluate(const CurveInputs& c, const State& s)
{
    const MapImage image = Image(c, s);
    const L fx = L(image.point.x) - s[0], fy = L(image.point.y) - s[1];
    const L test = Test(c, image);
    Equations<4> e{};
    e.values = {fx, fy, test};
    const Tangent<2>& j = image.jacobian;
    e.rows[0] = {L(j[0].dx) - 1, L(j[1].dx), 0, 0};
    e.rows[1] = {L(j[0].dy), L(j[1].dy) - 1, 0, 0};
    for (std::size_t k = 0; k < 4; ++k) {
        const auto moved = [&](double by) {
            State t = s;
            t[k] = s[k] + by;
            return Image(c, t);
        };
        if (k >= 2) {
            const std::array<L, 2> byInput = ImageByInput(With(c, s), k == 2 ? c.first : c.second, {s[0], s[1]}, c.period,
                                                              OfHalfShift(c));
            e.rows[0][k] = byInput[0];
            e.rows[1][k] = byInput[1];
        }
        const double wide = 1e-6 * (1 + std::fabs(s[k]));
        const L width = L(s[k] + wide) - (s[k] - wide);
        e.rows[2][k] = (Test(c, moved(wide)) - Test(c, moved(-wide))) / width;
    }
    const L residual = SquareRoot(fx * fx + fy * fy);
    const L testScale = 1 + Magnitude(image.determinant);
    const bool orbitSolved = residual <= orbitTolerance * OrbitScale({s[0], s[1]});
    e.solved = orbitSolved && Magnitude(test) <= L(1e-11) * testScale;
    // Rounding's where within the map's own rounding there, the inputs'
    // last places included, as a branch's corrector takes it (looked at
    // only where the residual is above the tolerance: it costs two more
    // images).
    const auto rounding = [&] {
        const MapInputs map = With(c, s);
        const StrobePoint u{s[0], s[1]};
        L level = OfHalfShift(c) ? HalfShiftRounding(map, u, c.period, image) : RoundingLevel(map, u, c.period, image);
        for (std::size_t k = 2; k < 4; ++k)
            level = level + SquareRoot(e.rows[0][k] * e.rows[0][k] + e.rows[1][k] * e.rows[1][k]) * UnitInTheLastPlace(s[k]);
        return residual <= roundingMargin * level;
    };
    e.closeEnough = (orbitSolved || rounding()) && Magnitude(test) <= L(1e-8) * testScale;
    return e;
}

// None where the corrector does not converge; `failure`, where given, says
// why the map failed on the way, where it did.
std::optional<Reached<4>> Correct(const CurveInputs& c, const State& predicted, const Vector<4>& normal,
                                  std::string* failure = nullptr)
{
    return CorrectOnPlane<4>(predicted, normal, [&](const State& s) { return Evaluate(c, s); }, roundingStep, failure);
}

CurvePoint PointOf(const State& s)
{
    return {s[2], s[3], {s[0], s[1]}};
}

std::string ValuesText(const CurveInputs& c, const State& s)
{
    return InputText(c.first, s[2]) + ", " + InputText(c.second, s[3]);
}

// The first step a hundredth of the second input's range, the longest a
// two hundredth.
constexpr ArclengthSettings curveSettings{100, 200, 1e-10, 5000};

// A curve one way as the driver's problem: the orbit's equations and the
// test function's, within the second input's range, no test functions of
// its own, and a cusp where it turns back in the inputs' plane.
struct CurveProblem {
    using Corrected = Reached<4>;
    using Point = CurvePoint;
    static constexpr const char* noun = "curve";
    static constexpr const char* pointsSaid = " one way";
    static constexpr std::array<int, 0> testFunctions{};
    const CurveInputs& c;
    double low, high;
    std::vector<CurvePoint>& cusps;

    std::optional<Corrected> Correct(const State& predicted, const Vector<4>& normal, std::string* failure) const
    {
        return ::Correct(c, predicted, normal, failure);
    }
    Point PointAt(const Corrected& r) const { return PointOf(r.state); }
    std::string Where(const State& s) const { return ValuesText(c, s); }
    std::optional<std::pair<std::size_t, double>> End(const State& predicted, const Vector<4>& t) const
    {
        const double bound = predicted[3] > high ? high : predicted[3] < low ? low : predicted[3];
        if (bound != predicted[3] && t[3] != 0)
            return std::pair{std::size_t{3}, bound};
        return std::nullopt;
    }
    std::optional<std::string> Outside(const State&) const { return std::nullopt; }
    double BoundStep(double arc, const Vector<4>&) const { return arc; }
    std::optional<std::string> Refuses(const Point&) const { return std::nullopt; }
    bool Applies(std::size_t, const Point&, const Point&) const { return false; }
    L Test(std::size_t, const Point&) const { return 0; }
    void Found(std::size_t, const Point&, PointStatus) {}
    // Turned back in the inputs' plane: a cusp; but not on the range's
    // bound, where the curve ends whatever it does next (at a tongue's tip
    // at A2 = 0 it turns back along the tongue's other side).
    std::optional<std::string> Stepped(const State&, const Corrected& next, double, const Vector<4>& t,
                                       const Vector<4>& direction, bool last, const std::vector<Point>&, bool&)
    {
        if (!last && t[2] * direction[2] + t[3] * direction[3] < 0)
            cusps.push_back(PointOf(next.state));
        return std::nullopt;
    }
};

// The curve one way from a corrected start, until the second input leaves
// its range: its points after the start, its cusps, why it stopped early.
void FollowOneWay(const CurveInputs& c, const Reached<4>& here, const Vector<4>& t, std::vector<CurvePoint>& points,
                  std::vector<CurvePoint>& cusps, std::vector<std::string>& stopped)
{
    const double low = std::min(c.from2, c.to2), high = std::max(c.from2, c.to2);
    CurveProblem problem{c, low, high, cusps};
    std::vector<CurvePoint> run{PointOf(here.state)};
    if (const std::optional<std::string> why =
            FollowArclength<4>(problem, curveSettings, here, t, std::max(high - low, 1e-9), c.from2, run, c.map.stop))
        stopped.push_back(*why);
    points.assign(run.begin() + 1, run.end());
}

}  // namespace

BifurcationCurve FollowCurve(const CurveInputs& inputs)
{
    const State start{inputs.point.x, inputs.point.y, InputOf(inputs.map, inputs.first),
                      InputOf(inputs.map, inputs.second)};
    const std::optional<Reached<4>> here = Correct(inputs, start, {0, 0, 0, 1});
    if (!here)
        throw OrbitFailure{"the bifurcation at " + ValuesText(inputs, start) + " cannot be corrected onto its curve"};
    BifurcationCurve curve;
    std::vector<CurvePoint> down, up;
    for (const L way : {L(-1), L(1)}) {
        const std::optional<Vector<4>> t = DirectionAt<4>(here->equations, {0, 0, 0, way});
        if (!t) {
            curve.stopped.push_back("the curve has no direction at " + ValuesText(inputs, here->state));
            continue;
        }
        FollowOneWay(inputs, *here, *t, way < 0 ? down : up, curve.cusps, curve.stopped);
    }
    curve.points.assign(down.rbegin(), down.rend());
    curve.points.push_back(PointOf(here->state));
    curve.points.insert(curve.points.end(), up.begin(), up.end());
    return curve;
}
