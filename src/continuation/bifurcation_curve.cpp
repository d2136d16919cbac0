#include "continuation/bifurcation_curve.h"

#include <algorithm>
#include <cmath>

#include "continuation/arclength.h"
#include "continuation/orbit.h"
#include "explore/picture_frame.h"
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
    const MapImage image = ApplyPeriods(With(c, s), {s[0], s[1]}, c.period);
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
            return ApplyPeriods(With(c, t), {t[0], t[1]}, c.period);
        };
        if (k >= 2) {
            const std::array<L, 2> byInput = ImageByInput(With(c, s), k == 2 ? c.first : c.second, {s[0], s[1]}, c.period);
            e.rows[0][k] = byInput[0];
            e.rows[1][k] = byInput[1];
        }
        const double wide = 1e-6 * (1 + std::fabs(s[k]));
        const L width = L(s[k] + wide) - (s[k] - wide);
        e.rows[2][k] = (Test(c, moved(wide)) - Test(c, moved(-wide))) / width;
    }
    const L residual = SquareRoot(fx * fx + fy * fy);
    const L testScale = 1 + Magnitude(image.determinant);
    e.solved = residual <= orbitTolerance * OrbitScale({s[0], s[1]}) && Magnitude(test) <= L(1e-11) * testScale;
    e.closeEnough = residual <= roundingTolerance * OrbitScale({s[0], s[1]}) && Magnitude(test) <= L(1e-8) * testScale;
    return e;
}

// None where the corrector does not converge; `failure`, where given, says
// why the map failed on the way, where it did.
std::optional<Reached<4>> Correct(const CurveInputs& c, const State& predicted, const Vector<4>& normal,
                                  std::string* failure = nullptr)
{
    return CorrectOnPlane<4>(predicted, normal, [&](const State& s) { return Evaluate(c, s); }, roundingStep, failure);
}

State Along(const State& s, const Vector<4>& t, L arc)
{
    State next{};
    for (std::size_t k = 0; k < 4; ++k)
        next[k] = RoundToDouble(t[k] * arc + s[k]);
    return next;
}

CurvePoint PointOf(const State& s)
{
    return {s[2], s[3], {s[0], s[1]}};
}

std::string ValuesText(const CurveInputs& c, const State& s)
{
    return std::string(VariedName(c.first)) + " = " + FewestDigits(s[2]) + ", " + std::string(VariedName(c.second)) +
           " = " + FewestDigits(s[3]);
}

// The curve one way from a corrected start, until the second input leaves
// its range: its points after the start, its cusps, why it stopped early.
void FollowOneWay(const CurveInputs& c, Reached<4> here, Vector<4> t, std::vector<CurvePoint>& points,
                  std::vector<CurvePoint>& cusps, std::vector<std::string>& stopped)
{
    const double low = std::min(c.from2, c.to2), high = std::max(c.from2, c.to2);
    const double span = std::max(high - low, 1e-9);
    double step = span / 100;
    const double longest = span / 200, shortest = 1e-10 * (1 + std::fabs(c.from2));
    constexpr std::size_t mostPoints = 5000;
    for (std::size_t n = 0; n < mostPoints; ++n) {
        if (c.map.stop.StopRequested()) {
            stopped.push_back("stopped on request at " + ValuesText(c, here.state));
            return;
        }
        const State& s = here.state;
        State predicted = Along(s, t, step);
        Vector<4> normal = t;
        bool last = false;
        // Past a bound of the range: the last point on the bound itself.
        const double bound = predicted[3] > high ? high : predicted[3] < low ? low : predicted[3];
        if (bound != predicted[3] && t[3] != 0) {
            predicted = Along(s, t, (L(bound) - s[3]) / t[3]);
            predicted[3] = bound;
            normal = {0, 0, 0, 1};
            last = true;
        }
        std::string failure;
        const std::optional<Reached<4>> next = Correct(c, predicted, normal, &failure);
        if (!next || next->steps > 6) {
            step /= 2;
            if (step < shortest) {
                stopped.push_back("the curve cannot be followed past " + ValuesText(c, s) +
                                  (failure.empty() ? "" : ": " + failure));
                return;
            }
            continue;
        }
        const std::optional<Vector<4>> direction = DirectionAt<4>(next->equations, t);
        if (!direction) {
            stopped.push_back("the curve has no direction at " + ValuesText(c, next->state));
            return;
        }
        // Turned back in the inputs' plane: a cusp; but not on the range's
        // bound, where the curve ends whatever it does next (at a tongue's
        // tip at A2 = 0 it turns back along the tongue's other side).
        if (!last && t[2] * (*direction)[2] + t[3] * (*direction)[3] < 0)
            cusps.push_back(PointOf(next->state));
        points.push_back(PointOf(next->state));
        here = *next;
        t = *direction;
        if (last)
            return;
        if (next->steps <= 3)
            step = std::min(longest, step * 1.5);
    }
    stopped.push_back("more than " + std::to_string(mostPoints) + " points one way");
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
