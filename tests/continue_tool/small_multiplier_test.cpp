// The smaller multiplier of strongly contracting orbits, which kelvora-continue
// finds as the determinant of P^q over the larger: against the flow's own
// area, the exponential of the divergence's integral along the orbit
// (Liouville), and against the orbit's partner under the oscillator's
// symmetry.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>
#include <vector>

#include "support/run_tool.h"

namespace {

double Number(const std::string& cell)
{
    return std::strtod(cell.c_str(), nullptr);
}

// The oscillator's flow, with the integral of its divergence A1·(1 − x²)
// carried along as a third component, by the classical Runge–Kutta method in
// long double with the C library's cosine: none of the tool's own steps.
struct FlowWithDivergence {
    long double x, y, integral;
};

FlowWithDivergence Flow(long double x, long double y, double a1, double a2, double a3, long double duration,
                        int steps)
{
    const long double h = duration / steps;
    const auto slope = [&](long double t, long double sx, long double sy) {
        const long double divergence = a1 * (1 - sx * sx);
        return FlowWithDivergence{sy, divergence * sy - sx + a2 * std::cos(a3 * t), divergence};
    };
    FlowWithDivergence s{x, y, 0};
    for (int n = 0; n < steps; ++n) {
        const long double t = n * h;
        const FlowWithDivergence k1 = slope(t, s.x, s.y);
        const FlowWithDivergence k2 = slope(t + h / 2, s.x + h / 2 * k1.x, s.y + h / 2 * k1.y);
        const FlowWithDivergence k3 = slope(t + h / 2, s.x + h / 2 * k2.x, s.y + h / 2 * k2.y);
        const FlowWithDivergence k4 = slope(t + h, s.x + h * k3.x, s.y + h * k3.y);
        s.x += h / 6 * (k1.x + 2 * k2.x + 2 * k3.x + k4.x);
        s.y += h / 6 * (k1.y + 2 * k2.y + 2 * k3.y + k4.y);
        s.integral += h / 6 * (k1.integral + 2 * k2.integral + 2 * k3.integral + k4.integral);
    }
    return s;
}

long double ForcingPeriod(double a3)
{
    return 2 * std::numbers::pi_v<long double> / a3;
}

struct OrbitRow {
    double x, y, mu1, mu2;
    std::string type;
};

OrbitRow RowOf(const std::string& line)
{
    const std::vector<std::string> cells = Cells(line);
    EXPECT_EQ(cells.size(), 13u) << line;
    EXPECT_EQ(cells[6], "0") << "a real pair: " << line;
    return {Number(cells[3]), Number(cells[4]), Number(cells[5]), Number(cells[7]), cells[9]};
}

}  // namespace

TEST(ContinueTool, TheSmallMultiplierIsTheFlowsAreaOverTheLargeOne)
{
    // ln(μ1·μ2) = ln det of P^q = ∫ A1·(1 − x²) dt over the q periods of
    // the orbit, to the error of the map's steps: at M = 256 and A1 = 8 the
    // steps' own area is off the flow's by a factor of 1.8; at M = 8192
    // (32^4 ≈ 10^6 times closer) by 3·10^-7. Under A1 = 8 a period's
    // Jacobian contracts one direction by 10^-42, and its entries have no
    // digit of μ2 left; at A1 = 5 they have lost six.
    struct Case {
        const char* a1;
        const char* a2;
        const char* a3;
        int period;
        int m;
        double tolerance;  // of ln(μ1·μ2): the determinant's relative error
    };
    const std::vector<Case> cases = {
        {"8", "2", "0.8", 2, 256, 1},     {"8", "2", "0.8", 2, 8192, 1e-6}, {"8", "2", "1.7", 5, 256, 0.05},
        {"8", "2", "1.7", 5, 8192, 1e-7}, {"5", "2", "1", 5, 8192, 1e-7},   {"5", "5", "2.455", 4, 8192, 1e-8},
        {"3", "5", "1.95", 3, 8192, 1e-9},
    };
    for (const Case& c : cases) {
        const std::string name = std::string("A1 = ") + c.a1 + ", A2 = " + c.a2 + ", A3 = " + c.a3 +
                                 ", M = " + std::to_string(c.m);
        const Outcome orbit = RunTool(KELVORA_CONTINUE, {"orbit", "--separator", ".", "--a1", c.a1, "--a2", c.a2,
                                                         "--a3", c.a3, "--period", QString::number(c.period),
                                                         "--steps-per-period", QString::number(c.m)});
        ASSERT_EQ(orbit.exitCode, 0) << name;
        ASSERT_EQ(orbit.out.size(), static_cast<std::size_t>(c.period) + 1) << name;
        const OrbitRow row = RowOf(orbit.out[1]);
        EXPECT_GT(row.mu1 * row.mu2, 0) << name << ": the determinant of a map that resolves the flow is positive";
        const double a3 = std::strtod(c.a3, nullptr);
        const FlowWithDivergence flow = Flow(row.x, row.y, std::strtod(c.a1, nullptr), std::strtod(c.a2, nullptr),
                                             a3, c.period * ForcingPeriod(a3), 32768 * c.period);
        EXPECT_NEAR(std::log(row.mu1 * row.mu2), static_cast<double>(flow.integral), c.tolerance)
            << name << ": mu1 = " << row.mu1 << ", mu2 = " << row.mu2;
    }
}

TEST(ContinueTool, SymmetricPartnersHaveTheSameSmallMultiplier)
{
    // The oscillator is unchanged by (x, y, t) → (−x, −y, t + T/2): an orbit
    // not symmetric itself has a partner, the negative of its flow half a
    // period on, with the same multipliers. At A1 = 8, A2 = 2, A3 = 0.8 the
    // two period-2 orbits are such a pair, μ2 = 1.6·10^-84 both.
    const Outcome found = RunTool(KELVORA_CONTINUE, {"orbit", "--separator", ".", "--a1", "8", "--a2", "2", "--a3",
                                                     "0.8", "--period", "2", "--starts", "10"});
    ASSERT_EQ(found.exitCode, 0);
    ASSERT_EQ(found.out.size(), 5u);
    std::vector<OrbitRow> rows;
    for (std::size_t i = 1; i < found.out.size(); ++i)
        rows.push_back(RowOf(found.out[i]));
    // Each point of the first orbit half a period on, negated, is one of the
    // second's, to the map's steps' error against the finer flow's, and none
    // of its own.
    for (int j = 0; j < 2; ++j) {
        const FlowWithDivergence half = Flow(rows[j].x, rows[j].y, 8, 2, 0.8, ForcingPeriod(0.8) / 2, 16384);
        const auto distance = [&](const OrbitRow& r) {
            return std::hypot(static_cast<double>(-half.x) - r.x, static_cast<double>(-half.y) - r.y);
        };
        EXPECT_GT(std::fmin(distance(rows[0]), distance(rows[1])), 0.1) << found.out[j + 1];
        EXPECT_LT(std::fmin(distance(rows[2]), distance(rows[3])), 1e-6) << found.out[j + 1];
    }
    EXPECT_NEAR(rows[2].mu1 / rows[0].mu1, 1, 1e-9);
    EXPECT_NEAR(rows[2].mu2 / rows[0].mu2, 1, 1e-9) << found.out[1] << "\n" << found.out[3];
}
