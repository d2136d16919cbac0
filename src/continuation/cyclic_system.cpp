/*
 * Finds the Newton steps for all points of an orbit together. SolveCyclic solves a single piece
 * directly as a 2 × 2 system; for more it negates the gaps, has CyclicMatrix lay out the Jacobians
 * and hands both to SolveSparse. A singular system comes back as an empty optional at each level.
 */
#include "continuation/cyclic_system.h"

#include <cstddef>
#include <utility>

namespace {

using L = Extended;

std::optional<std::vector<Gap>> SolveOne(const Tangent<2>& j, const Gap& g)
{
    const L a = L(j[0].dx) - 1, b = j[1].dx, c = j[0].dy, d = L(j[1].dy) - 1;
    const L determinant = a * d - b * c;
    if (determinant == 0)
        return std::nullopt;
    // Cramer's rule with the minus of −g already multiplied in, which is why the terms in g[0] and
    // g[1] look reversed.
    return std::vector<Gap>{{(b * g[1] - d * g[0]) / determinant, (c * g[0] - a * g[1]) / determinant}};
}

}  // namespace

std::optional<std::vector<Extended>> SolveSparse(std::vector<std::vector<Extended>> a, std::vector<Extended> r)
{
    const std::size_t size = r.size();
    for (std::size_t c = 0; c < size; ++c) {
        std::size_t pivot = c;
        for (std::size_t i = c + 1; i < size; ++i)
            if (Abs(a[i][c]) > Abs(a[pivot][c]))
                pivot = i;
        // Even the largest entry left in the column is zero, so nothing can eliminate it.
        if (a[pivot][c] == 0)
            return std::nullopt;
        std::swap(a[c], a[pivot]);
        std::swap(r[c], r[pivot]);
        for (std::size_t i = c + 1; i < size; ++i) {
            if (a[i][c] == 0)
                continue;
            const L f = a[i][c] / a[c][c];
            for (std::size_t k = c; k < size; ++k)
                a[i][k] = a[i][k] - f * a[c][k];
            r[i] = r[i] - f * r[c];
        }
    }
    std::vector<L> x(size);
    // Back substitution from the last unknown up; the test decrements c after comparing, so the
    // unsigned index ends at 0 without wrapping.
    for (std::size_t c = size; c-- > 0;) {
        L sum = r[c];
        for (std::size_t k = c + 1; k < size; ++k)
            sum = sum - a[c][k] * x[k];
        x[c] = sum / a[c][c];
    }
    return x;
}

std::vector<std::vector<Extended>> CyclicMatrix(const std::vector<Tangent<2>>& jacobians, std::size_t size)
{
    const std::size_t n = jacobians.size();
    std::vector<std::vector<L>> a(size, std::vector<L>(size, L(0)));
    for (std::size_t j = 0; j < n; ++j) {
        // The last point leads back to the first: for n = 3 and j = 2 the rows are 4 and 5 and
        // `next` is 0.
        const std::size_t row = 2 * j, next = 2 * ((j + 1) % n);
        a[row][row] = jacobians[j][0].dx;
        a[row][row + 1] = jacobians[j][1].dx;
        a[row + 1][row] = jacobians[j][0].dy;
        a[row + 1][row + 1] = jacobians[j][1].dy;
        // Subtracted, not assigned: for n = 1 `next` is `row`, and the entries become those of J −
        // I.
        a[row][next] = a[row][next] - 1;
        a[row + 1][next + 1] = a[row + 1][next + 1] - 1;
    }
    return a;
}

std::optional<std::vector<Gap>> SolveCyclic(const std::vector<Tangent<2>>& jacobians, const std::vector<Gap>& gaps)
{
    const std::size_t n = jacobians.size();
    if (n == 1)
        return SolveOne(jacobians[0], gaps[0]);
    std::vector<L> r;
    for (const Gap& g : gaps) {
        r.push_back(-g[0]);
        r.push_back(-g[1]);
    }
    const std::optional<std::vector<L>> x = SolveSparse(CyclicMatrix(jacobians, 2 * n), std::move(r));
    if (!x)
        return std::nullopt;
    std::vector<Gap> steps(n);
    for (std::size_t j = 0; j < n; ++j)
        steps[j] = {(*x)[2 * j], (*x)[2 * j + 1]};
    return steps;
}
