// The cyclic system of an orbit's points: its steps satisfy each row block,
// however unequal the blocks, and a multiplier of 1 makes it singular.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "continuation/cyclic_system.h"
#include "numeric/checked.h"

namespace {

using L = Extended;

// The largest of |J_j·d_j − d_(j+1) + g_j| relative to the row's size.
double WorstRow(const std::vector<Tangent<2>>& jacobians, const std::vector<Gap>& gaps, const std::vector<Gap>& d)
{
    const std::size_t n = jacobians.size();
    L worst = 0;
    for (std::size_t j = 0; j < n; ++j) {
        const Tangent<2>& t = jacobians[j];
        const Gap& next = d[(j + 1) % n];
        const L size = 1 + Abs(L(t[0].dx) * d[j][0]) + Abs(L(t[1].dx) * d[j][1]) +
                       Abs(L(t[0].dy) * d[j][0]) + Abs(L(t[1].dy) * d[j][1]) + Abs(next[0]) +
                       Abs(next[1]);
        const L r0 = L(t[0].dx) * d[j][0] + L(t[1].dx) * d[j][1] - next[0] + gaps[j][0];
        const L r1 = L(t[0].dy) * d[j][0] + L(t[1].dy) * d[j][1] - next[1] + gaps[j][1];
        const L row = (Abs(r0) > Abs(r1) ? Abs(r0) : Abs(r1)) / size;
        worst = row > worst ? row : worst;
    }
    return RoundToDouble(worst);
}

}  // namespace

TEST(CyclicSystem, ItsStepsSatisfyEveryRowBlockHoweverUnequalTheBlocks)
{
    // A saddle's periods: stretching by 1e6 and squeezing by 1e-9, turning.
    const std::vector<Tangent<2>> blocks = {
        {{{2e6, -3e-9}, {1.5e6, 4e-10}}}, {{{0.3, 0.7}, {-1.1, 2.5}}}, {{{-4e3, 1e-3}, {2e3, 5e-4}}},
        {{{1, 1e-12}, {0, 1}}},           {{{0.5, 0}, {0, 8}}},
    };
    const std::vector<Gap> gaps = {{1e-3, -2e-4}, {0.5, 0.25}, {-1e-9, 3e-9}, {7, -7}, {1e-12, 0}};
    for (std::size_t n = 1; n <= blocks.size(); ++n) {
        const std::vector<Tangent<2>> jacobians(blocks.begin(), blocks.begin() + static_cast<std::ptrdiff_t>(n));
        const std::vector<Gap> g(gaps.begin(), gaps.begin() + static_cast<std::ptrdiff_t>(n));
        const std::optional<std::vector<Gap>> d = SolveCyclic(jacobians, g);
        ASSERT_TRUE(d) << n;
        ASSERT_EQ(d->size(), n);
        EXPECT_LT(WorstRow(jacobians, g, *d), 1e-17) << n;
    }
}

TEST(CyclicSystem, AMultiplierOfOneMakesItSingular)
{
    // The blocks' product has the multiplier 1: the identity, and four
    // quarter turns; two of them, a half turn, have −1 only.
    const Tangent<2> identity{{{1, 0}, {0, 1}}};
    const Tangent<2> quarter{{{0, 1}, {-1, 0}}};
    EXPECT_FALSE(SolveCyclic({identity}, {{1, 1}}));
    EXPECT_FALSE(SolveCyclic({quarter, quarter, quarter, quarter}, {{1, 0}, {0, 1}, {1, 1}, {0, 0}}));
    EXPECT_TRUE(SolveCyclic({quarter, quarter}, {{1, 0}, {0, 1}}));
}
