// The locking map's colours: every two meanings the legend can hold clear
// of each other, and a ratio's colour its own in every map and mid-sweep.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <numeric>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "explore/ratio_colours.h"
#include "explore/sweep_picture.h"
#include "explore/sweep_runner.h"
#include "support/find_text.h"

namespace {

// CIE L*a*b* of an sRGB colour (D65 white), from its published formulas.
std::array<double, 3> Lab(std::uint32_t colour)
{
    const auto linear = [](int channel) {
        const double u = channel / 255.0;
        return u <= 0.04045 ? u / 12.92 : std::pow((u + 0.055) / 1.055, 2.4);
    };
    const double r = linear((colour >> 16) & 0xFF), g = linear((colour >> 8) & 0xFF), b = linear(colour & 0xFF);
    const double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047;
    const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
    const double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883;
    const auto f = [](double t) { return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

// CIE76 ΔE: the distance in L*a*b*.
double DeltaE(std::uint32_t a, std::uint32_t b)
{
    const std::array<double, 3> u = Lab(a), v = Lab(b);
    return std::hypot(u[0] - v[0], u[1] - v[1], u[2] - v[2]);
}

SweepResult Locked(std::int64_t index, int p, int q, int multiple)
{
    SweepResult result;
    result.point.index = index;
    result.runClass = {RunClass::Kind::periodic, q * multiple, std::nullopt};
    result.rotation.turns = p * multiple;
    result.rotation.ratio = Ratio{p, q};
    result.rotation.number = static_cast<double>(p) / q;
    return result;
}

// A map of 40 × 40 cells, 15 pixels a side, and the colour at a cell's middle.
SweepInputs Map40(bool lyapunov)
{
    SweepInputs sweep;
    sweep.base.lyapunov = lyapunov;
    sweep.varied = {{Field::ea3, 1, 2, 40}, {Field::ea2, 0, 1, 40}};
    return sweep;
}

std::uint32_t CellColour(const RasterSurface& drawn, const SweepInputs& sweep, std::int64_t index)
{
    const int across = sweep.varied[0].count, up = sweep.varied[1].count;
    const int side = 600 / std::max(across, up);
    const auto column = static_cast<int>(index % across), row = static_cast<int>(index / across);
    const int x = 90 + column * side + side / 2, y = 20 + (up - 1 - row) * side + side / 2;
    return drawn.Pixels()[static_cast<std::size_t>(y) * static_cast<std::size_t>(drawn.Width()) +
                          static_cast<std::size_t>(x)] & 0xFFFFFF;
}

}  // namespace

TEST(RatioColours, TheRatiosAreInOneFixedOrderEveryRatioOfPAndQUpToSeven)
{
    std::vector<std::pair<int, int>> expected;
    for (int p = 1; p <= 7; ++p)
        for (int q = 1; q <= 7; ++q)
            if (std::gcd(p, q) == 1)
                expected.emplace_back(p, q);
    std::sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) {
        const int ma = std::max(a.first, a.second), mb = std::max(b.first, b.second);
        return ma != mb ? ma < mb : a.first * b.second < b.first * a.second;
    });
    std::vector<std::pair<int, int>> listed;
    for (const RatioColours& entry : ColouredRatios())
        listed.emplace_back(entry.ratio.p, entry.ratio.q);
    EXPECT_EQ(listed, expected);
    EXPECT_EQ(listed.front(), std::pair(1, 1));
    EXPECT_EQ(listed[7], std::pair(1, 4));
    // Shades for the doubled and twice doubled orbits of the first eight; a
    // tripled orbit, a ratio beyond the palette and the others' multiples
    // have none.
    for (std::size_t i = 0; i < listed.size(); ++i) {
        const Ratio ratio{listed[i].first, listed[i].second};
        EXPECT_TRUE(OrbitColour({ratio, 1}));
        EXPECT_EQ(OrbitColour({ratio, 2}).has_value(), i < 8) << i;
        EXPECT_EQ(OrbitColour({ratio, 4}).has_value(), i < 8) << i;
        EXPECT_FALSE(OrbitColour({ratio, 3}));
    }
    EXPECT_FALSE(OrbitColour({Ratio{8, 9}, 1}));
}

TEST(RatioColours, EveryTwoMeaningsTheLegendCanHoldAreAtLeast20ApartInCIE76)
{
    // Every orbit the palette colours, "other locked", failed, and not
    // periodic runs with exponents all along the grade, as the map draws
    // them; one cell left white, as one not computed yet.
    const SweepInputs sweep = Map40(true);
    const std::unique_ptr<SweepPicture> map = MakeSweepPicture(sweep);
    std::vector<std::pair<std::string, std::int64_t>> cells;
    std::int64_t index = 0;
    for (const RatioColours& entry : ColouredRatios())
        for (const int multiple : shadedMultiples)
            if (OrbitColour({entry.ratio, multiple})) {
                map->Add(Locked(index, entry.ratio.p, entry.ratio.q, multiple));
                cells.emplace_back("locked " + std::to_string(entry.ratio.p) + ":" + std::to_string(entry.ratio.q) +
                                       " x" + std::to_string(multiple),
                                   index++);
            }
    map->Add(Locked(index, 8, 9, 1));
    cells.emplace_back("other locked", index++);
    SweepResult failed;
    failed.point.index = index;
    failed.runClass = {RunClass::Kind::failed, 0, std::nullopt};
    map->Add(failed);
    cells.emplace_back("failed", index++);
    const std::int64_t unset = index++;
    std::map<std::int64_t, double> exponents;
    for (; index < 1600; ++index) {
        SweepResult run;
        run.point.index = index;
        run.runClass = {RunClass::Kind::notPeriodic, 0, std::nullopt};
        run.run.lyapunov = -0.3 + 0.6 * static_cast<double>(index - unset) / (1600 - unset);
        exponents[index] = *run.run.lyapunov;
        map->Add(run);
    }
    const RasterSurface drawn = map->Drawn();
    // The legend lists as many as it has rows for and says how many more.
    const int legend = 90 + 600 + 20 + 16;
    EXPECT_EQ(FindText(drawn, "+" + std::to_string(cells.size() - 2 - 15) + " more", 20, drawn.Height()), legend);
    EXPECT_EQ(FindText(drawn, "other locked", 20, drawn.Height()), legend);
    // The meanings and their colours: the grade's above zero and below it
    // are one meaning each, its pale yellow about zero quasi-periodic's.
    std::map<std::string, std::vector<std::uint32_t>> meanings;
    for (const auto& [name, at] : cells)
        meanings[name].push_back(CellColour(drawn, sweep, at));
    for (const auto& [at, exponent] : exponents) {
        const std::uint32_t colour = CellColour(drawn, sweep, at);
        meanings[colour == quasiPeriodicColour ? "quasi-periodic" : exponent > 0 ? "chaotic" : "converging"].push_back(colour);
    }
    ASSERT_EQ(meanings.size(), cells.size() + 3);
    ASSERT_GT(meanings["quasi-periodic"].size(), 0u);
    // The grey of not periodic runs without exponents, in a map of its own.
    const SweepInputs plain = Map40(false);
    const std::unique_ptr<SweepPicture> plainMap = MakeSweepPicture(plain);
    SweepResult notPeriodic;
    notPeriodic.runClass = {RunClass::Kind::notPeriodic, 0, std::nullopt};
    plainMap->Add(notPeriodic);
    const std::uint32_t grey = CellColour(plainMap->Drawn(), plain, 0);
    const std::uint32_t white = CellColour(drawn, sweep, unset);
    EXPECT_EQ(white, 0xFFFFFFu);

    int pairs = 0;
    for (auto a = meanings.begin(); a != meanings.end(); ++a) {
        const bool locked = a->first.rfind("locked", 0) == 0;
        std::vector<std::pair<std::string, std::vector<std::uint32_t>>> others(std::next(a), meanings.end());
        others.emplace_back("not periodic", std::vector<std::uint32_t>{grey});
        if (locked)
            others.emplace_back("white", std::vector<std::uint32_t>{white});
        // Not periodic runs are grey only where no grade is drawn.
        const bool graded = a->first == "chaotic" || a->first == "converging" || a->first == "quasi-periodic";
        for (const auto& [name, colours] : others) {
            if (name == "not periodic" && graded)
                continue;
            double nearest = 1e9;
            for (const std::uint32_t u : a->second)
                for (const std::uint32_t v : colours)
                    nearest = std::min(nearest, DeltaE(u, v));
            EXPECT_GE(nearest, 20) << a->first << " and " << name;
            ++pairs;
        }
    }
    EXPECT_GT(pairs, 1500);
}

TEST(LockingMap, ARatioHasTheSameColourInEverySweepAndThroughoutOne)
{
    // Two maps over different ranges at A1 = 3, and the first one drawn
    // after its first third of runs, as the window draws it while they come.
    const auto sweepOf = [](double a3From, double a3To, double a2From, double a2To) {
        SweepInputs sweep;
        sweep.base.x0 = sweep.base.y0 = 0.01;
        sweep.base.A1 = 3;
        sweep.base.stepsPerPeriod = 128;
        sweep.varied = {{Field::ea3, a3From, a3To, 24}, {Field::ea2, a2From, a2To, 12}};
        return sweep;
    };
    using Orbits = std::map<std::tuple<int, int, int>, std::uint32_t>;
    // The colour of each orbit in the map, one only.
    const auto coloursOf = [](const SweepInputs& sweep, const std::vector<SweepResult>& results, std::size_t added) {
        const std::unique_ptr<SweepPicture> map = MakeSweepPicture(sweep);
        for (std::size_t i = 0; i < added; ++i)
            map->Add(results[i]);
        const RasterSurface drawn = map->Drawn();
        Orbits orbits;
        for (std::size_t i = 0; i < added; ++i) {
            const SweepResult& r = results[i];
            if (r.runClass.kind != RunClass::Kind::periodic || !r.rotation.ratio)
                continue;
            const std::tuple orbit{r.rotation.ratio->p, r.rotation.ratio->q, r.runClass.period / r.rotation.ratio->q};
            const std::uint32_t colour = CellColour(drawn, sweep, r.point.index);
            const auto [at, added] = orbits.emplace(orbit, colour);
            EXPECT_EQ(at->second, colour) << std::get<0>(orbit) << ":" << std::get<1>(orbit);
        }
        return orbits;
    };
    std::vector<Orbits> maps;
    std::vector<std::vector<SweepResult>> runs;
    for (const SweepInputs& sweep : {sweepOf(1, 2.4, 0.2, 3), sweepOf(1.3, 2.2, 1, 4)}) {
        std::vector<SweepResult>& results = runs.emplace_back();
        RunSweepInOrder(sweep, {0, sweep.RunCount()}, 4, [&](SweepResult&& r) { results.push_back(std::move(r)); });
        maps.push_back(coloursOf(sweep, results, results.size()));
    }
    int shared = 0;
    for (const auto& [orbit, colour] : maps[0])
        if (const auto other = maps[1].find(orbit); other != maps[1].end()) {
            ++shared;
            EXPECT_EQ(other->second, colour) << std::get<0>(orbit) << ":" << std::get<1>(orbit);
        }
    EXPECT_GE(shared, 4);
    const Orbits early = coloursOf(sweepOf(1, 2.4, 0.2, 3), runs[0], runs[0].size() / 3);
    ASSERT_GE(early.size(), 2u);
    for (const auto& [orbit, colour] : early)
        EXPECT_EQ(maps[0].at(orbit), colour) << std::get<0>(orbit) << ":" << std::get<1>(orbit);
}
