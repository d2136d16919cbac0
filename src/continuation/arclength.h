#pragma once
// Pseudo-arclength continuation of a curve in N unknowns, for a branch (the
// orbit's point and one input) and for a bifurcation's curve (the point and
// two inputs) alike: N − 1 equations at a state, a Newton corrector on them
// and the plane across the curve's direction, the direction itself, in
// extended precision, and the one driver that follows a problem's curve.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "failure.h"

#include "continuation/period_map.h"
#include "explore/stop_request.h"
#include "numeric/checked.h"
#include "numeric/square_root.h"

template <std::size_t N>
using Vector = std::array<Extended, N>;

// The equations at a state: their values, their Jacobian's rows, whether
// the values are small enough to count as solved there, and whether they
// are within what rounding leaves where the steps stop moving the state.
template <std::size_t N>
struct Equations {
    std::array<Extended, N - 1> values;
    std::array<Vector<N>, N - 1> rows;
    bool solved;
    bool closeEnough;
};

inline Extended Magnitude(Extended v)
{
    return v < 0 ? -v : v;
}

// Solves a·x = r by elimination with the largest pivot; false where a is
// singular.
template <std::size_t N>
bool Solve(std::array<Vector<N>, N> a, Vector<N> r, Vector<N>& x)
{
    for (std::size_t c = 0; c < N; ++c) {
        std::size_t pivot = c;
        for (std::size_t i = c + 1; i < N; ++i)
            if (Magnitude(a[i][c]) > Magnitude(a[pivot][c]))
                pivot = i;
        if (a[pivot][c] == 0)
            return false;
        std::swap(a[c], a[pivot]);
        std::swap(r[c], r[pivot]);
        for (std::size_t i = c + 1; i < N; ++i) {
            const Extended f = a[i][c] / a[c][c];
            for (std::size_t k = c; k < N; ++k)
                a[i][k] = a[i][k] - f * a[c][k];
            r[i] = r[i] - f * r[c];
        }
    }
    for (std::size_t c = N; c-- > 0;) {
        Extended sum = r[c];
        for (std::size_t k = c + 1; k < N; ++k)
            sum = sum - a[c][k] * x[k];
        x[c] = sum / a[c][c];
    }
    return true;
}

template <std::size_t N>
Extended Length(const Vector<N>& v)
{
    Extended sum = 0;
    for (const Extended& c : v)
        sum = sum + c * c;
    return SquareRoot(sum);
}

template <std::size_t N>
Vector<N> Unit(Vector<N> v)
{
    const Extended length = Length(v);
    for (Extended& c : v)
        c = c / length;
    return v;
}

// The equations' rows and a last one.
template <std::size_t N>
std::array<Vector<N>, N> WithRow(const Equations<N>& e, const Vector<N>& last)
{
    std::array<Vector<N>, N> a{};
    for (std::size_t i = 0; i + 1 < N; ++i)
        a[i] = e.rows[i];
    a[N - 1] = last;
    return a;
}

// A state the corrector reached, with its equations.
template <std::size_t N>
struct Reached {
    std::array<double, N> state;
    Equations<N> equations;
    int steps;
};

// No state, where an evaluation failed: why, where asked.
template <std::size_t N>
std::optional<Reached<N>> Failed(const Exception& f, std::string* failure)
{
    if (failure)
        *failure = f.Message();
    return std::nullopt;
}

// Newton's method on the equations and the plane through `predicted`
// across `normal`, at most ten steps; `evaluate` gives the equations at a
// state (and may fail as the map fails: an overflow, an invalid operation,
// a division by zero, a step too small; no state then; anything else, a
// stop requested or memory run out, is thrown on). Where the equations are close
// enough, rounding stops it: a step within `roundingStep` relative to the
// state, or a step that leaves the equations no smaller (the state then is
// the one before it: the noise of the map's rounding, amplified where the
// input is ill determined, as near a branch's own doubling, keeps the steps
// moving it by that noise). `failure`, where given, says why an evaluation
// threw, in the failure's own words (the map's step no longer changing the
// state, an overflow).
template <std::size_t N, typename Evaluate>
std::optional<Reached<N>> CorrectOnPlane(const std::array<double, N>& predicted, const Vector<N>& normal,
                                         Evaluate&& evaluate, double roundingStep, std::string* failure = nullptr)
{
    std::array<double, N> s = predicted;
    std::optional<Reached<N>> before;
    Extended residualBefore = 0;
    try {
        for (int step = 0; step <= 10; ++step) {
            const Equations<N> e = evaluate(s);
            Extended along = 0, size = 1;
            for (std::size_t i = 0; i < N; ++i) {
                along = along + normal[i] * (Extended(s[i]) - predicted[i]);
                size = size + Magnitude(Extended(s[i]));
            }
            const bool onPlane = Magnitude(along) <= Extended(1e-12) * size;
            if (e.solved && onPlane)
                return Reached<N>{s, e, step};
            Vector<N - 1> values{};
            for (std::size_t i = 0; i + 1 < N; ++i)
                values[i] = e.values[i];
            const Extended residual = Length<N - 1>(values);
            if (before && before->equations.closeEnough && residual >= residualBefore)
                return before;
            if (onPlane)
                before = Reached<N>{s, e, step};
            else
                before.reset();
            residualBefore = residual;
            Vector<N> r{};
            for (std::size_t i = 0; i + 1 < N; ++i)
                r[i] = -e.values[i];
            r[N - 1] = -along;
            Vector<N> delta{};
            if (!Solve<N>(WithRow(e, normal), r, delta))
                return std::nullopt;
            if (Length(delta) <= Extended(roundingStep) * size)
                return e.closeEnough ? std::optional(Reached<N>{s, e, step}) : std::nullopt;
            for (std::size_t i = 0; i < N; ++i)
                s[i] = RoundToDouble(delta[i] + s[i]);
        }
    } catch (const StepTooSmall& f) {
        return Failed<N>(f, failure);
    } catch (const EOverflow& f) {
        return Failed<N>(f, failure);
    } catch (const EInvalidOp& f) {
        return Failed<N>(f, failure);
    } catch (const EZeroDivide& f) {
        return Failed<N>(f, failure);
    }
    return std::nullopt;
}

// The curve's direction at a state, on the side of `before`.
template <std::size_t N>
std::optional<Vector<N>> DirectionAt(const Equations<N>& e, const Vector<N>& before)
{
    Vector<N> r{};
    r[N - 1] = 1;
    Vector<N> t{};
    if (!Solve<N>(WithRow(e, before), r, t))
        return std::nullopt;
    return Unit(t);
}

// The state `arc` along `t` from `s`.
template <std::size_t N>
std::array<double, N> Along(const std::array<double, N>& s, const Vector<N>& t, Extended arc)
{
    std::array<double, N> next{};
    for (std::size_t k = 0; k < N; ++k)
        next[k] = RoundToDouble(t[k] * arc + s[k]);
    return next;
}

// The driver's tunables. Steps are shares of the range the problem gives,
// the shortest relative to its origin.
struct ArclengthSettings {
    double firstStepShare;    // the first step: the range over this
    double longestStepShare;  // the longest: the range over this
    double shortestStep;      // the shortest: this times (1 + |origin|)
    std::size_t mostPoints;   // the start's included
    int slowCorrector = 6;    // more corrector steps than this: the step shrinks
    int fastCorrector = 3;    // at most this many: it grows
    double shrink = 2;
    double grow = 1.5;
    // A test function this near zero at the start: the curve starts on its
    // zero and does not find it again.
    double startsOnZero = 0;
    // A test function's zero is located within this in the arclength
    // (and so in each input): its bracket narrowed to a tenth of it, within
    // this many secant steps.
    double locatedWithin = 0;
    int locatingSteps = 80;
};

// Whether a test function's zero was located, or is where the corrector or
// the secant steps gave out: a guess.
enum class PointStatus { located, guess };
const char* StatusName(PointStatus status);  // "located", "guess"

// What the driver asks of a problem (a template's duck type: a branch, a
// bifurcation's curve):
//   Corrected: a corrected state, with .state, .equations, .steps
//   Point: what the problem keeps of one
//   noun                      "branch", "curve": the stops' texts
//   pointsSaid                what the point limit is said of ("" or " one way")
//   Correct(predicted, normal, failure*) -> optional<Corrected>
//   PointAt(Corrected) -> Point
//   Where(state) -> text naming the inputs there
//   End(predicted, direction) -> optional<pair<coordinate, value>>: the
//     range's end the prediction passes, where the last point then lies
//   Outside(state) -> optional<string>: its own stop before a step
//   BoundStep(arc, direction) -> arc: its own bound on a step
//   Refuses(Point) -> optional<string>: its own stop at a new point
//   testFunctions, Applies(i, before, after), Test(i, Point): its test
//     functions, and Found(i, Point, PointStatus) where one has a zero
//   Stepped(before, next, step, direction before, direction, last, points)
//     -> optional<string>: its own stop once a point is kept (`ends`
//     set where it ends without one)
// Follows the problem's curve from `here`, whose point is `points`' only
// one, along `t`, through `span` (the range's width) from `origin`, to the
// range's end or a stop: why it stopped there, where it did.
template <std::size_t N, typename Problem>
std::optional<std::string> FollowArclength(Problem& problem, const ArclengthSettings& settings,
                                           typename Problem::Corrected here, Vector<N> t, double span,
                                           double origin, std::vector<typename Problem::Point>& points,
                                           const StopToken& stop)
{
    using L = Extended;
    const std::string noun = problem.noun;
    double step = problem.BoundStep(span / settings.firstStepShare, t);
    const double longest = span / settings.longestStepShare;
    const double shortest = settings.shortestStep * (1 + std::fabs(origin));
    for (bool last = false; !last;) {
        const std::array<double, N>& s = here.state;
        if (stop.StopRequested())
            return "stopped on request at " + problem.Where(s);
        if (points.size() >= settings.mostPoints)
            return "more than " + std::to_string(settings.mostPoints) + " points" + problem.pointsSaid;
        if (std::optional<std::string> outside = problem.Outside(s))
            return outside;
        std::array<double, N> predicted = Along<N>(s, t, step);
        Vector<N> normal = t;
        // Past the range's end: the last point at the end itself.
        if (const auto end = problem.End(predicted, t)) {
            const auto [k, value] = *end;
            predicted = Along<N>(s, t, (L(value) - s[k]) / t[k]);
            predicted[k] = value;
            normal = {};
            normal[k] = 1;
            last = true;
        }
        std::string failure;
        const std::optional<typename Problem::Corrected> next = problem.Correct(predicted, normal, &failure);
        // Where a step no longer moves the state, the curve would stand
        // still, point after point.
        if (next && next->state == s)
            return "the " + noun + "'s steps no longer move it at " + problem.Where(s);
        if (!next || next->steps > settings.slowCorrector) {
            last = false;
            step /= settings.shrink;
            if (step < shortest)
                return "the " + noun + " cannot be followed past " + problem.Where(s) +
                       (failure.empty() ? "" : ": " + failure);
            continue;
        }
        const std::optional<Vector<N>> direction = DirectionAt<N>(next->equations, t);
        if (!direction)
            return "the " + noun + " has no direction at " + problem.Where(next->state);
        const typename Problem::Point before = points.back();
        const typename Problem::Point after = problem.PointAt(*next);
        if (std::optional<std::string> refused = problem.Refuses(after))
            return refused;
        // Each test function that changed sign: its zero, by the secant
        // rule (Illinois) along the arclength from the point before.
        Vector<N> chord{};
        for (std::size_t k = 0; k < N; ++k)
            chord[k] = L(next->state[k]) - s[k];
        const L arc = Length<N>(chord);
        for (std::size_t i = 0; i < problem.testFunctions.size(); ++i) {
            if (!problem.Applies(i, before, after))
                continue;
            L lowArc = 0, highArc = arc;
            L lowTest = problem.Test(i, before), highTest = problem.Test(i, after);
            if ((lowTest < 0) == (highTest < 0) || lowTest == 0)
                continue;
            if (points.size() == 1 && Magnitude(lowTest) < L(settings.startsOnZero))
                continue;
            typename Problem::Point found = after;
            bool corrected = true, zero = false;
            int side = 0;
            const auto bracketed = [&] { return !(highArc - lowArc > L(settings.locatedWithin) * 0.1); };
            for (int n = 0; n < settings.locatingSteps && !bracketed(); ++n) {
                L at = highArc - highTest * (highArc - lowArc) / (highTest - lowTest);
                if (!(at > lowArc && at < highArc))
                    at = (lowArc + highArc) / 2;
                const std::optional<typename Problem::Corrected> c = problem.Correct(Along<N>(s, t, at), t, nullptr);
                corrected = c.has_value();
                if (!corrected)
                    break;
                found = problem.PointAt(*c);
                const L value = problem.Test(i, found);
                if ((value < 0) == (lowTest < 0)) {
                    lowArc = at;
                    lowTest = value;
                    if (side == -1)
                        highTest = highTest / 2;
                    side = -1;
                } else {
                    highArc = at;
                    highTest = value;
                    if (side == 1)
                        lowTest = lowTest / 2;
                    side = 1;
                }
                zero = value == 0;
                if (zero)
                    break;
            }
            const PointStatus status = corrected && (zero || bracketed()) ? PointStatus::located : PointStatus::guess;
            problem.Found(i, found, status);
        }
        points.push_back(after);
        bool ends = false;
        if (std::optional<std::string> stopped = problem.Stepped(s, *next, step, t, *direction, last, points, ends))
            return stopped;
        if (ends)
            return std::nullopt;
        const int steps = next->steps;
        here = *next;
        t = *direction;
        if (steps <= settings.fastCorrector)
            step = problem.BoundStep(std::min(longest, step * settings.grow), t);
    }
    return std::nullopt;
}
