// The arclength driver and its corrector on a curve known in closed form:
// the unit circle, x² + y² = 1, followed from (1, 0) the way y grows, with
// x as its test function (zero at (0, 1)).
#include <gtest/gtest.h>

#include <cmath>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "continuation/arclength.h"
#include "continuation/period_map.h"

namespace {

using L = Extended;
using State = std::array<double, 2>;

// The residual x² + y² − 1 and its row of derivatives, (2x, 2y). One factor of each product is
// widened to Extended before it multiplies: near the circle the sum cancels almost to zero, and
// products rounded to double would leave little but their rounding error.
Equations<2> Circle(const State& s)
{
    const L value = L(s[0]) * s[0] + L(s[1]) * s[1] - 1;
    // Two verdicts on the residual close the result, the strict bound of 1e-15 before the loose
    // one of 1e-12. Both are plain bools, so swapping them would still compile.
    return {{value}, {{{2 * L(s[0]), 2 * L(s[1])}}}, Magnitude(value) <= L(1e-15), Magnitude(value) <= L(1e-12)};
}

// The problem FollowArclength is instantiated with. Members the circle has no use for answer
// neutrally: nothing is outside or refused, no step is shortened, and the test function applies
// everywhere.
struct CircleProblem {
    using Corrected = Reached<2>;
    using Point = State;
    static constexpr const char* noun = "circle";
    static constexpr const char* pointsSaid = "";
    static constexpr std::array<int, 1> testFunctions{0};
    double endX;  // where it ends, on its way round
    std::vector<std::pair<State, PointStatus>> found;

    std::optional<Corrected> Correct(const State& predicted, const Vector<2>& normal, std::string* failure) const
    {
        return CorrectOnPlane<2>(predicted, normal, Circle, 1e-16, failure);
    }
    Point PointAt(const Corrected& c) const { return c.state; }
    std::string Where(const State& s) const { return "x = " + std::to_string(s[0]); }
    // Judges the predicted point, before correction, and only while x falls. With endX = −0.5, a
    // prediction at x = −0.52 and t[0] < 0 gives {0, −0.5}: coordinate 0 and the value it ends on.
    // At the start the tangent is (0, 1), so t[0] = 0 and nothing ends.
    std::optional<std::pair<std::size_t, double>> End(const State& predicted, const Vector<2>& t) const
    {
        if (predicted[0] <= endX && t[0] < 0)
            return std::pair{std::size_t{0}, endX};
        return std::nullopt;
    }
    std::optional<std::string> Outside(const State&) const { return std::nullopt; }
    double BoundStep(double arc, const Vector<2>&) const { return arc; }
    std::optional<std::string> Refuses(const Point&) const { return std::nullopt; }
    bool Applies(std::size_t, const Point&, const Point&) const { return true; }
    L Test(std::size_t, const Point& p) const { return p[0]; }
    // The one member that changes the problem; the tests read the list back from Followed once the
    // driver returns.
    void Found(std::size_t, const Point& p, PointStatus status) { found.push_back({p, status}); }
    std::optional<std::string> Stepped(const State&, const Corrected&, double, const Vector<2>&, const Vector<2>&,
                                       bool, const std::vector<Point>&, bool&) const
    {
        return std::nullopt;
    }
};

struct Followed {
    std::vector<State> points;
    CircleProblem problem;
    std::optional<std::string> stopped;
};

Followed FollowCircle(ArclengthSettings settings)
{
    Followed f{{}, {-0.5, {}}, {}};
    // The plane through (1, 0) with normal (0, 1) is y = 0, which the circle crosses at x = 1, so
    // the guess is already the solution.
    const std::optional<Reached<2>> start = CorrectOnPlane<2>({1, 0}, {0, 1}, Circle, 1e-16);
    EXPECT_TRUE(start);
    // The list holds the start before the driver runs, so the start counts towards mostPoints.
    f.points = {start->state};
    f.stopped = FollowArclength<2>(f.problem, settings, *start, Vector<2>{0, 1}, 1, 1, f.points, StopToken{});
    return f;
}

// The values are matched to the fields of ArclengthSettings by position, so they must keep that
// order. Tests change a copy by field name.
constexpr ArclengthSettings circleSettings{20, 10, 1e-12, 1000, 6, 3, 2, 1.5, 0, 1e-10};

}  // namespace

TEST(Arclength, TheCirclesZeroOfXIsLocatedAtItsTopAndTheLastPointLandsOnTheEnd)
{
    const Followed f = FollowCircle(circleSettings);
    EXPECT_FALSE(f.stopped) << *f.stopped;
    ASSERT_EQ(f.problem.found.size(), 1u);
    const auto& [top, status] = f.problem.found.front();
    EXPECT_EQ(status, PointStatus::located);
    EXPECT_NEAR(top[0], 0, 1e-10);
    EXPECT_NEAR(top[1], 1, 1e-10);
    // Exact, since x is set to the end's value; y is solved for and gets a tolerance.
    EXPECT_EQ(f.points.back()[0], -0.5);
    EXPECT_NEAR(f.points.back()[1], std::sqrt(0.75), 1e-14);
    // The steps grow from a twentieth of the range to the longest, a tenth
    // along the tangent: an angle of at most asin(0.1) each, for a quarter
    // turn and a twelfth (π/2 + π/6).
    EXPECT_GE(f.points.size(), 22u);
    // From (1, 0) a step of 0.1 predicts (1, 0.1), corrected on y = 0.1 to an angle of asin(0.1) ≈
    // 0.10017. The whole 2π/3 ≈ 2.0944 takes at least 20.9 of these, hence 21 steps and 22 points.
    // The angles stay below π, so atan2 does not wrap.
    for (std::size_t i = 1; i < f.points.size(); ++i)
        EXPECT_LE(std::atan2(f.points[i][1], f.points[i][0]) - std::atan2(f.points[i - 1][1], f.points[i - 1][0]),
                  std::asin(0.1) + 1e-12);
}

TEST(Arclength, AZeroTheSecantStepsRunOutOnIsAGuess)
{
    ArclengthSettings settings = circleSettings;
    settings.locatingSteps = 1;
    const Followed f = FollowCircle(settings);
    ASSERT_EQ(f.problem.found.size(), 1u);
    EXPECT_EQ(f.problem.found.front().second, PointStatus::guess);
    EXPECT_STREQ(StatusName(PointStatus::guess), "guess");
    EXPECT_STREQ(StatusName(PointStatus::located), "located");
}

TEST(Arclength, ThePointLimitStopsTheCurveAndSaysSo)
{
    ArclengthSettings settings = circleSettings;
    // The start and four steps: at most about 0.4 of the 2.09 radians to the end, so the limit is
    // met first.
    settings.mostPoints = 5;
    const Followed f = FollowCircle(settings);
    EXPECT_EQ(f.points.size(), 5u);
    EXPECT_EQ(f.stopped, "more than 5 points");
}

TEST(Arclength, TheCorrectorSaysTheMapsFailuresAndThrowsOnWhatIsNoneOfThem)
{
    std::string failure;
    // The return type is spelled out because a lambda that only throws would otherwise return
    // void.
    const auto overflowing = [](const State&) -> Equations<2> { throw EOverflow(); };
    EXPECT_FALSE(CorrectOnPlane<2>({1, 0}, {0, 1}, overflowing, 1e-16, &failure));
    EXPECT_EQ(failure, "Floating point overflow");
    const auto tooSmall = [](const State&) -> Equations<2> { throw StepTooSmall("the step no longer moves it"); };
    EXPECT_FALSE(CorrectOnPlane<2>({1, 0}, {0, 1}, tooSmall, 1e-16, &failure));
    EXPECT_EQ(failure, "the step no longer moves it");
    // Memory run out, or a stop requested, is no failed correction: it
    // reaches the program's failure path, or ends the run.
    const auto outOfMemory = [](const State&) -> Equations<2> { throw std::bad_alloc(); };
    EXPECT_THROW(CorrectOnPlane<2>({1, 0}, {0, 1}, outOfMemory, 1e-16, &failure), std::bad_alloc);
    const auto stopped = [](const State&) -> Equations<2> { throw RunStopped{}; };
    EXPECT_THROW(CorrectOnPlane<2>({1, 0}, {0, 1}, stopped, 1e-16, &failure), RunStopped);
}
