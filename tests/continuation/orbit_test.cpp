// Periodic orbits of the stroboscopic map against what is known without the
// code: the closed form of the linear oscillator, differences of the map,
// the sweep's own runs and their exponents.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <numbers>
#include <vector>

#include "continuation/branch.h"
#include "continuation/orbit.h"
#include "explore/rotation.h"
#include "explore/run_class.h"
#include "explore/stroboscopic_run.h"

namespace {

using L = long double;
using Matrix = std::array<std::array<L, 2>, 2>;

}  // namespace

TEST(Orbit, WithA1ZeroTheMapIsAffineAndItsFixedPointAndMultipliersAreTheStepsOwn)
{
    // x'' + x = A2·cos(A3·t): the Runge–Kutta step of u' = A·u + b(t) is
    // u ↦ S·u + s(t), S = I + hA + (hA)²/2 + (hA)³/6 + (hA)⁴/24, worked out
    // here from the step's formulas; one period is m of them.
    const double A2 = 1.5, A3 = 1.3;
    const int m = 64;
    const L h = 2 * std::numbers::pi_v<L> / (L(A3) * m);
    const auto forcing = [&](L t) { return L(A2) * std::cos(L(A3) * t); };
    // The step of the affine system, by its stages: k1 = A·u + b(t), …
    const auto step = [&](std::array<L, 2> u, L t) {
        const auto f = [&](std::array<L, 2> v, L tt) { return std::array<L, 2>{v[1], -v[0] + forcing(tt)}; };
        const auto k1 = f(u, t);
        const auto k2 = f({u[0] + h / 2 * k1[0], u[1] + h / 2 * k1[1]}, t + h / 2);
        const auto k3 = f({u[0] + h / 2 * k2[0], u[1] + h / 2 * k2[1]}, t + h / 2);
        const auto k4 = f({u[0] + h * k3[0], u[1] + h * k3[1]}, t + h);
        return std::array<L, 2>{u[0] + h / 6 * (k1[0] + 2 * k2[0] + 2 * k3[0] + k4[0]),
                                u[1] + h / 6 * (k1[1] + 2 * k2[1] + 2 * k3[1] + k4[1])};
    };
    // P(u) = S^m·u + c: c is P(0), S^m's columns P(e) − c.
    const auto period = [&](std::array<L, 2> u) {
        for (int n = 0; n < m; ++n)
            u = step(u, n * h);
        return u;
    };
    const std::array<L, 2> c = period({0, 0});
    const std::array<L, 2> e1 = period({1, 0}), e2 = period({0, 1});
    const Matrix Sm{{{e1[0] - c[0], e2[0] - c[0]}, {e1[1] - c[1], e2[1] - c[1]}}};
    // u* = (I − S^m)^(−1)·c.
    const L a = 1 - Sm[0][0], b = -Sm[0][1], cc = -Sm[1][0], d = 1 - Sm[1][1];
    const L det = a * d - b * cc;
    const L x = (d * c[0] - b * c[1]) / det;
    const L y = (a * c[1] - cc * c[0]) / det;
    const std::complex<L> trace = Sm[0][0] + Sm[1][1];
    const L determinant = Sm[0][0] * Sm[1][1] - Sm[0][1] * Sm[1][0];
    const std::complex<L> root = std::sqrt(trace * trace / L(4) - determinant);
    const std::complex<L> mu = trace / L(2) + root;

    const Orbit orbit = FindOrbit({0, A2, A3, m}, {0.3, -0.2}, 1);
    ASSERT_EQ(orbit.points.size(), 1u);
    EXPECT_NEAR(orbit.points[0].x, static_cast<double>(x), 1e-12);
    EXPECT_NEAR(orbit.points[0].y, static_cast<double>(y), 1e-12);
    // A complex pair just inside the unit circle: Runge–Kutta damps a little.
    EXPECT_NEAR(orbit.multipliers.re1, static_cast<double>(mu.real()), 1e-12);
    EXPECT_NEAR(std::fabs(orbit.multipliers.im1), std::fabs(static_cast<double>(mu.imag())), 1e-12);
    EXPECT_EQ(orbit.multipliers.re2, orbit.multipliers.re1);
    EXPECT_EQ(orbit.multipliers.im2, -orbit.multipliers.im1);
    EXPECT_EQ(orbit.type, OrbitType::stableFocus);
    EXPECT_LT(std::abs(mu), 1);
    EXPECT_GT(std::abs(mu), 1 - 1e-6);
    EXPECT_FALSE(orbit.roundingStopped);
    EXPECT_LE(orbit.residual, 1e-12 * (1 + std::hypot(orbit.points[0].x, orbit.points[0].y)));
    // Affine: Newton lands in one step (and one to see it).
    EXPECT_LE(orbit.newtonSteps, 2);
}

TEST(Orbit, TheJacobianIsTheMapsDerivativeByDifferences)
{
    for (const std::int32_t q : {1, 3}) {
        const MapInputs inputs{3, 5, 1.95, 128};
        const StrobePoint u{0.7, -1.1};
        const MapImage image = ApplyPeriods(inputs, u, q);
        for (const double epsilon : {1e-5, 1e-6}) {
            const auto at = [&](double dx, double dy) { return ApplyPeriods(inputs, {u.x + dx, u.y + dy}, q).point; };
            const StrobePoint xp = at(epsilon, 0), xm = at(-epsilon, 0), yp = at(0, epsilon), ym = at(0, -epsilon);
            const double differences[2][2] = {{(xp.x - xm.x) / (2 * epsilon), (yp.x - ym.x) / (2 * epsilon)},
                                              {(xp.y - xm.y) / (2 * epsilon), (yp.y - ym.y) / (2 * epsilon)}};
            const double jacobian[2][2] = {{image.jacobian[0].dx, image.jacobian[1].dx},
                                           {image.jacobian[0].dy, image.jacobian[1].dy}};
            double largest = 0;
            for (auto& row : jacobian)
                for (double v : row)
                    largest = std::max(largest, std::fabs(v));
            for (int i = 0; i < 2; ++i)
                for (int j = 0; j < 2; ++j)
                    EXPECT_NEAR(jacobian[i][j], differences[i][j], 1e-6 * (1 + largest)) << q << " " << epsilon;
        }
    }
}

TEST(Orbit, ALockedRunsOrbitIsItsRecordedPointsAndItsMultipliersItsExponents)
{
    // 1:1 at A3 = 1.6 and 1:3 at A3 = 1.95 (A1 = 3, A2 = 5): the orbit from
    // where the run is after its transient holds every recorded point to
    // 1e-9, its ratio is the run's, and ln|μ|/(qT) are the run's exponents.
    for (const double A3 : {1.6, 1.95}) {
        StroboscopicInputs in{0.01, 0.01, 3, 5, A3, 128, 300, 120, true};
        const StroboscopicRun run = RunStroboscopic(in);
        const RunClass runClass = Classify(run);
        ASSERT_EQ(runClass.kind, RunClass::Kind::periodic) << A3;
        const Rotation rotation = RotationOf(run, runClass);
        const Orbit orbit = FindOrbit({3, 5, A3, 128}, run.points.back(), runClass.period);
        ASSERT_EQ(static_cast<int>(orbit.points.size()), runClass.period);
        ASSERT_TRUE(orbit.turns && rotation.turns) << A3;
        EXPECT_EQ(*orbit.turns, *rotation.turns) << A3;
        for (const StrobePoint& p : run.points) {
            double nearest = INFINITY;
            for (const StrobePoint& o : orbit.points)
                nearest = std::min(nearest, std::hypot(p.x - o.x, p.y - o.y));
            EXPECT_LT(nearest, 1e-9) << A3;
        }
        EXPECT_TRUE(orbit.type == OrbitType::stableNode || orbit.type == OrbitType::stableFocus) << A3;
        const double T = *run.h * 128 * runClass.period;
        const double first = std::log(std::hypot(orbit.multipliers.re1, orbit.multipliers.im1)) / T;
        const double second = std::log(std::hypot(orbit.multipliers.re2, orbit.multipliers.im2)) / T;
        EXPECT_NEAR(*run.lyapunov, first, 1e-3 * (1 + std::fabs(first))) << A3;
        EXPECT_NEAR(*run.lyapunov2, second, 1e-2 * (1 + std::fabs(second))) << A3;
    }
}

TEST(Orbit, NewtonsFailuresAreSaid)
{
    // From a point the map throws to infinity within its first steps.
    try {
        FindOrbit({3, 5, 1.6, 128}, {1e200, 1e200}, 1);
        FAIL() << "an orbit from 1e200";
    } catch (const OrbitFailure& failure) {
        EXPECT_EQ(failure.message.rfind("the map fails from (1e+200, 1e+200): ", 0), 0u) << failure.message;
    }
}

TEST(Orbit, AMultiplierOnTheUnitCircleIsNeitherStableNorUnstable)
{
    const std::pair<Multipliers, OrbitType> cases[] = {
        {{1, 0, 1, 0}, OrbitType::neutral},          {{1, 0, 0.5, 0}, OrbitType::neutral},
        {{-1, 0, 0.5, 0}, OrbitType::neutral},       {{2, 0, 1, 0}, OrbitType::neutral},
        {{0.5, 0, 0.25, 0}, OrbitType::stableNode},  {{2, 0, 0.5, 0}, OrbitType::saddle},
        {{-2, 0, 0.5, 0}, OrbitType::flipSaddle},    {{0.5, 0.5, 0.5, -0.5}, OrbitType::stableFocus},
    };
    for (const auto& [multipliers, type] : cases)
        EXPECT_STREQ(TypeName(TypeOf(multipliers)), TypeName(type)) << multipliers.re1 << " " << multipliers.re2;
}

TEST(Orbit, APeriodThatLeavesTheStateAsItWasIsNoPeriodOfTheMap)
{
    // h = 2*pi/(A3*256): at A3 = 1e18, h*y and h*y' are far below half a unit
    // of the last place of x = y = 0.01; at the origin without forcing the
    // state rests, as the oscillator does.
    EXPECT_THROW(ApplyPeriods({3, 5, 1e18, 256}, {0.01, 0.01}, 1), StepTooSmall);
    EXPECT_THROW(ApplyPeriods({3, 0, 1e18, 256}, {0.01, 0.01}, 1), StepTooSmall);
    const MapImage rest = ApplyPeriods({3, 0, 1e18, 256}, {0, 0}, 1);
    EXPECT_EQ(rest.point.x, 0);
    EXPECT_EQ(rest.point.y, 0);
    EXPECT_NO_THROW(ApplyPeriods({3, 5, 1e12, 256}, {0.01, 0.01}, 1));
    try {
        FindOrbit({3, 5, 1e18, 256}, {0.01, 0.01}, 1);
        FAIL() << "an orbit at A3 = 1e18";
    } catch (const OrbitFailure& failure) {
        EXPECT_NE(failure.message.find("no longer changes the state"), std::string::npos) << failure.message;
    }
}

TEST(Orbit, ASaddleTooUnstableForOneShotIsSolvedAsItsPointsAtOnce)
{
    // At A1 = 8, A2 = 2, A3 = 1 a period-3 saddle lies between the points
    // of the 1:3 node on their invariant circle, its multiplier near
    // 5.7e12: one unit of the last place of u moves P^3(u) by 1e-3, and
    // Newton's steps on P^3(u) − u, started on it, land on the node.
    const MapInputs map{8, 2, 1, 256};
    const StrobePoint start{-1.6756718263997867, 0.24736405254211141};
    const Orbit orbit = FindOrbit(map, start, 3);
    ASSERT_EQ(orbit.period, 3);
    ASSERT_EQ(orbit.points.size(), 3u);
    EXPECT_EQ(orbit.type, OrbitType::saddle);
    EXPECT_LT(std::hypot(orbit.points[0].x - start.x, orbit.points[0].y - start.y), 1e-9);
    // Each point's period takes it to the next within what rounding leaves:
    // a few units of the last place of a point, through that period's
    // Jacobian. The unstable direction carried round by the three
    // Jacobians (its growth over the last round, with a direction
    // contracted by 1e-50 long gone) is the multiplier.
    std::array<L, 2> v{1, 0};
    L growth = 1;
    for (int round = 0; round < 2; ++round) {
        growth = 1;
        for (int j = 0; j < 3; ++j) {
            const StrobePoint p = orbit.points[j], next = orbit.points[(j + 1) % 3];
            const MapImage image = ApplyPeriods(map, p, 1, j);
            const Tangent<2>& t = image.jacobian;
            const double size = std::fabs(t[0].dx) + std::fabs(t[1].dx) + std::fabs(t[0].dy) + std::fabs(t[1].dy);
            const double ulp = std::numeric_limits<double>::epsilon() * (1 + std::hypot(p.x, p.y));
            EXPECT_LE(std::hypot(image.point.x - next.x, image.point.y - next.y), 4 * ulp * (1 + size)) << j;
            const std::array<L, 2> w{t[0].dx * v[0] + t[1].dx * v[1], t[0].dy * v[0] + t[1].dy * v[1]};
            const L length = std::sqrt(w[0] * w[0] + w[1] * w[1]);
            growth *= length;
            v = {w[0] / length, w[1] / length};
        }
    }
    EXPECT_NEAR(orbit.multipliers.re1 / static_cast<double>(growth), 1, 1e-9);
    EXPECT_GT(orbit.multipliers.re1, 5e12);
    EXPECT_LT(orbit.multipliers.re1, 6.5e12);
    EXPECT_LT(std::fabs(orbit.multipliers.re2), 1);
}
