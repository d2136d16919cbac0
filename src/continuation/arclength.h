#pragma once
// What pseudo-arclength continuation of a curve in N unknowns needs, for a
// branch (the orbit's point and one input) and for a bifurcation's curve
// (the point and two inputs) alike: N − 1 equations at a state, a Newton
// corrector on them and the plane across the curve's direction, and the
// direction itself, in extended precision.

#include <array>
#include <cstddef>
#include <optional>
#include <string>

#include "failure.h"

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

// Newton's method on the equations and the plane through `predicted`
// across `normal`, at most ten steps; `evaluate` gives the equations at a
// state (and may throw: no state then, but for a stop requested, which is
// thrown on). Where the equations are close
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
    } catch (const RunStopped&) {
        throw;
    } catch (...) {
        if (failure)
            *failure = CurrentFailure().Message();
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
