// A sweep gathered for a view: the picture offers only the runs taken, and
// says of each what its summary is.
#include <gtest/gtest.h>

#include <vector>

#include "explore/gathered_sweep.h"
#include "support/small_sweep.h"

TEST(GatheredSweep, ThePictureOffersOnlyTheRunsTakenEachAsItsSummarySaysIt)
{
    const SweepInputs sweep = SmallSweep(4, 3);
    std::vector<SweepResult> results;
    RunSweepInOrder(sweep, {0, sweep.RunCount()}, 1, [&](SweepResult&& result) { results.push_back(std::move(result)); });
    GatheredSweep gathered(sweep);
    const std::int64_t taken = sweep.RunCount() - 4;
    for (std::int64_t i = 0; i < taken; ++i)
        gathered.Take(results[static_cast<std::size_t>(i)]);
    int locked = 0;
    for (std::int64_t i = 0; i < sweep.RunCount(); ++i) {
        const std::optional<PlotArea> place = gathered.Picture().PlaceOf(i);
        ASSERT_TRUE(place) << i;
        const int x = (place->left + place->right) / 2, y = (place->top + place->bottom) / 2;
        // The picture's cell is the run's whether or not it is taken.
        ASSERT_EQ(gathered.Picture().RunAt(x, y), i);
        const RunSummary summary = SummaryOf(results[static_cast<std::size_t>(i)]);
        const bool periodic = summary.runClass.kind == RunClass::Kind::periodic;
        if (i < taken) {
            EXPECT_EQ(gathered.RunAt(x, y), i);
            EXPECT_EQ(gathered.TextAt(x, y), SummaryText(sweep, i, summary));
            EXPECT_EQ(gathered.Locked(i), periodic) << i;
            locked += periodic;
        } else {
            EXPECT_EQ(gathered.RunAt(x, y), std::nullopt) << i;
            EXPECT_EQ(gathered.TextAt(x, y), std::nullopt) << i;
            EXPECT_FALSE(gathered.Locked(i)) << i;
        }
    }
    EXPECT_GT(locked, 0);  // both answers of Locked were asked for
    EXPECT_FALSE(gathered.Locked(-1));
}
