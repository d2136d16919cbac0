#pragma once
// A branch of periodic orbits followed in one input (A1, A2 or A3; for A3
// the map's period and step change with it, m stays) by pseudo-arclength
// continuation: a tangent predictor, a Newton corrector on the orbit's
// equations and the arclength's, a step that grows and shrinks with the
// corrector's effort, through folds. Along it, test functions of the
// multipliers locate folds (a multiplier through +1), period doublings
// (through −1), tori (a complex pair through the unit circle) and, on a
// branch of symmetric orbits, pitchforks (symmetry.h).

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "continuation/arclength.h"
#include "continuation/multipliers.h"
#include "continuation/period_map.h"
#include "explore/stop_request.h"
#include "run/run_inputs.h"

// The input a branch is followed in, of the map's inputs.
double& InputOf(MapInputs& inputs, Field along);
// "a3 = 1.5": an input and its value, as the texts say them.
std::string InputText(Field input, double value);
inline double InputOf(const MapInputs& inputs, Field along)
{
    return along == Field::ea1 ? inputs.A1 : along == Field::ea2 ? inputs.A2 : inputs.A3;
}

struct BranchPoint {
    double value;  // the input's
    StrobePoint point;  // the orbit's first point
    Multipliers multipliers;
    Extended trace;
    Extended determinant;
    bool stable;
    // x of the orbit's q points, the first point's first.
    std::vector<double> xs;
    // Of a symmetric orbit (symmetry.h), the trace and the determinant of
    // G's Jacobian.
    std::optional<std::array<Extended, 2>> halfShift;
};

enum class BifurcationKind { fold, doubling, torus, pitchfork };
const char* KindName(BifurcationKind kind);  // "fold", "doubling", "torus", "pitchfork"

// The test function of a kind from the Jacobian's trace and determinant,
// zero where the orbit bifurcates so: (μ1 − 1)(μ2 − 1) for a fold,
// (μ1 + 1)(μ2 + 1) for a doubling, |μ|² − 1 (of a complex pair) for a torus,
// all of P^q's; for a pitchfork, of G's (λ1 + 1)(λ2 + 1) (symmetry.h).
Extended TestFunction(BifurcationKind kind, Extended trace, Extended determinant);

// The derivative by an input of P^q at u (from period `firstPeriod`), by
// central differences (the orbit's own equations are solved to the last
// digits all the same; this steers Newton's steps only). Of G (symmetry.h)
// where `halfShift`.
std::array<Extended, 2> ImageByInput(const MapInputs& map, Field input, StrobePoint u, std::int32_t period,
                                     bool halfShift = false, std::int64_t firstPeriod = 0);

struct Bifurcation {
    BifurcationKind kind;
    BranchPoint at;
    std::int32_t period;
    PointStatus status;
};

struct Branch {
    std::int32_t period = 1;
    std::vector<BranchPoint> points;
    std::vector<Bifurcation> bifurcations;
    // Why it ended before `to`, where it did.
    std::optional<std::string> stopped;
};

struct BranchInputs {
    MapInputs map;  // the input followed at its start
    Field along = Field::ea3;
    double to = 0;
    std::int32_t period = 1;
    StrobePoint start{};  // near an orbit of that period at the start
    // Where the branch is followed only to its first bifurcation of a kind
    // (a fold's search ends at a pitchfork too: at both, a multiplier of
    // P^q passes +1, and a fold is not started from a pitchfork).
    std::optional<BifurcationKind> until;
    // The longest step in the input, where what is looked for may lie
    // closer together than the steps along the arclength (0: no bound but
    // theirs, a tenth of the range).
    double longestInputStep = 0;
    // The way to set out (the orbit's point and the input), where the
    // input's own way says nothing: off a period doubling the doubled
    // branch leaves across the input, which barely moves.
    std::optional<Vector<3>> setOut;
    // Whether the branch is of symmetric orbits (symmetry.h), where the way
    // it starts says so (off a pitchfork it is not, however close its first
    // orbit lies to its partner); as its first orbit is, where it does not.
    std::optional<bool> symmetric;
};

// A point of the branch's space: the orbit's first point and the input.
using BranchState = std::array<double, 3>;

// The branch's point on the plane through `predicted` across `normal`, by
// Newton's method on P^q(u) − u = 0 and the plane; none where it does not
// converge.
std::optional<BranchState> CorrectOnBranch(const BranchInputs& inputs, const BranchState& predicted,
                                           const Vector<3>& normal);

// The branch of the orbit of period q near `start`, at `map`, followed in
// `along` to `to`, the rest as they come.
BranchInputs BranchOf(const MapInputs& map, Field along, double to, std::int32_t period, StrobePoint start);

// Whether a branch can be followed from `from` to `to`: its first step, a
// fiftieth of the range, moves the input. Across a range narrower than
// that (TO a few units of the last place away, or `from` itself) the
// branch is its first point alone.
bool StepsResolve(double from, double to);

// Where a located bifurcation lies in the input: within this.
inline constexpr double locatedWithin = 1e-10;

// Follows the branch from the orbit near `start` to `to` (or where it cannot
// be followed further: said in `stopped`). Throws OrbitFailure when there is
// no orbit to start from. Asked to stop (the map's stop), it ends where it
// is between its steps (said in `stopped`), and within one throws
// RunStopped.
Branch FollowBranch(const BranchInputs& inputs);
