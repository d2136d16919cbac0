// What the pictures' frames say: round values at the ticks, the names of
// the axes and the inputs held fixed, read off the drawn pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "explore/column_picture.h"
#include "explore/picture_frame.h"
#include "explore/run_summary.h"
#include "explore/sweep_picture.h"
#include "explore/sweep_runner.h"
#include "plot/label_font.h"
#include "support/find_text.h"

namespace {

std::vector<std::string> Texts(const std::vector<Tick>& ticks)
{
    std::vector<std::string> texts;
    for (const Tick& tick : ticks)
        texts.push_back(tick.text);
    return texts;
}

}  // namespace

TEST(PictureFrame, TicksAreAtRoundValuesWithTheDigitsThatTellThemApart)
{
    struct Case {
        double low, high;
        int most;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {1.5, 2.0, 9, {"1.5", "1.6", "1.7", "1.8", "1.9", "2"}},
        {0, 1, 6, {"0", "0.2", "0.4", "0.6", "0.8", "1"}},
        {0, 1, 5, {"0", "0.5", "1"}},
        {-2.1303, 1.4208, 8, {"-2", "-1.5", "-1", "-0.5", "0", "0.5", "1"}},
        {1.7700000, 1.7700002, 3, {"1.77", "1.7700001", "1.7700002"}},
        {2e-7, 9.5e-7, 4, {"2e-07", "4e-07", "6e-07", "8e-07"}},
        {1234567, 3456789, 3, {"2000000", "3000000"}},
        {0.3, 0.3, 5, {"0.3"}},
        // Values equal but for their last bits, and ranges no double holds.
        {1, 1 + 3 * 2.220446049250313e-16, 12, {"1"}},
        {-1e308, 1e308, 3, {"-1e+308", "0", "1e+308"}},
        {0, INFINITY, 5, {}},
        // Never fewer than two where the range holds two round values.
        {0.95, 1.15, 2, {"1", "1.1"}},
    };
    for (const Case& c : cases) {
        const std::vector<Tick> ticks = RoundTicks(c.low, c.high, c.most);
        EXPECT_EQ(Texts(ticks), c.texts) << c.low << " " << c.high;
        for (const Tick& tick : ticks) {
            EXPECT_GE(tick.value, c.low);
            EXPECT_LE(tick.value, c.high);
        }
    }
    // A spread in the last digits is drawn as none.
    ValueRange nearlyOne;
    nearlyOne.Include(1);
    nearlyOne.Include(1 + 2.220446049250313e-16);
    EXPECT_EQ(Texts(RoundTicks(nearlyOne.Margined().low, nearlyOne.Margined().high, 3)),
              (std::vector<std::string>{"0.999999999", "1", "1.000000001"}));
    // The values are the nearest doubles to the round decimals.
    EXPECT_EQ(RoundTicks(0, 1, 11)[3].value, 0.3);
    EXPECT_EQ(RoundTicks(1.5, 2.0, 9)[1].value, 1.6);
}

TEST(PictureFrame, TheOrbitDiagramSaysWhatItDrawsAndTheInputsHeldFixed)
{
    SweepInputs sweep;
    sweep.base = {0.01, -0.5, 3, 5, 0, 64, 20, 16, false};
    sweep.varied = {{Field::ea3, 1.5, 2.0, 40}};
    std::vector<std::vector<std::uint32_t>> dots;
    for (const Coordinate plotted : {Coordinate::x, Coordinate::y}) {
        sweep.plotted = plotted;
        const std::unique_ptr<SweepPicture> diagram = MakeSweepPicture(sweep);
        RunSweepInOrder(sweep, {0, sweep.RunCount()}, 2, [&](SweepResult&& result) { diagram->Add(result); });
        const RasterSurface drawn = diagram->Drawn();
        const PlotArea& area = orbitDiagramArea;
        const std::string name = plotted == Coordinate::x ? "x once a forcing period" : "y once a forcing period";
        EXPECT_TRUE(FindText(drawn, name, 0, area.top));
        EXPECT_TRUE(FindText(drawn, "A1 = 3  A2 = 5  x0 = 0.01  y0 = -0.5  M = 64  P_t = 20  P = 16", 0, area.top));
        EXPECT_TRUE(FindText(drawn, "A3", area.bottom, drawn.Height()));
        // Each round value of A3 is written centred under the pixel it falls on.
        for (const auto& [value, text] : {std::pair{1.5, "1.5"}, {1.6, "1.6"}, {1.9, "1.9"}}) {
            const std::optional<int> left = FindText(drawn, text, area.bottom, drawn.Height());
            ASSERT_TRUE(left) << text;
            const int centre = area.left + PixelAlong(value, 1.5, 2.0, area.Width());
            EXPECT_NEAR(*left + LabelWidth(text) / 2, centre, 1) << text;
        }
        // The values up are those of the coordinate drawn, within a margin:
        // no dot on the frame's top or bottom row inside it.
        for (int x = area.left; x < area.right; ++x)
            for (int y : {area.top, area.bottom - 1})
                EXPECT_NE(drawn.Pixels()[y * drawn.Width() + x] & 0xFFFFFF, 0u) << x << " " << y;
        dots.emplace_back(drawn.Pixels() + area.top * drawn.Width(), drawn.Pixels() + area.bottom * drawn.Width());
    }
    EXPECT_NE(dots[0], dots[1]);  // y is not x
}

TEST(PictureFrame, ARangeWiderThanTheDoublesHoldIsDrawnAcrossTheFrameAndZeroHasNoSign)
{
    // -1e308 to 1e308: the ends at the area's ends, 0 in its middle.
    EXPECT_EQ(PixelAlong(-1e308, -1e308, 1e308, 691), 0);
    EXPECT_EQ(PixelAlong(0, -1e308, 1e308, 691), 345);
    EXPECT_EQ(PixelAlong(1e308, -1e308, 1e308, 691), 690);
    EXPECT_EQ(PixelAlong(-1.7976931348623157e308, -1.7976931348623157e308, 1.7976931348623157e308, 11), 0);
    EXPECT_EQ(Texts(RoundTicks(-0.3, 1, 3)), (std::vector<std::string>{"0", "0.5", "1"}));
    EXPECT_FALSE(std::signbit(RoundTicks(-0.3, 1, 3)[0].value));
    // The orbit diagram's ticks of such a range, each under its pixel and
    // within the picture.
    SweepInputs sweep;
    sweep.base = {0.01, 0.01, 3, 5, 5, 16, 0, 2, false};
    sweep.varied = {{Field::ea2, -1e308, 1e308, 3}};
    const std::unique_ptr<SweepPicture> diagram = MakeSweepPicture(sweep);
    RunSweepInOrder(sweep, {0, sweep.RunCount()}, 1, [&](SweepResult&& result) { diagram->Add(result); });
    const RasterSurface drawn = diagram->Drawn();
    const PlotArea& area = orbitDiagramArea;
    const int last = area.Width() - 1;
    for (const auto& [pixel, text] : {std::pair{0, "-1e+308"}, {last / 2, "0"}, {last, "1e+308"}}) {
        const int left = area.left + pixel - LabelWidth(text) / 2;
        const int right = std::min(left + LabelWidth(text) + 1, drawn.Width());
        RasterSurface under(right - (left - 1), drawn.Height() - area.bottom);
        for (int y = 0; y < under.Height(); ++y)
            for (int x = 0; x < under.Width(); ++x)
                under.SetPixel(x, y, drawn.Pixels()[(area.bottom + y) * drawn.Width() + left - 1 + x] & 0xFFFFFF);
        EXPECT_TRUE(FindText(under, text, 0, under.Height())) << text;
    }
}

TEST(PictureFrame, TheStaircaseNamesAMultipliedOrbitAndItsTitleKeepsOffTheEdge)
{
    // At A1 = 3, A2 = 5 the 1:1 response doubles twice and thrice near
    // A3 = 1.777 (periods 4 and 8, turning 4 and 8 times): "1:1 ×4" and
    // "1:1 ×8" over their plateaus, not "1:1".
    SweepInputs sweep;
    sweep.base = {0.01, 0.01, 3, 5, 0, 256, 1000, 200, false};
    sweep.varied = {{Field::ea3, 1.7755, 1.7785, 31}};
    sweep.picture = PictureKind::staircase;
    const std::unique_ptr<SweepPicture> staircase = MakeSweepPicture(sweep);
    std::map<int, int> periods;
    RunSweepInOrder(sweep, {0, sweep.RunCount()}, 4, [&](SweepResult&& result) {
        if (result.runClass.kind == RunClass::Kind::periodic) {
            ++periods[result.runClass.period];
            EXPECT_EQ(result.rotation.turns, result.runClass.period);
        }
        staircase->Add(result);
    });
    EXPECT_GE(periods[4], 3);
    EXPECT_GE(periods[8], 3);
    const RasterSurface drawn = staircase->Drawn();
    const PlotArea& area = orbitDiagramArea;
    EXPECT_TRUE(FindText(drawn, "1:1 \xC3\x97" "4", area.top, area.bottom));
    EXPECT_TRUE(FindText(drawn, "1:1 \xC3\x97" "8", area.top, area.bottom));
    const std::optional<int> title = FindText(drawn, "rotation number: turns a forcing period", 0, area.top);
    ASSERT_TRUE(title);
    EXPECT_GE(*title, 2);
}

TEST(PictureFrame, TheMapShadesAndListsADoubledOrbitAndTheTextsNameIt)
{
    // The 1:4 tongue's period doubling cascade at A1 = 5: runs of period 8
    // turning twice and of period 16 four times are the 1:4 orbit doubled
    // and doubled twice, each in a shade of its own, listed in the legend.
    SweepInputs sweep;
    sweep.base = {0.01, 0.01, 5, 0, 0, 256, 1000, 128, false};
    sweep.varied = {{Field::ea3, 2.452, 2.462, 12}, {Field::ea2, 4.95, 5.0, 4}};
    const std::unique_ptr<SweepPicture> map = MakeSweepPicture(sweep);
    std::vector<SweepResult> results;
    RunSweepInOrder(sweep, {0, sweep.RunCount()}, 4, [&](SweepResult&& result) {
        map->Add(result);
        results.push_back(std::move(result));
    });
    const RasterSurface drawn = map->Drawn();
    const int side = 600 / 12;
    const auto colourOf = [&](std::int64_t i) {
        const int x = 90 + static_cast<int>(i % 12) * side + side / 2, y = 20 + (3 - static_cast<int>(i / 12)) * side + side / 2;
        return drawn.Pixels()[y * drawn.Width() + x] & 0xFFFFFF;
    };
    std::map<int, std::set<std::uint32_t>> coloursOfPeriod;
    for (const SweepResult& r : results)
        if (r.runClass.kind == RunClass::Kind::periodic) {
            ASSERT_EQ(r.rotation.turns, r.runClass.period / 4);
            coloursOfPeriod[r.runClass.period].insert(colourOf(r.point.index));
            const std::string text = ClassText(SummaryOf(r), std::nullopt);
            EXPECT_EQ(text, r.runClass.period == 4 ? "период 4, захват 1:4"
                                                   : "период " + std::to_string(r.runClass.period) + ", захват 1:4 \xC3\x97" +
                                                         std::to_string(r.runClass.period / 4));
        }
    std::set<std::uint32_t> all;
    for (const int period : {4, 8, 16}) {
        ASSERT_EQ(coloursOfPeriod[period].size(), 1u) << period;
        all.insert(*coloursOfPeriod[period].begin());
    }
    EXPECT_EQ(all.size(), 3u);
    // Each in the legend beside its swatch.
    const int legend = 90 + 12 * side + 20;
    for (const auto& [period, label] : {std::pair{4, "1:4"}, {8, "1:4 \xC3\x97" "2"}, {16, "1:4 \xC3\x97" "4"}}) {
        std::optional<int> row;
        for (int y = 20; y < drawn.Height() && !row; ++y)
            if (FindText(drawn, label, y, y + labelCellHeight) == legend + 16)
                row = y;
        ASSERT_TRUE(row) << label;
        EXPECT_EQ(drawn.Pixels()[(*row + 5) * drawn.Width() + legend + 5] & 0xFFFFFF, *coloursOfPeriod[period].begin())
            << label;
    }
}
