// The pictures by column: the orbit diagram and the staircase find a run at
// a pixel, the sweep a range of columns covers and a run's place alike,
// from the runs' values across the frame.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "explore/column_picture.h"
#include "explore/sweep_runner.h"
#include "support/small_sweep.h"

TEST(ColumnPicture, TheDiagramAndTheStaircaseFindRunsRangesAndPlacesByTheirColumns)
{
    // Down from 2 to 1 in quarters: a run's column is a fraction (2 - value)
    // of the frame's width from its right.
    SweepInputs sweep = SmallSweep(5);
    sweep.varied[0] = {Field::ea3, 2, 1, 5};
    std::vector<SweepResult> results;
    RunSweepInOrder(sweep, {0, sweep.RunCount()}, 1, [&](SweepResult&& result) { results.push_back(std::move(result)); });
    const PlotArea& area = orbitDiagramArea;
    const auto columnOf = [&](std::int64_t i) {
        const double fraction = (2 - 0.25 * static_cast<double>(i)) - 1;
        return area.left + static_cast<int>(std::lround(fraction * (area.Width() - 1)));
    };
    for (const PictureKind kind : {PictureKind::orbitDiagram, PictureKind::staircase}) {
        sweep.picture = kind;
        const std::unique_ptr<SweepPicture> picture = MakeSweepPicture(sweep);
        EXPECT_EQ(picture->Width(), orbitDiagramWidth);
        EXPECT_EQ(picture->Height(), orbitDiagramHeight);
        const std::int64_t added = 3;
        for (std::int64_t i = 0; i < added; ++i)
            picture->Add(results[static_cast<std::size_t>(i)]);
        const int middle = (area.top + area.bottom) / 2;
        for (std::int64_t i = 0; i < sweep.RunCount(); ++i) {
            const int x = columnOf(i);
            if (i >= added) {
                EXPECT_EQ(picture->PlaceOf(i), std::nullopt) << i;
                EXPECT_EQ(picture->RunAt(x, middle), std::nullopt) << i;
                continue;
            }
            const std::optional<PlotArea> place = picture->PlaceOf(i);
            ASSERT_TRUE(place) << i;
            EXPECT_EQ(place->left, x - 1) << i;
            EXPECT_EQ(place->right, x + 2) << i;
            EXPECT_EQ(place->top, area.top) << i;
            EXPECT_EQ(place->bottom, area.bottom) << i;
            // Within three pixels of the column, inside the frame's height.
            EXPECT_EQ(picture->RunAt(x + 3, area.top), i) << i;
            EXPECT_EQ(picture->RunAt(x - 3, area.bottom - 1), i) << i;
            EXPECT_EQ(picture->RunAt(x + 4, middle), std::nullopt) << i;
            EXPECT_EQ(picture->RunAt(x, area.top - 1), std::nullopt) << i;
            EXPECT_EQ(picture->RunAt(x, area.bottom), std::nullopt) << i;
        }
        // From the frame's left edge (1) to 100 of its 689 pixels in (1 +
        // 100/689 = 1.145138, to the ten-thousandth within a tenth of a
        // pixel's 0.00145), corners in either order: the direction and the
        // count kept.
        const std::optional<std::vector<Variation>> within = picture->Within(area.left + 100, 0, area.left, 499);
        ASSERT_TRUE(within);
        ASSERT_EQ(within->size(), 1u);
        EXPECT_EQ((*within)[0].field, Field::ea3);
        EXPECT_EQ((*within)[0].from, 1.1451);
        EXPECT_EQ((*within)[0].to, 1.0);
        EXPECT_EQ((*within)[0].count, 5);
        EXPECT_EQ(picture->Within(columnOf(1), 0, columnOf(1) + 1, 0), std::nullopt);
    }
}
