// What the pictures' frames say: round values at the ticks, the names of
// the axes and the inputs held fixed, read off the drawn pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "explore/orbit_diagram.h"
#include "explore/picture_frame.h"
#include "explore/sweep_picture.h"
#include "explore/sweep_runner.h"
#include "plot/label_font.h"

namespace {

std::vector<std::string> Texts(const std::vector<Tick>& ticks)
{
    std::vector<std::string> texts;
    for (const Tick& tick : ticks)
        texts.push_back(tick.text);
    return texts;
}

// The left edge of the first place in rows [top, bottom) where `text` is
// drawn as TextOut draws it, if any.
std::optional<int> FindText(const RasterSurface& surface, const std::string& text, int top, int bottom)
{
    RasterSurface label(LabelWidth(text), labelCellHeight);
    label.TextOut(0, 0, text);
    const auto at = [](const RasterSurface& s, int x, int y) { return s.Pixels()[y * s.Width() + x]; };
    for (int y = top; y + label.Height() <= bottom; ++y)
        for (int x = 0; x + label.Width() <= surface.Width(); ++x) {
            bool same = true;
            for (int v = 0; v < label.Height() && same; ++v)
                for (int u = 0; u < label.Width() && same; ++u)
                    same = at(surface, x + u, y + v) == at(label, u, v);
            if (same)
                return x;
        }
    return std::nullopt;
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
