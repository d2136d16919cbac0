/*
 * Drives RunComputation with FakeInputs as the fields and a Lines sink as the listing, then
 * compares the listed text, the returned series and extremes, or the failure. A run reads its
 * fields, reserves two series, steps through the points, lists the last one and scans for
 * extremes; the tests pin that order by checking what has been listed when a run ends early.
 * Expected lines use a decimal comma because "," is passed as the separator. The later tests feed
 * made-up limits to the memory headroom, and on Linux a real address space limit.
 */
#include <gtest/gtest.h>

#if defined(__linux__)
#include <sys/resource.h>
#include <unistd.h>
#endif

#include <fstream>
#include <limits>
#include <new>
#include <string>
#include <vector>

#include "failure.h"
#include "platform/memory_headroom.h"
#include "run/run_computation.h"
#include "run/series_memory.h"
#include "support/fake_run_io.h"

namespace {

using Listing = std::vector<std::string>;

// Runs and returns the failure text, or "" when the run succeeds.
std::string Failure(const FakeInputs& inputs, Lines& listing, const char* separator = ",")
{
    // Only Exception is turned into text; anything else leaves the helper and fails the calling
    // test. The listing belongs to the caller, so lines appended before the failure can still be
    // checked.
    try {
        RunComputation(inputs, listing, separator);
    } catch (const Exception& failure) {
        return failure.Message();
    }
    return "";
}

}  // namespace

TEST(RunComputation, DefaultsListTheLastPointOnly)
{
    FakeInputs inputs;
    Lines listing;
    const RunResult result = RunComputation(inputs, listing, ",");
    // With details off, the block of the last point is the whole listing. Points count from 0, so
    // k = 1000 ends at index 999, and t = 999 · 0.1 = 99.9.
    EXPECT_EQ(listing.lines, (Listing{"X[ 999 ]= 1,66915244409969", "Y[ 999 ]= -0,99219437977036",
                                      "t  [ 999 ]= 99,9", " "}));
    EXPECT_EQ(result.params.k, 1000);
    EXPECT_EQ(result.params.A1, 1.5);
    EXPECT_EQ(result.params.h, 0.1);
    // Both series carry X, and for a given point it must be the same value.
    EXPECT_EQ(result.XT[999].X, result.XY[999].X);
}

TEST(RunComputation, DetailsListEveryPointTheLastTwiceAndTheSummary)
{
    FakeInputs inputs;
    inputs.details = true;
    Lines listing;
    RunComputation(inputs, listing, ",");
    // 3 lines for point 0, which has no Y line, 999 · 4 for the steps, 4 for the last point again
    // and 5 for the summary: 3 + 3996 + 4 + 5 = 4008.
    ASSERT_EQ(listing.lines.size(), 4008u);
    EXPECT_EQ(Listing(listing.lines.begin(), listing.lines.begin() + 7),
              (Listing{"X[ 0 ]= 0,01", "t  [ 0 ]= 0", " ", "X[ 1 ]= 0,0367625936159436",
                       "Y[ 1 ]= 0,52765046452882", "t  [ 1 ]= 0,1", " "}));
    // The 8 lines ahead of the 5 summary lines: the block step 999 wrote as a detail, then the
    // same block written as the last point.
    EXPECT_EQ(Listing(listing.lines.end() - 13, listing.lines.end() - 5),
              (Listing{"X[ 999 ]= 1,66915244409969", "Y[ 999 ]= -0,99219437977036",
                       "t  [ 999 ]= 99,9", " ", "X[ 999 ]= 1,66915244409969",
                       "Y[ 999 ]= -0,99219437977036", "t  [ 999 ]= 99,9", " "}));
    // rfind with position 0 can match only at the start, so this tests the prefix and leaves the
    // value open.
    EXPECT_EQ(listing.lines[4003].rfind("Max( XT[i].X )= ", 0), 0u);
    EXPECT_EQ(listing.lines[4004].rfind("Min ( XT[i].X )= ", 0), 0u);
    EXPECT_EQ(listing.lines[4005], "");
    EXPECT_EQ(listing.lines[4006].rfind("Max( XY[i].Y )= ", 0), 0u);
    EXPECT_EQ(listing.lines[4007].rfind("Min ( XY[i].Y )= ", 0), 0u);
}

TEST(RunComputation, ThreePointsWithDetails)
{
    FakeInputs inputs;
    inputs.details = true;
    inputs.texts[Field::ek] = "3";
    Lines listing;
    RunComputation(inputs, listing, ",");
    // Point 0 lists no Y, yet its Y counts in the scan: the minimum 0,01 is below both listed Y
    // values, so it can only come from there.
    EXPECT_EQ(listing.lines,
              (Listing{"X[ 0 ]= 0,01", "t  [ 0 ]= 0", " ",
                       "X[ 1 ]= 0,0367625936159436", "Y[ 1 ]= 0,52765046452882", "t  [ 1 ]= 0,1", " ",
                       "X[ 2 ]= 0,113917833569358", "Y[ 2 ]= 0,99757956196382", "t  [ 2 ]= 0,2", " ",
                       "X[ 2 ]= 0,113917833569358", "Y[ 2 ]= 0,99757956196382", "t  [ 2 ]= 0,2", " ",
                       "Max( XT[i].X )= 0,113917833569358", "Min ( XT[i].X )= 0,01", "",
                       "Max( XY[i].Y )= 0,99757956196382", "Min ( XY[i].Y )= 0,01"}));
}

TEST(RunComputation, TheDetailsAreAskedForBeforeEachBlock)
{
    // Before the initial block (no), after steps 1 (yes) and 2 (no), before
    // the summary (yes): each block follows the answer given just before it.
    FakeInputs inputs;
    inputs.texts[Field::ek] = "3";
    // FakeInputs uses up one answer per question, so one question more or less in the run would
    // shift the later answers and change the listing. The closing block of point 2 appears
    // although the answer before it was no: it is written without asking.
    inputs.detailsAnswers = {false, true, false, true};
    Lines listing;
    RunComputation(inputs, listing, ",");
    EXPECT_EQ(listing.lines,
              (Listing{"X[ 1 ]= 0,0367625936159436", "Y[ 1 ]= 0,52765046452882", "t  [ 1 ]= 0,1", " ",
                       "X[ 2 ]= 0,113917833569358", "Y[ 2 ]= 0,99757956196382", "t  [ 2 ]= 0,2", " ",
                       "Max( XT[i].X )= 0,113917833569358", "Min ( XT[i].X )= 0,01", "",
                       "Max( XY[i].Y )= 0,99757956196382", "Min ( XY[i].Y )= 0,01"}));
}

TEST(RunComputation, TheListingIsToldEvery65536PointsAndMayEndTheRun)
{
    // A sink that counts what it is told, and ends the run at the third.
    struct Stopping : Lines {
        // A type of its own, derived from ListingStopped, so the expectation below holds only if
        // this very exception comes through RunComputation, not a ListingStopped made in its
        // place.
        struct Stopped : ListingStopped {};
        void Computing() override
        {
            if (++told == 3)
                throw Stopped{};
        }
        int told = 0;
    };
    FakeInputs inputs;
    inputs.texts[Field::ek] = "200000";
    Stopping listing;
    EXPECT_THROW(RunComputation(inputs, listing, ","), Stopping::Stopped);
    EXPECT_EQ(listing.told, 3);
    EXPECT_EQ(listing.lines, Listing{});  // it ended at point 196608, before the last
    // Run through, it is told at points 65536, 131072 and 196608.
    inputs.texts[Field::ek] = "196609";
    struct Counting : Lines {
        void Computing() override { ++told; }
        int told = 0;
    } counting;
    RunComputation(inputs, counting, ",");
    EXPECT_EQ(counting.told, 3);
}

TEST(RunComputation, OnePoint)
{
    FakeInputs inputs;
    inputs.texts[Field::ek] = "1";
    Lines quiet;
    RunComputation(inputs, quiet, ",");
    // The block of the last point is left out when that point is point 0, so a quiet run of one
    // point lists nothing.
    EXPECT_TRUE(quiet.lines.empty());

    inputs.details = true;
    Lines detailed;
    const RunResult result = RunComputation(inputs, detailed, ",");
    // The initial block and the summary, 3 + 5 lines, with no repeated block between them.
    EXPECT_EQ(detailed.lines, (Listing{"X[ 0 ]= 0,01", "t  [ 0 ]= 0", " ", "Max( XT[i].X )= 0,01",
                                       "Min ( XT[i].X )= 0,01", "", "Max( XY[i].Y )= 0,01",
                                       "Min ( XY[i].Y )= 0,01"}));
    EXPECT_EQ(result.extremes.maxX, result.extremes.minX);
}

TEST(RunComputation, PointCountTexts)
{
    // Blanks around the number, a plus sign and a separator without digits after it are accepted.
    // "1000,9" gives 1000 because the count is truncated; rounding would give 1001.
    for (const char* text : {"1e3", " 1000 ", "1000,9", "+1000", "1000,"}) {
        FakeInputs inputs;
        inputs.texts[Field::ek] = text;
        Lines listing;
        EXPECT_EQ(RunComputation(inputs, listing, ",").params.k, 1000) << text;
    }
}

TEST(RunComputation, FailuresBeforeAnythingIsListed)
{
    struct Case {
        Field field;
        const char* text;
        const char* separator;
        const char* message;
    };
    // "0,99" truncates to 0 and is refused with the text as typed. 1E19 does not fit 64 bits, so
    // it fails in the conversion, before the range check. 2147483648 is one more than a signed
    // 32-bit count holds, and -4294967295 would become 1 if it were cut to 32 bits before being
    // checked.
    const Case cases[] = {
        {Field::ea1, "1,5", ".", "'1,5' is not a valid floating point value"},
        {Field::ek, "1 000", ",", "'1 000' is not a valid floating point value"},
        {Field::ek, "", ",", "'' is not a valid floating point value"},
        {Field::ea3, "0.5", ",", "'0.5' is not a valid floating point value"},
        {Field::eh, " 1\t", ",", "' 1\t' is not a valid floating point value"},
        {Field::ex0, "abc", ",", "'abc' is not a valid floating point value"},
        {Field::ey0, "abc", ",", "'abc' is not a valid floating point value"},
        {Field::ea2, "1E0500", ",", "Floating point overflow"},
        {Field::ek, "1E19", ",", "Invalid floating point operation"},
        {Field::ek, "-1E19", ",", "Invalid floating point operation"},
        {Field::ek, "0", ",", "'0' is not a valid number of points"},
        {Field::ek, "0,99", ",", "'0,99' is not a valid number of points"},
        {Field::ek, "-5", ",", "'-5' is not a valid number of points"},
        {Field::ek, "2147483648", ",", "'2147483648' is not a valid number of points"},
        {Field::ek, "-4294967295", ",", "'-4294967295' is not a valid number of points"},
    };
    for (const Case& c : cases) {
        FakeInputs inputs;
        // With details on, point 0 would be listed as soon as the run started, so an empty listing
        // shows that the failure came first.
        inputs.details = true;
        inputs.texts[c.field] = c.text;
        Lines listing;
        EXPECT_EQ(Failure(inputs, listing, c.separator), c.message) << c.text;
        EXPECT_TRUE(listing.lines.empty()) << c.text;
    }
}

TEST(RunComputation, TheFirstBadFieldInReadingOrderIsReported)
{
    FakeInputs inputs;
    inputs.texts[Field::ex0] = "first?";
    inputs.texts[Field::eh] = "h?";
    inputs.texts[Field::ea3] = "a3?";
    Lines listing;
    EXPECT_EQ(Failure(inputs, listing), "'a3?' is not a valid floating point value");
    // A bad k is reported before a bad A1.
    inputs.texts[Field::ea1] = "a1?";
    inputs.texts[Field::ek] = "-1";
    EXPECT_EQ(Failure(inputs, listing), "'-1' is not a valid number of points");
}

TEST(RunComputation, OverflowInTheThirdStepKeepsTheBlocksBeforeIt)
{
    FakeInputs inputs;
    inputs.details = true;
    // Steps this large make Y jump from about 5.6E14 to 3.6E257, and the next one leaves the
    // range. Neither the repeated last block nor the summary follows.
    inputs.texts[Field::eh] = "10";
    Lines listing;
    EXPECT_EQ(Failure(inputs, listing), "Floating point overflow");
    EXPECT_EQ(listing.lines,
              (Listing{"X[ 0 ]= 0,01", "t  [ 0 ]= 0", " ",
                       "X[ 1 ]= -82887789,7927162", "Y[ 1 ]= 556576784827151", "t  [ 1 ]= 10", " ",
                       "X[ 2 ]= -8,56315584292814E128", "Y[ 2 ]= 3,56420675886234E257",
                       "t  [ 2 ]= 20", " "}));
}

TEST(RunComputation, NaNPointsAreListedThenTheScanFails)
{
    FakeInputs inputs;
    inputs.texts[Field::eh] = "1E100";
    inputs.texts[Field::ek] = "5";
    Lines listing;
    // Details are off here, so the scan for extremes runs even when no summary would be listed.
    // The last point is written before it, which is why its NAN lines are kept.
    EXPECT_EQ(Failure(inputs, listing), "Invalid floating point operation");
    EXPECT_EQ(listing.lines, (Listing{"X[ 4 ]= NAN", "Y[ 4 ]= NAN", "t  [ 4 ]= 4E100", " "}));
}

TEST(RunComputation, SeriesBeyondTheMemoryHeadroomAreAnAllocationFailure)
{
    // 10^8 points take 1.6 GB a series; both are held against the headroom
    // together, before any page is written, and the tightest limit decides.
    constexpr std::uint64_t MB = std::uint64_t{1} << 20;
    struct Case {
        std::vector<MemoryLimit> limits;
        const char* k;
        bool fails;
    };
    // Both series of 10^8 points need 3.2 · 10^9 bytes, about 3052 MB. 4000 MB free less a reserve
    // of 1536 leaves 2464, too little; 5000 leaves 3464, enough. The process limit leaves 3700 -
    // 500 - 231 = 2969, so it decides against the run although the system limit would allow it.
    const Case cases[] = {
        {{SystemMemoryLimit(4000 * MB, 24576 * MB)}, "100000000", true},    // 1 series fits
        {{SystemMemoryLimit(5000 * MB, 24576 * MB)}, "100000000", false},   // both, reserve kept
        {{SystemMemoryLimit(5000 * MB, 24576 * MB), ProcessMemoryLimit(3700 * MB, 500 * MB)},
         "100000000", true},                                                // an address space limit
        {{SystemMemoryLimit(1000 * MB, 24576 * MB)}, "2147483647", true},
        {{ProcessMemoryLimit(100 * MB, 60 * MB)}, "1000000", true},        // 32 MB + 16 MB reserve
        {{ProcessMemoryLimit(100 * MB, 60 * MB)}, "700000", false},
    };
    for (const Case& c : cases) {
        const MemoryProbe memory = [&] { return c.limits; };
        FakeInputs inputs;
        inputs.details = true;
        inputs.texts[Field::ek] = c.k;
        inputs.texts[Field::ex0] = "not read";  // stops the run right after reserving
        Lines listing;
        // The exception type tells how far the run came: EExternalException from the reservation,
        // EConvertError from the unreadable ex0 that is reached only after it.
        if (c.fails)
            EXPECT_THROW(RunComputation(inputs, listing, ",", memory), EExternalException) << c.k;
        else
            EXPECT_THROW(RunComputation(inputs, listing, ",", memory), EConvertError) << c.k;
        EXPECT_TRUE(listing.lines.empty());
    }
}

TEST(MemoryHeadroom, TheTightestLimitLessItsReserve)
{
    constexpr std::uint64_t MB = std::uint64_t{1} << 20;
    struct Case {
        std::vector<MemoryLimit> limits;
        std::uint64_t headroom;
    };
    // A system limit takes free and total memory, a process limit the limit and what is in use.
    // For example 1200 - 700 - 1200/16 = 425. Where the reserve or the use exceeds what there is,
    // the headroom is 0 and must not wrap round to a huge unsigned number. With several limits the
    // smallest result counts, and with none there is no bound.
    const Case cases[] = {
        {{}, std::numeric_limits<std::uint64_t>::max()},
        {{SystemMemoryLimit(2048 * MB, 24576 * MB)}, 512 * MB},   // reserve 1/16 of 24 GB
        {{SystemMemoryLimit(1024 * MB, 2048 * MB)}, 768 * MB},    // reserve at least 256 MB
        {{SystemMemoryLimit(200 * MB, 2048 * MB)}, 0},
        {{ProcessMemoryLimit(1200 * MB, 700 * MB)}, 425 * MB},   // reserve 75 MB
        {{ProcessMemoryLimit(100 * MB, 60 * MB)}, 24 * MB},      // reserve at least 16 MB
        {{ProcessMemoryLimit(100 * MB, 120 * MB)}, 0},           // already over the limit
        {{SystemMemoryLimit(2048 * MB, 24576 * MB), ProcessMemoryLimit(1200 * MB, 700 * MB)},
         425 * MB},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MemoryHeadroom([&] { return c.limits; }), c.headroom);
}

// Linux's limit, read as the program reads it. The sanitizer's shadow memory
// takes terabytes of address space: no limit on it can be set in that build.
#if defined(__linux__) && !defined(__SANITIZE_ADDRESS__)
TEST(MemoryHeadroom, TheAddressSpaceLimitIsSeen)
{
    constexpr std::uint64_t MB = std::uint64_t{1} << 20;
    const std::uint64_t before = MemoryHeadroom(SystemMemoryLimits);
    rlimit original{};
    ASSERT_EQ(getrlimit(RLIMIT_AS, &original), 0);
    std::uint64_t mapped = 0;
    // The first number in statm is the size of the whole address space in pages, the quantity
    // RLIMIT_AS restricts; hence the multiplication by the page size.
    std::ifstream("/proc/self/statm") >> mapped;
    mapped *= static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
    rlimit tight = original;
    // Only the soft limit is lowered. The hard limit stays as it was, so an unprivileged process
    // may raise the soft one again afterwards.
    tight.rlim_cur = mapped + 400 * MB;
    ASSERT_EQ(setrlimit(RLIMIT_AS, &tight), 0);
    const std::uint64_t limited = MemoryHeadroom(SystemMemoryLimits);
    // Restored before the expectations, so that a failing one does not leave the tight limit on
    // the rest of the test program.
    setrlimit(RLIMIT_AS, &original);
    // 400 MB less the reserve (a sixteenth of the limit) and what the probe
    // itself maps.
    EXPECT_LE(limited, 400 * MB - tight.rlim_cur / 16);
    // The 8 MB allow for memory mapped between reading statm and taking the measurement.
    EXPECT_GT(limited, 400 * MB - tight.rlim_cur / 16 - 8 * MB);
    EXPECT_GT(before, limited);
}
#endif

