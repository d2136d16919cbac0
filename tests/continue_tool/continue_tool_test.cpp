// kelvora-continue as a user runs it: its orbits against kelvora-sweep's
// recorded points, the unstable ones from a grid, its usage errors and its
// failures.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <algorithm>
#include <limits>
#include <map>
#include <numbers>
#include <optional>
#include <utility>

#include <QTemporaryDir>
#include <string>
#include <vector>

#include <QImage>

#include "plot/label_font.h"
#include "plot/qt/raster_image.h"
#include "plot/raster_surface.h"
#include "support/run_tool.h"

namespace {

Outcome Continue(const QStringList& arguments)
{
    return RunTool(KELVORA_CONTINUE, arguments);
}

const std::string header = "period,turns,j,x,y,mu1_re,mu1_im,mu2_re,mu2_im,type,newton,residual,converged";

}  // namespace

TEST(ContinueTool, AnOrbitIsTheSweepsRecordedPointsAndItsTypeItsMultipliers)
{
    // The 1:3 response at A3 = 1.95: its three points, each within 1e-9 of
    // a point the sweep records once the transient has died.
    const QStringList inputs = {"--separator", ".", "--a1", "3", "--a2", "5"};
    const Outcome orbit = Continue(QStringList{"orbit"} + inputs + QStringList{"--a3", "1.95"});
    ASSERT_EQ(orbit.exitCode, 0);
    EXPECT_EQ(orbit.err, Lines{});
    ASSERT_EQ(orbit.out.size(), 4u);
    EXPECT_EQ(orbit.out[0], header);
    const Outcome sweep = RunTool(KELVORA_SWEEP, inputs + QStringList{"--vary", "a3", "1.95", "1.95", "1",
                                                                       "--transient-periods", "300", "--points", "-"});
    ASSERT_EQ(sweep.exitCode, 0);
    for (std::size_t i = 1; i < orbit.out.size(); ++i) {
        const std::vector<std::string> cells = Cells(orbit.out[i]);
        ASSERT_EQ(cells.size(), 13u);
        EXPECT_EQ(cells[0], "3");
        EXPECT_EQ(cells[1], "1");
        EXPECT_EQ(cells[2], std::to_string(i - 1));
        EXPECT_EQ(cells[9], "stable-node");
        EXPECT_LT(std::hypot(std::strtod(cells[5].c_str(), nullptr), std::strtod(cells[6].c_str(), nullptr)), 1);
        double nearest = INFINITY;
        for (std::size_t k = 1; k < sweep.out.size(); ++k) {
            const std::vector<std::string> point = Cells(sweep.out[k]);
            nearest = std::min(nearest, std::hypot(std::strtod(point[3].c_str(), nullptr) - std::strtod(cells[3].c_str(), nullptr),
                                                   std::strtod(point[4].c_str(), nullptr) - std::strtod(cells[4].c_str(), nullptr)));
        }
        EXPECT_LT(nearest, 1e-9) << orbit.out[i];
    }
    // The rows start at the point of least x.
    EXPECT_LT(std::strtod(Cells(orbit.out[1])[3].c_str(), nullptr), std::strtod(Cells(orbit.out[2])[3].c_str(), nullptr));
}

TEST(ContinueTool, StartsOverThePlaneFindTheStableAndTheUnstableOrbitsEachOnce)
{
    // At A1 = 3, A2 = 7, A3 = 2.1 the 1:3 node coexists with the 1:1 focus;
    // a saddle of period 3 lies between. Of period 3 only, each once.
    const Outcome found = Continue({"orbit", "--separator", ".", "--a1", "3", "--a2", "7", "--a3", "2.1", "--period",
                                    "3", "--starts", "20"});
    ASSERT_EQ(found.exitCode, 0);
    std::map<std::string, int> types;
    std::vector<std::string> firsts;
    for (std::size_t i = 1; i < found.out.size(); ++i) {
        const std::vector<std::string> cells = Cells(found.out[i]);
        EXPECT_EQ(cells[0], "3");
        const double mu1 = std::hypot(std::strtod(cells[5].c_str(), nullptr), std::strtod(cells[6].c_str(), nullptr));
        const double mu2 = std::hypot(std::strtod(cells[7].c_str(), nullptr), std::strtod(cells[8].c_str(), nullptr));
        EXPECT_GE(mu1, mu2);
        // The type is what the multipliers say.
        if (cells[9] == "saddle") {
            EXPECT_TRUE(mu1 > 1 && mu2 < 1 && std::strtod(cells[5].c_str(), nullptr) > 0) << found.out[i];
        } else if (cells[9].rfind("stable", 0) == 0) {
            EXPECT_LT(mu1, 1) << found.out[i];
        }
        if (cells[2] == "0") {
            ++types[cells[9]];
            firsts.push_back(cells[3] + "," + cells[4]);
        }
    }
    EXPECT_EQ(types["stable-node"], 1);
    EXPECT_GE(types["saddle"], 1);
    for (std::size_t i = 1; i < firsts.size(); ++i)
        EXPECT_NE(firsts[i], firsts[i - 1]);
}

namespace {

struct FoundOrbit {
    std::string type;
    double mu1;  // its modulus
    double mu2;
    std::vector<std::pair<double, double>> points;
};

// The orbits of a table, a row a point.
std::vector<FoundOrbit> OrbitsOf(const Lines& table)
{
    std::vector<FoundOrbit> orbits;
    for (std::size_t i = 1; i < table.size(); ++i) {
        const std::vector<std::string> c = Cells(table[i]);
        const auto number = [&](std::size_t k) { return std::strtod(c[k].c_str(), nullptr); };
        if (c[2] == "0")
            orbits.push_back({c[9], std::hypot(number(5), number(6)), std::hypot(number(7), number(8)), {}});
        orbits.back().points.push_back({number(3), number(4)});
    }
    return orbits;
}

}  // namespace

TEST(ContinueTool, StartsFindTheUnstableOrbitsOnceEachOverTheAttractingRegion)
{
    // Orbits a search over twice the run's points' span once missed: the
    // 1:3 saddle (multiplier 5,864) and the period-1 unstable focus at
    // A1 = 3, A2 = 5, A3 = 1.95, and a saddle of multiplier 1.25e4 at
    // A1 = 8, A2 = 2, A3 = 0.8492, 2e-8 from a flip saddle of its own.
    struct Case {
        QStringList inputs;
        std::string type;
        double lowest, highest;  // of μ1
    };
    const Case cases[] = {
        {{"--a1", "3", "--a2", "5", "--a3", "1.95", "--period", "3", "--starts", "20"}, "saddle", 5800, 5930},
        {{"--a1", "3", "--a2", "5", "--a3", "1.95", "--period", "1", "--starts", "20"}, "unstable-focus", 15, 16},
        {{"--a1", "8", "--a2", "2", "--a3", "0.8492", "--period", "3", "--starts", "20"}, "saddle", 1.2e4, 1.3e4},
    };
    for (const Case& c : cases) {
        const Outcome found = Continue(QStringList{"orbit", "--separator", "."} + c.inputs);
        ASSERT_EQ(found.exitCode, 0) << c.inputs.join(' ').toStdString();
        const std::vector<FoundOrbit> orbits = OrbitsOf(found.out);
        const auto sought = std::find_if(orbits.begin(), orbits.end(), [&](const FoundOrbit& o) {
            return o.type == c.type && o.mu1 >= c.lowest && o.mu1 <= c.highest;
        });
        ASSERT_NE(sought, orbits.end()) << c.inputs.join(' ').toStdString();
        // An orbit of the sweep's own runs: from its first point, each
        // period's end is its next point (within its multiplier times the
        // tolerance).
        const QString a1 = c.inputs[1], a2 = c.inputs[3], a3 = c.inputs[5];
        const std::size_t q = sought->points.size();
        const Outcome run = RunTool(KELVORA_SWEEP,
                                    {"--separator", ".", "--a1", a1, "--a2", a2, "--x0",
                                     QString::number(sought->points[0].first, 'g', 17), "--y0",
                                     QString::number(sought->points[0].second, 'g', 17), "--vary", "a3", a3, a3, "1",
                                     "--transient-periods", "0", "--periods", QString::number(q), "--points", "-"});
        ASSERT_EQ(run.exitCode, 0);
        ASSERT_EQ(run.out.size(), q + 1);
        for (std::size_t j = 1; j <= q; ++j) {
            const std::vector<std::string> point = Cells(run.out[j]);
            const auto [x, y] = sought->points[j % q];
            EXPECT_LT(std::hypot(std::strtod(point[3].c_str(), nullptr) - x, std::strtod(point[4].c_str(), nullptr) - y),
                      1e-11 * (1 + sought->mu1))
                << c.inputs.join(' ').toStdString() << " " << j;
        }
        // Each once: no two with their first points within 1e-10.
        for (std::size_t i = 0; i < orbits.size(); ++i)
            for (std::size_t k = i + 1; k < orbits.size(); ++k)
                EXPECT_GT(std::hypot(orbits[i].points[0].first - orbits[k].points[0].first,
                                     orbits[i].points[0].second - orbits[k].points[0].second),
                          1e-10)
                    << c.inputs.join(' ').toStdString();
    }
}

TEST(ContinueTool, StartsFindTheUnforcedOscillatorsOneFixedPointTheOrigin)
{
    // Without forcing, P is the flow over 2*pi/A3: its one fixed point is
    // the origin (the limit cycle's period is no divisor of it), whose
    // multipliers are those of the Runge-Kutta step of the linearised
    // system, R(h*l)^M with R(z) = 1 + z + z^2/2 + z^3/6 + z^4/24 and
    // l = (A1 +- sqrt(A1^2 - 4))/2; Newton's basin there is 1e-5 wide.
    const Outcome found = Continue({"orbit", "--separator", ".", "--a1", "3", "--a2", "0", "--a3", "1.5", "--period",
                                    "1", "--starts", "40"});
    ASSERT_EQ(found.exitCode, 0);
    const std::vector<FoundOrbit> orbits = OrbitsOf(found.out);
    ASSERT_EQ(orbits.size(), 1u);
    EXPECT_LT(std::hypot(orbits[0].points[0].first, orbits[0].points[0].second), 1e-12);
    EXPECT_EQ(orbits[0].type, "unstable-node");
    using L = long double;
    const L h = 2 * std::numbers::pi_v<L> / (L(1.5) * 256);
    const auto power = [&](L l) {
        const L z = h * l;
        return std::pow(1 + z + z * z / 2 + z * z * z / 6 + z * z * z * z / 24, L(256));
    };
    EXPECT_NEAR(orbits[0].mu1 / static_cast<double>(power((3 + std::sqrt(L(5))) / 2)), 1, 1e-9);
    EXPECT_NEAR(orbits[0].mu2 / static_cast<double>(power((3 - std::sqrt(L(5))) / 2)), 1, 1e-9);
}

TEST(ContinueTool, StartedOnASaddleTooUnstableForOneShotTheToolFindsThatSaddle)
{
    // The period-3 saddle at A1 = 8, A2 = 2, A3 = 1 (multiplier 5.7e12),
    // started on its point: that saddle, not the stable node beside it.
    const Outcome found = Continue({"orbit", "--separator", ".", "--a1", "8", "--a2", "2", "--a3", "1", "--period", "3",
                                    "--transient-periods", "0", "--x0", "-1.6756718263997867", "--y0",
                                    "0.24736405254211141"});
    ASSERT_EQ(found.exitCode, 0);
    ASSERT_EQ(found.out.size(), 4u);
    for (std::size_t i = 1; i < found.out.size(); ++i) {
        const std::vector<std::string> cells = Cells(found.out[i]);
        EXPECT_EQ(cells[9], "saddle") << found.out[i];
        EXPECT_GT(std::strtod(cells[5].c_str(), nullptr), 5e12) << found.out[i];
        // Within what rounding leaves of a period whose Jacobian reaches 1e6.
        EXPECT_LT(std::strtod(cells[11].c_str(), nullptr), 1e-8) << found.out[i];
    }
    const std::vector<std::string> first = Cells(found.out[1]);
    EXPECT_LT(std::hypot(std::strtod(first[3].c_str(), nullptr) + 1.6756718263997867,
                         std::strtod(first[4].c_str(), nullptr) - 0.24736405254211141),
              1e-9);
}

TEST(ContinueTool, UsageErrorsAndFailuresAreSaid)
{
    struct Case {
        QStringList arguments;
        int exitCode;
        Lines err;
    };
    const std::string tryHelp = "Try 'kelvora-continue --help'.";
    const std::string tooManySteps = "kelvora-continue: options --transient-periods and --steps-per-period: a run "
                                     "of (transient + 48) * M steps needs at most 2147483646";
    const Case cases[] = {
        {{}, 2, {"kelvora-continue: a command is needed first: orbit, branch or curve", tryHelp}},
        {{"--a1", "3"}, 2, {"kelvora-continue: a command is needed first: orbit, branch or curve", tryHelp}},
        {{"branches"}, 2,
         {"kelvora-continue: 'branches' is no command: the commands are orbit, branch and curve", tryHelp}},
        {{"curve", "--along", "a3", "1", "--kind", "cusp", "--second", "a2", "0", "8", "--curve", "-"}, 2,
         {"kelvora-continue: option --kind needs fold, doubling or pitchfork, not 'cusp'", tryHelp}},
        {{"curve", "--along", "a3", "1", "--kind", "fold", "--curve", "-"}, 2,
         {"kelvora-continue: option --second NAME FROM TO is required", tryHelp}},
        {{"curve", "--along", "a3", "1", "--kind", "fold", "--second", "a3", "0", "8", "--curve", "-"}, 2,
         {"kelvora-continue: options --along and --second both vary a3", tryHelp}},
        {{"curve", "--along", "a3", "1", "--kind", "fold", "--second", "a2", "0", "8"}, 2,
         {"kelvora-continue: nothing to write: give --curve", tryHelp}},
        {{"branch", "--bifurcations", "-"}, 2, {"kelvora-continue: option --along NAME TO is required", tryHelp}},
        {{"branch", "--along", "x0", "1", "--bifurcations", "-"}, 2,
         {"kelvora-continue: option --along: 'x0' is not one of a1 a2 a3", tryHelp}},
        {{"branch", "--along", "a3", "1"}, 2, {"kelvora-continue: nothing to write: give --branch, --bifurcations or --png", tryHelp}},
        {{"branch", "--along", "a3", "1", "--branch", "-", "--bifurcations", "-"}, 2,
         {"kelvora-continue: options --branch and --bifurcations both write to standard output", tryHelp}},
        {{"branch", "--along", "a3", "1", "--bifurcations", "-", "--starts", "3"}, 2,
         {"kelvora-continue: unexpected argument --starts", tryHelp}},
        {{"branch", "--along", "a3", "1", "--bifurcations", "/nonexistent/f.csv"}, 3,
         {"kelvora-continue: cannot write '/nonexistent/f.csv': No such file or directory"}},
        {{"orbit", "--period", "0"}, 2,
         {"kelvora-continue: option --period needs a whole number from 1 to 2147483647 in decimal digits, not '0'",
          tryHelp}},
        {{"orbit", "--starts", "x"}, 2,
         {"kelvora-continue: option --starts needs a whole number from 1 to 2147483647 in decimal digits, not 'x'",
          tryHelp}},
        {{"orbit", "--bogus"}, 2, {"kelvora-continue: unexpected argument --bogus", tryHelp}},
        // A step of a fiftieth of the range rounds away: no branch to follow.
        {{"branch", "--separator", ".", "--a1", "3", "--a2", "5", "--a3", "1.5", "--along", "a3", "1.5000000000000002",
          "--branch", "-"},
         2,
         {"kelvora-continue: option --along a3: the range from 1.5 to 1.5000000000000002 is narrower than a step of "
          "the branch can resolve",
          tryHelp}},
        // The run from x0, y0 takes (P + 48) * M steps: what the sweep refuses.
        {{"orbit", "--steps-per-period", "14600000"}, 2, {tooManySteps, tryHelp}},
        {{"branch", "--transient-periods", "8388560", "--along", "a3", "2", "--branch", "-"}, 2, {tooManySteps, tryHelp}},
        // A number that cannot be read, after its option: an empty one says
        // nothing of where it is.
        {{"orbit", "--a1", "abc"}, 1, {"kelvora-continue: option --a1: 'abc' is not a valid floating point value."}},
        {{"orbit", "--a1", ""}, 1, {"kelvora-continue: option --a1: '' is not a valid floating point value."}},
        {{"curve", "--separator", ".", "--along", "a3", "1", "--kind", "fold", "--second", "a2", "0", "", "--curve", "-"},
         1,
         {"kelvora-continue: option --second a2: '' is not a valid floating point value."}},
        // Steps that are fractions of a range wider than a double.
        {{"curve", "--separator", ".", "--a1", "3", "--a2", "4", "--a3", "2.1", "--along", "a3", "1.5", "--kind", "fold",
          "--second", "a1", "-1e308", "1e308", "--curve", "-"},
         2,
         {"kelvora-continue: option --second a1: the range from -1e+308 to 1e+308 is wider than the largest double",
          tryHelp}},
        {{"branch", "--separator", ".", "--a1", "1e308", "--along", "a1", "-1e308", "--branch", "-"}, 2,
         {"kelvora-continue: option --along a1: the range from 1e+308 to -1e+308 is wider than the largest double",
          tryHelp}},
        // In the chaotic band no period is seen: one must be given.
        {{"orbit", "--separator", ".", "--a1", "3", "--a2", "5", "--a3", "1.785"}, 1,
         {"kelvora-continue: the run from x0, y0 is not locked after 100 transient periods (no period up to 16 in "
          "48): give --period Q"}},
        {{"orbit", "--separator", ".", "--x0", "1e300", "--a1", "3"}, 1,
         {"kelvora-continue: the run from x0, y0 fails: Floating point overflow."}},
    };
    for (const Case& c : cases) {
        const Outcome outcome = Continue(c.arguments);
        EXPECT_EQ(outcome.exitCode, c.exitCode) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(outcome.err, c.err);
        EXPECT_EQ(outcome.out, Lines{});
    }
}

TEST(ContinueTool, TheLockedBranchLosesItsStabilityToATorusWhereTheSweepStopsLocking)
{
    // The 1:1 branch at A1 = 3, A2 = 5 from A3 = 1.5 to 2: a torus where
    // the sweep's runs turn from locked to quasi-periodic; the branch's
    // stable points are the sweep's recorded points at their inputs.
    QTemporaryDir dir;
    const QStringList inputs = {"--separator", ".", "--a1", "3", "--a2", "5"};
    const Outcome branch = RunTool(KELVORA_CONTINUE,
                                   QStringList{"branch"} + inputs +
                                       QStringList{"--a3", "1.5", "--along", "a3", "2", "--branch", "b.csv",
                                                   "--bifurcations", "f.csv"},
                                   "C.UTF-8", {}, dir.path());
    ASSERT_EQ(branch.exitCode, 0);
    EXPECT_EQ(branch.err, Lines{});
    const Lines bifurcations = SplitLines(Contents(dir.filePath("f.csv")));
    ASSERT_EQ(bifurcations.size(), 2u);
    EXPECT_EQ(bifurcations[0], "kind,a3,x,y,period,status");
    const std::vector<std::string> torus = Cells(bifurcations[1]);
    ASSERT_EQ(torus.size(), 6u);
    EXPECT_EQ(torus[0], "torus");
    EXPECT_EQ(torus[4], "1");
    EXPECT_EQ(torus[5], "located");
    const double at = std::strtod(torus[1].c_str(), nullptr);
    // Either side of it, long transients: locked, then not.
    for (const auto& [offset, kind] : {std::pair{-1e-3, "periodic"}, std::pair{1e-3, "not periodic"}}) {
        const QString a3 = QString::number(at + offset, 'g', 17);
        const Outcome sweep = RunTool(KELVORA_SWEEP, inputs + QStringList{"--vary", "a3", a3, a3, "1",
                                                                           "--transient-periods", "3000", "--runs", "-"});
        ASSERT_EQ(sweep.exitCode, 0);
        ASSERT_EQ(sweep.out.size(), 2u);
        EXPECT_EQ(Cells(sweep.out[1])[3], kind) << a3.toStdString();
    }
    // The branch's stable points, a few of them, against the sweep's last
    // recorded point at the same A3 (written with 17 digits, read back the
    // same).
    const Lines points = SplitLines(Contents(dir.filePath("b.csv")));
    ASSERT_GT(points.size(), 20u);
    EXPECT_EQ(points[0], "a3,x,y,mu1_re,mu1_im,mu2_re,mu2_im,stable,period");
    int compared = 0;
    for (std::size_t i = 1; i < points.size(); i += 9) {
        const std::vector<std::string> cells = Cells(points[i]);
        EXPECT_EQ(cells[7], std::strtod(cells[0].c_str(), nullptr) < at ? "1" : "0") << points[i];
        if (cells[7] != "1")
            continue;
        const QString a3 = QString::fromStdString(cells[0]);
        const Outcome sweep = RunTool(KELVORA_SWEEP, inputs + QStringList{"--vary", "a3", a3, a3, "1",
                                                                           "--transient-periods", "400", "--points", "-"});
        ASSERT_EQ(sweep.exitCode, 0);
        const std::vector<std::string> last = Cells(sweep.out.back());
        EXPECT_NEAR(std::strtod(last[3].c_str(), nullptr), std::strtod(cells[1].c_str(), nullptr), 1e-9) << points[i];
        EXPECT_NEAR(std::strtod(last[4].c_str(), nullptr), std::strtod(cells[2].c_str(), nullptr), 1e-9) << points[i];
        ++compared;
    }
    EXPECT_GT(compared, 5);
    // Down from A3 = 1.8, the 1:3 branch meets its fold, turns back and
    // leaves the range: the files hold it up to there, and it is said.
    const Outcome turned = RunTool(KELVORA_CONTINUE,
                                   QStringList{"branch"} + inputs +
                                       QStringList{"--a3", "1.8", "--along", "a3", "1.78", "--bifurcations", "-"},
                                   "C.UTF-8", {}, dir.path());
    EXPECT_EQ(turned.exitCode, 1);
    ASSERT_EQ(turned.out.size(), 2u);
    EXPECT_EQ(turned.out[1].substr(0, 19), "fold,1.791472444929");
    ASSERT_EQ(turned.err.size(), 1u);
    EXPECT_EQ(turned.err[0].rfind("kelvora-continue: the branch ends before a3 = 1.78: the branch leaves the range "
                                  "from 1.76 to 1.82 at a3 = 1.82", 0),
              0u)
        << turned.err[0];
}

namespace {

// A curve's first input at a value of its second, by linear interpolation
// between its points (sorted by the second); none outside them.
std::optional<double> CurveAt(const std::vector<std::pair<double, double>>& curve, double second)
{
    for (std::size_t i = 1; i < curve.size(); ++i)
        if (curve[i - 1].second <= second && second <= curve[i].second)
            return curve[i - 1].first + (curve[i].first - curve[i - 1].first) * (second - curve[i - 1].second) /
                                            (curve[i].second - curve[i - 1].second);
    return std::nullopt;
}

std::vector<std::pair<double, double>> ReadCurve(const QString& path)
{
    std::vector<std::pair<double, double>> curve;
    const Lines lines = SplitLines(Contents(path));
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::string> cells = Cells(lines[i]);
        curve.emplace_back(std::strtod(cells[0].c_str(), nullptr), std::strtod(cells[1].c_str(), nullptr));
    }
    std::sort(curve.begin(), curve.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    return curve;
}

}  // namespace

TEST(ContinueTool, TheFoldCurvesOfThe1To3TongueBoundItOnTheMap)
{
    // The 1:3 orbit at A1 = 3, A2 = 4, A3 = 2.1, followed left and right to
    // its folds, and each fold's curve in A2 from near the tongue's tip to
    // A2 = 8; against a 200 × 200 map at the same steps. No cell wholly
    // outside the curves is locked 1:3. Inside, the 1:3 orbit exists; the
    // runs from x0, y0 settle on it but where another response coexists,
    // and a run followed there from inside the tongue does settle on it.
    QTemporaryDir dir;
    const QStringList common = {"--separator", ".", "--a1", "3", "--steps-per-period", "128"};
    for (const auto& [to, file] : {std::pair{"1.5", "left.csv"}, std::pair{"3", "right.csv"}}) {
        const Outcome curve = RunTool(KELVORA_CONTINUE,
                                      QStringList{"curve"} + common +
                                          QStringList{"--a2", "4", "--a3", "2.1", "--along", "a3", to, "--kind", "fold",
                                                      "--second", "a2", "0.5", "8", "--curve", file},
                                      "C.UTF-8", {}, dir.path());
        ASSERT_EQ(curve.exitCode, 0) << file;
        EXPECT_EQ(curve.err, Lines{}) << file;
    }
    const std::vector<std::pair<double, double>> left = ReadCurve(dir.filePath("left.csv"));
    const std::vector<std::pair<double, double>> right = ReadCurve(dir.filePath("right.csv"));
    ASSERT_GT(left.size(), 100u);
    ASSERT_GT(right.size(), 100u);
    EXPECT_EQ(left.front().second, 0.5);
    EXPECT_EQ(left.back().second, 8);
    const Outcome map = RunTool(KELVORA_SWEEP, common + QStringList{"--vary", "a3", "1.5", "3", "200", "--vary", "a2",
                                                                    "0.5", "8", "200", "--runs", "map.csv"},
                                "C.UTF-8", {}, dir.path());
    ASSERT_EQ(map.exitCode, 0);
    const Lines runs = SplitLines(Contents(dir.filePath("map.csv")));
    ASSERT_EQ(runs.size(), 40001u);
    const double across = 1.5 / 199, up = 7.5 / 199;
    int inside = 0, outside = 0;
    std::vector<std::pair<double, double>> otherwise;
    for (std::size_t i = 1; i < runs.size(); ++i) {
        const std::vector<std::string> cells = Cells(runs[i]);
        const double a3 = std::strtod(cells[0].c_str(), nullptr), a2 = std::strtod(cells[1].c_str(), nullptr);
        const auto l0 = CurveAt(left, a2 - up / 2), l1 = CurveAt(left, a2 + up / 2);
        const auto r0 = CurveAt(right, a2 - up / 2), r1 = CurveAt(right, a2 + up / 2);
        if (!l0 || !l1 || !r0 || !r1)
            continue;
        const bool locked = cells[3] == "periodic" && cells[4] == "3" && cells[8] == "1";
        if (a3 - across / 2 > std::max(*l0, *l1) && a3 + across / 2 < std::min(*r0, *r1)) {
            ++inside;
            if (!locked)
                otherwise.emplace_back(a3, a2);
        } else if (a3 + across / 2 < std::min(*l0, *l1) || a3 - across / 2 > std::max(*r0, *r1)) {
            ++outside;
            EXPECT_FALSE(locked) << "outside the curves and locked 1:3 at A3 = " << a3 << ", A2 = " << a2;
        }
    }
    EXPECT_GT(inside, 20000);
    EXPECT_GT(outside, 10000);
    EXPECT_LT(otherwise.size(), inside / 100u);
    for (std::size_t k = 0; k < otherwise.size(); k += otherwise.size() / 4 + 1) {
        const auto [a3, a2] = otherwise[k];
        const Outcome followed =
            RunTool(KELVORA_SWEEP, common + QStringList{"--a2", QString::number(a2, 'g', 17), "--vary", "a3", "2.2",
                                                        QString::number(a3, 'g', 17), "40", "--follow", "--runs", "-"});
        ASSERT_EQ(followed.exitCode, 0);
        const std::vector<std::string> last = Cells(followed.out.back());
        EXPECT_EQ(last[3] + " " + last[4] + " " + last[8], "periodic 3 1") << "A3 = " << a3 << ", A2 = " << a2;
    }
}

TEST(ContinueTool, TheBifurcationDiagramDrawsStableSolidUnstableDashedAndMarksTheTorus)
{
    QTemporaryDir dir;
    const Outcome branch = RunTool(KELVORA_CONTINUE,
                                   {"branch", "--separator", ".", "--a1", "3", "--a2", "5", "--a3", "1.5", "--along",
                                    "a3", "2", "--png", "b.png"},
                                   "C.UTF-8", {}, dir.path());
    ASSERT_EQ(branch.exitCode, 0);
    const QImage picture = QImage(dir.filePath("b.png")).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(picture.size(), QSize(800, 500));
    // The plot area, the orbit diagram's: x from 90 to 780, y from 20 to 460.
    const auto inked = [&](int x) {
        for (int y = 21; y < 459; ++y)
            if (picture.pixel(x, y) == qRgb(0, 0, 0))
                return true;
        return false;
    };
    // Left of the torus (A3 = 1.77, x ≈ 466) every column has the curve;
    // right of it the dashes leave columns empty.
    for (int x = 95; x < 440; ++x)
        EXPECT_TRUE(inked(x)) << x;
    int empty = 0;
    for (int x = 520; x < 775; ++x)
        empty += !inked(x);
    EXPECT_GT(empty, 60);
    EXPECT_LT(empty, 200);
    // The torus is written beside its mark.
    RasterSurface label(LabelWidth("torus"), labelCellHeight);
    label.TextOut(0, 0, "torus");
    const QImage text = ImageOf(label).convertToFormat(QImage::Format_RGB32);
    bool found = false;
    for (int y = 20; y + text.height() < 460 && !found; ++y)
        for (int x = 440; x + text.width() < 600 && !found; ++x)
            found = picture.copy(x, y, text.width(), text.height()) == text;
    EXPECT_TRUE(found);
}

TEST(ContinueTool, AFileBeyondTheSizeLimitIsSaidNotKilledFor)
{
    // The branch's table is 50 kB, beyond 10 blocks; the orbit's rows go to
    // a file that may hold none.
    QTemporaryDir dir;
    const QString inputs = " --separator . --a1 3 --a2 5 --a3 1.5";
    const std::pair<QString, std::string> cases[] = {
        {"ulimit -f 10; \"$B\" branch" + inputs + " --along a3 2 --branch big.csv",
         "kelvora-continue: cannot write 'big.csv': File too large"},
        {"ulimit -f 0; \"$B\" orbit" + inputs + " > rows.csv",
         "kelvora-continue: cannot write to standard output: File too large"},
    };
    for (const auto& [commandLine, message] : cases) {
        const Outcome outcome = RunToolInShell(KELVORA_CONTINUE, dir.path(), commandLine);
        EXPECT_EQ(outcome.exitCode, 3) << commandLine.toStdString();
        EXPECT_EQ(outcome.err, Lines{message});
    }
    EXPECT_FALSE(QFile::exists(dir.filePath("big.csv")));
}

TEST(ContinueTool, WhereTheStepNoLongerChangesTheStateNoOrbitIsReported)
{
    // At A3 = 1e18, h = 2*pi/(A3*256) = 2.5e-20: x + h*y rounds to x, so
    // every point would be its own fixed point, of multipliers 1.
    const Outcome orbit = Continue({"orbit", "--separator", ".", "--a3", "1e18", "--period", "1"});
    EXPECT_EQ(orbit.exitCode, 1);
    EXPECT_EQ(orbit.out, Lines{});
    EXPECT_EQ(orbit.err, Lines{"kelvora-continue: at A3 = 1e+18 the step h = 2*pi/(A3*M) = 2.454369260617026e-20 no "
                               "longer changes the state: a forcing period of its steps leaves x = 0.01 as it was."});
    // A branch that reaches such inputs ends there and says so; none of its
    // points is called stable but with both multipliers inside the unit
    // circle, and none repeats the one before.
    struct Case {
        QStringList arguments;
        std::string said;
        std::string because;
    };
    const Case cases[] = {
        {{"--a3", "1.5", "--along", "a3", "1e308"}, "the branch ends before a3 = 1e308: ", ""},
        {{"--a3", "1e13", "--period", "1", "--along", "a3", "1e17"},
         "the branch ends before a3 = 1e17: the branch cannot be followed past a3 = ",
         " no longer changes the state: a forcing period of its steps leaves x = "},
    };
    for (const Case& c : cases) {
        const Outcome branch = Continue(QStringList{"branch", "--separator", ".", "--a1", "3", "--a2", "5"} + c.arguments +
                                        QStringList{"--branch", "-"});
        const std::string arguments = c.arguments.join(' ').toStdString();
        EXPECT_EQ(branch.exitCode, 1) << arguments;
        ASSERT_EQ(branch.err.size(), 1u) << arguments;
        EXPECT_EQ(branch.err[0].rfind("kelvora-continue: " + c.said, 0), 0u) << branch.err[0];
        EXPECT_NE(branch.err[0].find(c.because), std::string::npos) << branch.err[0];
        ASSERT_GT(branch.out.size(), 2u) << arguments;
        for (std::size_t i = 1; i < branch.out.size(); ++i) {
            const std::vector<std::string> cells = Cells(branch.out[i]);
            const double mu1 = std::hypot(std::strtod(cells[3].c_str(), nullptr), std::strtod(cells[4].c_str(), nullptr));
            const double mu2 = std::hypot(std::strtod(cells[5].c_str(), nullptr), std::strtod(cells[6].c_str(), nullptr));
            EXPECT_EQ(cells[7], mu1 < 1 && mu2 < 1 ? "1" : "0") << branch.out[i];
            if (i > 1) {
                EXPECT_NE(branch.out[i], branch.out[i - 1]);
            }
        }
    }
}

TEST(ContinueTool, EachCuspIsALineOfItsOwnAndATonguesTipIsNone)
{
    // The 1:1 tongue at A1 = 3: the curve of its right side's fold, down
    // to A2 = 0, ends at the tongue's tip, where it would go on up the
    // other side: the range's end, no cusp.
    QTemporaryDir dir;
    const QStringList inputs = {"curve", "--separator", ".", "--a1", "3", "--steps-per-period", "128"};
    const Outcome tip = RunTool(KELVORA_CONTINUE,
                                inputs + QStringList{"--a2", "0.3", "--a3", "0.71", "--along", "a3", "1", "--kind", "fold",
                                                     "--second", "a2", "0", "4", "--curve", "tip.csv"},
                                "C.UTF-8", {}, dir.path());
    EXPECT_EQ(tip.exitCode, 0);
    EXPECT_EQ(tip.err, Lines{});
    const std::vector<std::pair<double, double>> curve = ReadCurve(dir.filePath("tip.csv"));
    ASSERT_GT(curve.size(), 10u);
    EXPECT_EQ(curve.front().second, 0);
    // Where its left side folds twice over near A2 = 1.04, two cusps and
    // the curve's early end, each a line.
    const Outcome cusps = Continue(inputs + QStringList{"--a2", "1", "--a3", "0.6", "--along", "a3", "0.4", "--kind",
                                                        "fold", "--second", "a2", "0.9", "1.1", "--curve", "-"});
    EXPECT_EQ(cusps.exitCode, 1);
    ASSERT_EQ(cusps.err.size(), 3u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(cusps.err[i].rfind("kelvora-continue: a cusp at a3 = 0.4", 0), 0u) << cusps.err[i];
        EXPECT_NE(cusps.err[i].find(", a2 = 1.04"), std::string::npos) << cusps.err[i];
    }
    EXPECT_EQ(cusps.err[2].rfind("kelvora-continue: the curve ends early: ", 0), 0u) << cusps.err[2];
}

TEST(ContinueTool, ABranchAlongASaddleTooUnstableForOneShotStillTakesLongSteps)
{
    // The 1:3 orbits at A1 = 3, A2 = 5, A3 = 2 in A1: a closed branch
    // between folds near A1 = 2.14 and 7.13 whose saddle's multiplier
    // reaches 9e6. On P^3(u) − u its corrector lands only from a few 1e-6
    // off: the branch spent 4,875 points going round, and down to A1 = 0.2
    // its 20,000 on the saddle.
    QTemporaryDir dir;
    const QStringList inputs = {"branch", "--separator", ".", "--a1", "3", "--a2", "5", "--a3", "2.0", "--along", "a1"};
    const Outcome round = RunTool(KELVORA_CONTINUE, inputs + QStringList{"8", "--branch", "b.csv", "--bifurcations", "f.csv"},
                                  "C.UTF-8", {}, dir.path());
    EXPECT_EQ(round.exitCode, 1);
    EXPECT_EQ(round.err, Lines{"kelvora-continue: the branch ends before a1 = 8: the branch closes on itself "
                               "(between two folds) and is followed once round"});
    const Lines folds = SplitLines(Contents(dir.filePath("f.csv")));
    ASSERT_EQ(folds.size(), 3u);
    for (std::size_t i = 1; i < folds.size(); ++i) {
        EXPECT_EQ(Cells(folds[i])[0], "fold");
        EXPECT_EQ(Cells(folds[i])[5], "located");
    }
    const Lines points = SplitLines(Contents(dir.filePath("b.csv")));
    EXPECT_LT(points.size(), 1000u);
    // Its saddle's rows are orbits of the sweep's own runs: from the row's
    // point, three periods come back within what a few units of the last
    // place of each of its points leave through the multiplier.
    int saddles = 0;
    for (std::size_t i = 1; i < points.size(); i += 7) {
        const std::vector<std::string> p = Cells(points[i]);
        const double mu1 = std::strtod(p[3].c_str(), nullptr);
        if (mu1 < 1e6)
            continue;
        ++saddles;
        const double x = std::strtod(p[1].c_str(), nullptr), y = std::strtod(p[2].c_str(), nullptr);
        const Outcome run =
            RunTool(KELVORA_SWEEP, {"--separator", ".", "--a2", "5", "--a3", "2.0", "--x0", QString::fromStdString(p[1]),
                                    "--y0", QString::fromStdString(p[2]), "--vary", "a1", QString::fromStdString(p[0]),
                                    QString::fromStdString(p[0]), "1", "--transient-periods", "0", "--periods", "3",
                                    "--points", "-"});
        ASSERT_EQ(run.exitCode, 0);
        ASSERT_EQ(run.out.size(), 4u);
        const std::vector<std::string> back = Cells(run.out[3]);
        EXPECT_LT(std::hypot(std::strtod(back[3].c_str(), nullptr) - x, std::strtod(back[4].c_str(), nullptr) - y),
                  64 * std::numeric_limits<double>::epsilon() * (1 + mu1) * (1 + std::hypot(x, y)))
            << points[i];
    }
    EXPECT_GT(saddles, 3);
    // Down to A1 = 0.2: past the lower fold and up the saddle, out of the
    // range it may wander in (the upper fold lies beyond it).
    const Outcome down = RunTool(KELVORA_CONTINUE, inputs + QStringList{"0.2", "--branch", "d.csv"}, "C.UTF-8", {}, dir.path());
    EXPECT_EQ(down.exitCode, 1);
    ASSERT_EQ(down.err.size(), 1u);
    EXPECT_EQ(down.err[0].rfind("kelvora-continue: the branch ends before a1 = 0.2: the branch leaves the range from ", 0),
              0u)
        << down.err[0];
    EXPECT_LT(SplitLines(Contents(dir.filePath("d.csv"))).size(), 1000u);
}

TEST(ContinueTool, AnIsolaBetweenTwoFoldsIsFollowedOnceRound)
{
    // The 1:3 orbits at A1 = 3, A2 = 4 exist between the tongue's two folds
    // in A3: the node and the saddle are one closed branch. Followed down
    // from the node at A3 = 2.1, it turns at each fold (where A3 is
    // extremal along it, whatever the test function says) and comes back
    // to the orbit it started from, once.
    QTemporaryDir dir;
    const QStringList inputs = {"--separator", ".", "--a1", "3", "--a2", "4", "--a3", "2.1",
                                "--period", "3", "--steps-per-period", "128"};
    const Outcome branch = RunTool(KELVORA_CONTINUE,
                                   QStringList{"branch"} + inputs +
                                       QStringList{"--along", "a3", "1.2", "--branch", "b.csv", "--bifurcations", "f.csv"},
                                   "C.UTF-8", {}, dir.path());
    EXPECT_EQ(branch.exitCode, 1);
    EXPECT_EQ(branch.err, Lines{"kelvora-continue: the branch ends before a3 = 1.2: the branch closes on itself "
                                "(between two folds) and is followed once round"});
    const Lines bifurcations = SplitLines(Contents(dir.filePath("f.csv")));
    ASSERT_EQ(bifurcations.size(), 3u);
    std::vector<double> folds;
    for (std::size_t i = 1; i < 3; ++i) {
        const std::vector<std::string> fold = Cells(bifurcations[i]);
        ASSERT_EQ(fold.size(), 6u);
        EXPECT_EQ(fold[0], "fold");
        EXPECT_EQ(fold[4], "3");
        EXPECT_EQ(fold[5], "located");
        folds.push_back(std::strtod(fold[1].c_str(), nullptr));
    }
    const double left = std::min(folds[0], folds[1]), right = std::max(folds[0], folds[1]);
    const Lines points = SplitLines(Contents(dir.filePath("b.csv")));
    ASSERT_GT(points.size(), 20u);
    // The longest step is a fortieth of the range, 0.9.
    const double longest = 0.9 / 40;
    double lowest = 2.1, highest = 2.1;
    int crossings = 0, changes = 0;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const std::vector<std::string> p = Cells(points[i]);
        const double a3 = std::strtod(p[0].c_str(), nullptr);
        EXPECT_GE(a3, left - 1e-10) << points[i];
        EXPECT_LE(a3, right + 1e-10) << points[i];
        lowest = std::min(lowest, a3);
        highest = std::max(highest, a3);
        if (i > 1) {
            const std::vector<std::string> before = Cells(points[i - 1]);
            const double a3Before = std::strtod(before[0].c_str(), nullptr);
            crossings += (a3Before - 2.1) * (a3 - 2.1) < 0;
            changes += before[7] != p[7];
        }
    }
    EXPECT_LT(lowest - left, longest);
    EXPECT_LT(right - highest, longest);
    // Node to saddle at one fold, back to the node at the other; up through
    // A3 = 2.1 as the saddle and down through it as the node: once round.
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(crossings, 2);
    EXPECT_EQ(Cells(points[1])[7], "1");
    EXPECT_EQ(Cells(points.back())[7], "1");
    // It ends near a point of the node at A3 = 2.1 (round a closed branch
    // the first point may come back as another of the three).
    const Outcome node = Continue(QStringList{"orbit"} + inputs);
    ASSERT_EQ(node.exitCode, 0);
    ASSERT_EQ(node.out.size(), 4u);
    const std::vector<std::string> last = Cells(points.back());
    double nearest = 1e300;
    for (std::size_t j = 1; j < node.out.size(); ++j) {
        const std::vector<std::string> u = Cells(node.out[j]);
        nearest = std::min(nearest, std::hypot(std::strtod(u[3].c_str(), nullptr) - std::strtod(last[1].c_str(), nullptr),
                                               std::strtod(u[4].c_str(), nullptr) - std::strtod(last[2].c_str(), nullptr)));
    }
    EXPECT_LT(nearest, 10 * longest);
}

TEST(ContinueTool, ABranchThatMeetsAnOrbitOfALesserPeriodStopsThere)
{
    // At A1 = 5, A2 = 5 the 1:4 response doubles at A3 = 2.4583 and again,
    // back, at 2.5551 (both found on the period-4 branch by the test
    // function). The period-8 branch from A3 = 2.46, followed with the
    // steps of a wide range, meets the period-4 orbit it was born of within
    // a step of that second doubling, and stops there, its points all of
    // period 8.
    QTemporaryDir dir;
    const QStringList inputs = {"branch", "--separator", ".", "--a1", "5", "--a2", "5", "--transient-periods", "1000"};
    const Outcome doubled = RunTool(KELVORA_CONTINUE,
                                    inputs + QStringList{"--a3", "2.46", "--period", "8", "--along", "a3", "2.35",
                                                         "--branch", "b.csv"},
                                    "C.UTF-8", {}, dir.path());
    EXPECT_EQ(doubled.exitCode, 1);
    ASSERT_EQ(doubled.err.size(), 1u);
    const std::string said = "kelvora-continue: the branch ends before a3 = 2.35: the branch meets the orbit of period 4 at a3 = ";
    ASSERT_EQ(doubled.err[0].rfind(said, 0), 0u) << doubled.err[0];
    const double meets = std::strtod(doubled.err[0].c_str() + said.size(), nullptr);
    const Lines points = SplitLines(Contents(dir.filePath("b.csv")));
    ASSERT_GT(points.size(), 20u);
    for (std::size_t i = 1; i < points.size(); ++i)
        EXPECT_EQ(Cells(points[i])[8], "8") << points[i];
    const Outcome single = Continue(inputs + QStringList{"--a3", "2.457", "--period", "4", "--along", "a3", "2.6",
                                                         "--bifurcations", "-"});
    double back = 0;
    for (std::size_t i = 1; i < single.out.size(); ++i) {
        const std::vector<std::string> b = Cells(single.out[i]);
        if (b[0] == "doubling" && std::strtod(b[1].c_str(), nullptr) > 2.5)
            back = std::strtod(b[1].c_str(), nullptr);
    }
    ASSERT_GT(back, 2.5);
    // The longest step: a fortieth of the range, 0.11.
    EXPECT_LT(std::fabs(meets - back), 0.11 / 40);
}
