/*
 * Tests the two plots from the sample series down to single pixels. Fake inputs go through
 * RunComputation, whose samples, step and extremes feed DrawTimePlot and DrawPhasePlot; other
 * tests build the samples by hand or run the whole of ComputeAndDraw on pictures. One test surface
 * records the calls it gets, another forwards them to a raster, which forces the renderer off its
 * direct path into the pixels so that both paths can be compared. Failure tests check the message
 * as well as what is left on the picture.
 */
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cmath>
#include <new>
#include <string>
#include <vector>

#include "failure.h"
#include "platform/memory_headroom.h"
#include "compute/compute_command.h"
#include "plot/picture_sizes.h"
#include "plot/plot_renderer.h"
#include "plot/raster_surface.h"
#include "run/run_computation.h"
#include "support/fake_run_io.h"
#include "support/image_checks.h"
#include "plot/qt/raster_image.h"

namespace {

// QImage::pixel reports alpha in the top byte, so the expected colours are fully opaque.
constexpr QRgb red = 0xFFFF0000;
constexpr QRgb blue = 0xFF0000FF;
constexpr QRgb black = 0xFF000000;
constexpr QRgb white = 0xFFFFFFFF;

// Keeps the pixels set by SetPixel, in order: sample i of a curve is call i − 1.
class RecordingSurface : public DrawingSurface {
public:
    RecordingSurface(int w, int h) : w_(w), h_(h) {}
    int Width() const override { return w_; }
    int Height() const override { return h_; }
    // Fills are dropped, so calls holds just lines, pixels, texts and colour changes.
    void FillRect(std::int64_t, std::int64_t, std::int64_t, std::int64_t) override {}
    void MoveTo(std::int64_t x, std::int64_t y) override { calls.push_back({'M', x, y}); }
    void LineTo(std::int64_t x, std::int64_t y) override { calls.push_back({'L', x, y}); }
    void SetPixel(std::int64_t x, std::int64_t y, Color color) override
    {
        calls.push_back({'P', x, y, color});
    }
    void TextOut(std::int64_t x, std::int64_t y, const std::string&) override
    {
        calls.push_back({'T', x, y});
    }
    void SetPenColor(Color color) override { calls.push_back({'C', 0, 0, color}); }

    // Operations without a colour leave it at 0, and a colour change carries 0, 0 as its position.
    struct Call {
        char op;
        std::int64_t x, y;
        Color color = 0;
        bool operator==(const Call&) const = default;
    };
    std::vector<Call> calls;

    // Selecting by colour separates the curve from the rest of the drawing while keeping the order
    // of the calls. The first sample sets no pixel, so 1000 samples give 999 entries.
    std::vector<Call> CurvePixels(Color color) const
    {
        std::vector<Call> pixels;
        for (const Call& c : calls)
            if (c.op == 'P' && c.color == color)
                pixels.push_back(c);
        return pixels;
    }

private:
    int w_, h_;
};

// Passes every primitive on to a raster surface, which the renderer then
// draws on primitive by primitive instead of straight into its pixels.
class ForwardingSurface : public DrawingSurface {
public:
    // Holds a reference only: the raster must outlive this surface, and the tests read the result
    // from that raster.
    explicit ForwardingSurface(RasterSurface& s) : s_(s) {}
    int Width() const override { return s_.Width(); }
    int Height() const override { return s_.Height(); }
    void FillRect(std::int64_t l, std::int64_t t, std::int64_t r, std::int64_t b) override { s_.FillRect(l, t, r, b); }
    void MoveTo(std::int64_t x, std::int64_t y) override { s_.MoveTo(x, y); }
    void LineTo(std::int64_t x, std::int64_t y) override { s_.LineTo(x, y); }
    void SetPixel(std::int64_t x, std::int64_t y, Color color) override { s_.SetPixel(x, y, color); }
    void TextOut(std::int64_t x, std::int64_t y, const std::string& text) override { s_.TextOut(x, y, text); }
    void SetPenColor(Color color) override { s_.SetPenColor(color); }

private:
    RasterSurface& s_;
};

// The listing is thrown away. The returned result owns the sample arrays, so it must stay alive
// while a plot reads them through get().
RunResult RunOnly(const FakeInputs& inputs)
{
    Lines listing;
    return RunComputation(inputs, listing, ",");
}



// Stands in for a curve that covers the whole picture, so that whatever the axes and labels paint,
// or fail to hide, shows up against it. The lines run to one past the last column, which fills the
// row whether or not a line includes its end.
void PaintRed(RasterSurface& s)
{
    s.SetPenColor(colorRed);
    for (int y = 0; y < s.Height(); ++y) {
        s.MoveTo(0, y);
        s.LineTo(s.Width(), y);
    }
}

// The picture, white if nothing was drawn.
QImage ImageOf(RasterPicture& picture)
{
    picture.Surface();
    return ImageOf(picture.Drawn());
}

// Runs the whole Compute on fresh pictures; returns the failure text or "".
std::string Compute(const FakeInputs& inputs, RasterPicture& iimg, RasterPicture& iimg2)
{
    Lines listing;
    try {
        // Only Exception becomes a text; an exception of another type passes through and fails the
        // calling test.
        ComputeAndDraw(inputs, listing, ",", iimg, iimg2);
    } catch (const Exception& failure) {
        return failure.Message();
    }
    return "";
}

// The size of a picture, the column a of its vertical axis and the two label texts.
struct AxesGeometry {
    int w, h, a;
    const char* horizontalLabel;
    const char* verticalLabel;
};

}  // namespace

// Starts from an entirely red raster, checks the axis and arrowhead pixels one by one, then
// requires whatever else is not red to lie in one of two label cells. A stray pixel therefore
// fails the test as surely as a missing one.
TEST(DrawAxes, GeometryOfBothPicturesOverTheCurve)
{
    for (const AxesGeometry g : {AxesGeometry{385, 281, 30, "T", "X"},
                                 AxesGeometry{489, 401, 244, "X", "X'"}}) {
        SCOPED_TRACE(g.w);
        RasterSurface s(g.w, g.h);
        PaintRed(s);
        DrawAxes(s, g.a, g.horizontalLabel, g.verticalLabel);
        const QImage& image = ImageOf(s);
        const int m = g.h / 2;
        // Marks the pixels already verified, indexed by x and then y, so that the scan for label
        // pixels can pass over them.
        std::vector<std::vector<bool>> axis(g.w, std::vector<bool>(g.h, false));
        auto expectBlack = [&](int x, int y) {
            EXPECT_EQ(image.pixel(x, y), black) << x << "," << y;
            axis[x][y] = true;
        };
        for (int x = 0; x < g.w; ++x)
            expectBlack(x, m);
        for (int y = 0; y < g.h; ++y)
            expectBlack(g.a, y);
        // Counts columns back from the right edge. The half-width (i + 1) / 2 grows by one every
        // second column: 1, 1, 2, 2 up to 5. A half-width of 0 would belong to i = 0, which is
        // column w and off the raster.
        for (int i = 1; i <= 10; ++i) {  // right arrowhead, tip off the right edge
            expectBlack(g.w - i, m - (i + 1) / 2);
            expectBlack(g.w - i, m + (i + 1) / 2);
        }
        // The same shape turned upright, this time starting at i = 0: one pixel in row 0, then 1,
        // 1, 2, 2 up to 5 to either side.
        for (int i = 0; i <= 10; ++i) {  // top arrowhead, tip on the top row
            expectBlack(g.a + (i + 1) / 2, i);
            expectBlack(g.a - (i + 1) / 2, i);
        }

        // Everything else that is not red belongs to the two label cells,
        // whose top-left corners are fixed and which hide the curve entirely.
        struct Cell {
            // Only the top-left corner is prescribed. Right and bottom start at -1 and grow with
            // the pixels found, since the cell's size depends on its text.
            int left, top, right = -1, bottom = -1;
        };
        // For the 385 by 281 picture m is 140, which puts the cells at (375, 120) and (37, 0).
        Cell cells[] = {{g.w - 10, m - 20}, {g.a + 7, 0}};
        for (int y = 0; y < g.h; ++y) {
            for (int x = 0; x < g.w; ++x) {
                if (axis[x][y] || image.pixel(x, y) == red)
                    continue;
                // Sorts a pixel by region: the upper quarter, except the last 20 columns, belongs
                // to the vertical axis label and the rest to the horizontal one. The assertions on
                // the corner then catch pixels that belong to neither.
                Cell& cell = y < m / 2 && x < g.w - 20 ? cells[1] : cells[0];
                ASSERT_GE(x, cell.left) << x << "," << y;
                ASSERT_GE(y, cell.top) << x << "," << y;
                cell.right = std::max(cell.right, x);
                cell.bottom = std::max(cell.bottom, y);
                EXPECT_EQ(qRed(image.pixel(x, y)), qBlue(image.pixel(x, y)));  // grey text
            }
        }
        for (const Cell& cell : cells) {
            EXPECT_GE(cell.right - cell.left, 4);
            EXPECT_GE(cell.bottom - cell.top, 8);
            int dark = 0;
            for (int y = cell.top; y <= cell.bottom; ++y) {
                for (int x = cell.left; x <= cell.right; ++x) {
                    // Red inside the box would mean that the curve shows through the label's
                    // background.
                    EXPECT_NE(image.pixel(x, y), red) << x << "," << y;
                    dark += qGray(image.pixel(x, y)) < 128;
                }
            }
            // A blank cell would satisfy the checks so far; a few dark pixels prove that a letter
            // was drawn.
            EXPECT_GT(dark, 3);
        }
    }
}

TEST(DrawTimePlot, DefaultSamplesLandOnTheirColumns)
{
    const RunResult r = RunOnly(FakeInputs());
    RecordingSurface s(timePlotWidth, timePlotHeight);
    DrawTimePlot(s, r.XT.get(), r.params.k, r.params.h, r.extremes.minX, r.extremes.maxX);
    const auto pixels = s.CurvePixels(colorRed);
    ASSERT_EQ(pixels.size(), 999u);
    // 100 time units over 355 columns make 3.55 columns a unit, counted from column 30. Sample 999
    // has T = 99.9 and lands at 384.645, so 384. Sample 200 has T = 20, which would be 71 + 30 =
    // 101, but the product falls just short of 71 and truncation gives 100; samples 400, 600 and
    // 800 lose a column in the same way.
    const std::pair<int, int> columns[] = {{200, 100}, {400, 171}, {600, 242}, {800, 313}, {999, 384}};
    for (const auto& [sample, column] : columns)
        EXPECT_EQ(pixels[sample - 1].x, column) << sample;

    // On the raster, every sample's pixel is red unless an axis or a label
    // covers it.
    RasterSurface raster(timePlotWidth, timePlotHeight);
    DrawTimePlot(raster, r.XT.get(), r.params.k, r.params.h, r.extremes.minX, r.extremes.maxX);
    const QImage image = ImageOf(raster);
    // Row 140 and column 30 carry the axes, which are painted over the curve.
    for (const auto& p : pixels) {
        // The label cells: "X" at (37, 0) and "T" at (375, 120).
        if (p.y != 140 && p.x != 30 && !(p.y < 15 && p.x < 60) && !(p.x >= 375 && p.y >= 120)) {
            EXPECT_EQ(image.pixel(p.x, p.y), red) << p.x << "," << p.y;
        }
    }
    // Curve pixels are pure red: nothing is blended.
    for (int y = 20; y < timePlotHeight; ++y) {
        // This window starts right of the vertical axis and its label and ends before the right
        // arrowhead at column 375, so besides the curve and the background only the horizontal
        // axis in row 140 crosses it.
        for (int x = 40; x < 370; ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (y != 140) {
                EXPECT_TRUE(pixel == red || pixel == white) << x << "," << y;
            }
        }
    }
}

TEST(DrawTimePlot, NegativeStepUsesTheSameColumns)
{
    FakeInputs forward, backward;
    // The fields are read with a decimal comma. Sample times and step change sign together, so
    // their ratio, and with it the column, is expected to stay the same.
    backward.texts[Field::eh] = "-0,1";
    const RunResult f = RunOnly(forward), b = RunOnly(backward);
    RecordingSurface sf(timePlotWidth, timePlotHeight), sb(timePlotWidth, timePlotHeight);
    DrawTimePlot(sf, f.XT.get(), 1000, f.params.h, f.extremes.minX, f.extremes.maxX);
    DrawTimePlot(sb, b.XT.get(), 1000, b.params.h, b.extremes.minX, b.extremes.maxX);
    const auto pf = sf.CurvePixels(colorRed), pb = sb.CurvePixels(colorRed);
    // Must hold before the loop, which uses one index for both lists.
    ASSERT_EQ(pf.size(), pb.size());
    for (std::size_t i = 0; i < pf.size(); ++i)
        EXPECT_EQ(pf[i].x, pb[i].x) << i;
}

TEST(DrawPlots, TwoSamplesMakeOneSegmentWithBothEnds)
{
    SamplePoint XT[2], XY[2];
    XT[0].X = XY[0].X = -1;
    XT[1].X = XY[1].X = 1;
    XT[0].T = 0;
    XT[1].T = 1;
    XY[0].Y = -1;
    XY[1].Y = 1;

    // From (30, 280), under the vertical axis, to (207, 0), its end pixel
    // included; the same whether drawn straight into the pixels or primitive
    // by primitive.
    RasterSurface time(timePlotWidth, timePlotHeight);
    // The second sample's column is 355 / (2 · 1.0) · 1 + 30 = 207.5, truncated to 207.
    DrawTimePlot(time, XT, 2, 1.0, -1, 1);
    EXPECT_EQ(ImageOf(time).pixel(207, 0), red);
    EXPECT_EQ(ImageOf(time).pixel(31, 279), red);
    // Black although the curve starts here, because the axes are drawn after it.
    EXPECT_EQ(ImageOf(time).pixel(30, 280), black);
    RasterSurface primitives(timePlotWidth, timePlotHeight);
    ForwardingSurface forwarding(primitives);
    DrawTimePlot(forwarding, XT, 2, 1.0, -1, 1);
    EXPECT_EQ(ImageOf(primitives), ImageOf(time));

    RasterSurface phase(phasePlotWidth, phasePlotHeight);
    DrawPhasePlot(phase, XY, 2, -1, 1, -1, 1);
    EXPECT_EQ(ImageOf(phase).pixel(0, 400), blue);
    EXPECT_EQ(ImageOf(phase).pixel(488, 0), blue);
    // One quarter along the line from (0, 400) to (488, 0): 488 / 4 = 122 and 400 - 100 = 300.
    EXPECT_EQ(ImageOf(phase).pixel(122, 300), blue);
}

TEST(DrawPlots, FailedDivisionsDrawNothing)
{
    SamplePoint XT[2], XY[2];
    XT[0].X = XY[0].X = 0;
    XT[1].X = XY[1].X = 1;
    XT[0].T = 0;
    XT[1].T = 1;
    XY[0].Y = XY[1].Y = 0;
    struct Case {
        const char* name;
        // Takes both series, although a case uses just one, so that a single function pointer type
        // serves both plots.
        void (*draw)(DrawingSurface&, const SamplePoint*, const SamplePoint*);
        const char* message;
    };
    // An exact zero in the step or a range is a division by zero, while a tiny one makes the
    // quotient too large for a double: 355 / (2 · 1e-310) is about 1.8e312, beyond the limit near
    // 1.8e308.
    const Case cases[] = {
        {"zero step", [](DrawingSurface& s, const SamplePoint* t, const SamplePoint*) { DrawTimePlot(s, t, 2, 0.0, 0, 1); },
         "Floating point division by zero"},
        {"flat X", [](DrawingSurface& s, const SamplePoint* t, const SamplePoint*) { DrawTimePlot(s, t, 2, 1.0, 1, 1); },
         "Floating point division by zero"},
        {"tiny step", [](DrawingSurface& s, const SamplePoint* t, const SamplePoint*) { DrawTimePlot(s, t, 2, 1e-310, 0, 1); },
         "Floating point overflow"},
        {"tiny X range", [](DrawingSurface& s, const SamplePoint* t, const SamplePoint*) { DrawTimePlot(s, t, 2, 1.0, 0, 1e-307); },
         "Floating point overflow"},
        {"flat Y", [](DrawingSurface& s, const SamplePoint*, const SamplePoint* p) { DrawPhasePlot(s, p, 2, 0, 1, 0, 0); },
         "Floating point division by zero"},
        {"tiny Y range", [](DrawingSurface& s, const SamplePoint*, const SamplePoint* p) { DrawPhasePlot(s, p, 2, 0, 1, 0, 1e-307); },
         "Floating point overflow"},
    };
    for (const Case& c : cases) {
        RasterSurface s(phasePlotWidth, phasePlotHeight);
        try {
            c.draw(s, XT, XY);
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << c.name;
        } catch (const Exception& failure) {
            EXPECT_EQ(failure.Message(), c.message) << c.name;
        }
        // A fresh raster is white, so the divisions must come before the first mark is made.
        EXPECT_TRUE(AllWhite(ImageOf(s))) << c.name;
    }
}

TEST(ComputeAndDraw, FailuresLeaveThePicturesAsTheyStood)
{
    struct Case {
        const char* name;
        std::map<Field, std::string> texts;
        const char* message;
        // Tells whether the failure comes late enough for the time plot to be finished; the phase
        // plot is expected blank in all cases.
        bool timePlotDrawn;
    };
    const Case cases[] = {
        {"one point", {{Field::ek, "1"}}, "Floating point division by zero", false},
        {"zero step", {{Field::eh, "0"}}, "Floating point division by zero", false},
        {"at rest", {{Field::ex0, "0"}, {Field::ey0, "0"}, {Field::ea2, "0"}}, "Floating point division by zero", false},
        {"bad field", {{Field::ey0, "abc"}}, "'abc' is not a valid floating point value", false},
        // The velocity stays 1 to the last bit while X moves by 1e-10.
        {"flat Y", {{Field::ek, "2"}, {Field::eh, "1E-10"}, {Field::ex0, "0"}, {Field::ey0, "1"},
                    {Field::ea1, "0"}, {Field::ea2, "0"}},
         "Floating point division by zero", true},
    };
    for (const Case& c : cases) {
        RasterPicture iimg(timePlotWidth, timePlotHeight), iimg2(phasePlotWidth, phasePlotHeight);
        // Leftovers of an earlier, successful run must go too.
        EXPECT_EQ(Compute(FakeInputs(), iimg, iimg2), "");
        FakeInputs inputs;
        for (const auto& [field, text] : c.texts)
            inputs.texts[field] = text;
        EXPECT_EQ(Compute(inputs, iimg, iimg2), c.message) << c.name;
        EXPECT_TRUE(AllWhite(ImageOf(iimg2))) << c.name;
        if (c.timePlotDrawn) {
            // Red proves the curve and the black pixel at (30, 200) the vertical axis, so the
            // first picture was completed before the second one failed.
            EXPECT_GT(Count(ImageOf(iimg), red), 0) << c.name;
            EXPECT_EQ(ImageOf(iimg).pixel(30, 200), black) << c.name;
        } else {
            EXPECT_TRUE(AllWhite(ImageOf(iimg))) << c.name;
        }
    }
}

// The first pair of pictures is drawn on twice with different inputs, the second pair once with
// the later inputs. Equal images mean that nothing of the first run survived.
TEST(ComputeAndDraw, ASecondRunLeavesNoTraceOfTheFirst)
{
    FakeInputs other;
    other.texts[Field::ea1] = "0,2";
    other.texts[Field::ek] = "300";
    RasterPicture a1(timePlotWidth, timePlotHeight), a2(phasePlotWidth, phasePlotHeight);
    RasterPicture b1(timePlotWidth, timePlotHeight), b2(phasePlotWidth, phasePlotHeight);
    ASSERT_EQ(Compute(FakeInputs(), a1, a2), "");
    ASSERT_EQ(Compute(other, a1, a2), "");
    ASSERT_EQ(Compute(other, b1, b2), "");
    EXPECT_EQ(ImageOf(a1), ImageOf(b1));
    EXPECT_EQ(ImageOf(a2), ImageOf(b2));
    // Two blank pictures would be equal as well.
    EXPECT_NE(Count(ImageOf(a2), blue), 0);
}

TEST(ComputeAndDraw, MemoryThatRunsOutIsOutOfMemoryExceptForTheSeries)
{
    // The picture's surface cannot be had from its N-th request on (0: never
    // fails), as when memory runs out; or the series do not fit.
    class StarvedPicture : public PlotPicture {
    public:
        explicit StarvedPicture(int failingRequest) : failingRequest_(failingRequest) {}
        DrawingSurface& Surface() override
        {
            // Requests are counted from 1, so a failingRequest of 0 matches none of them.
            if (++requests_ == failingRequest_)
                throw std::bad_alloc();
            return picture_.Surface();
        }

    private:
        RasterPicture picture_{timePlotWidth, timePlotHeight};
        int failingRequest_;
        int requests_ = 0;
    };
    struct Case {
        int failingRequest;
        // All bits set stands for memory without a practical limit; 0 leaves no room for the
        // series, so that run fails before it can draw.
        std::uint64_t headroom;
        const char* failure;
    };
    const Case cases[] = {
        {1, ~std::uint64_t{0}, "Out of memory"},  // blanking, before the run
        {2, ~std::uint64_t{0}, "Out of memory"},  // drawing, after the series
        {0, 0, "External exception EEFFACE"},
    };
    for (const Case& c : cases) {
        const MemoryProbe memory = [&] { return std::vector<MemoryLimit>{{c.headroom, 0}}; };
        StarvedPicture iimg(c.failingRequest);
        RasterPicture iimg2(phasePlotWidth, phasePlotHeight);
        Lines listing;
        std::string failure;
        try {
            ComputeAndDraw(FakeInputs(), listing, ",", iimg, iimg2, memory);
        } catch (...) {
            // Has to be called inside the handler, since it reports the exception being handled.
            // The catch takes everything because std::bad_alloc is not an Exception.
            failure = CurrentFailure().Message();
        }
        EXPECT_EQ(failure, c.failure);
    }
}

TEST(DrawPhasePlot, CoordinatesBeyondThe32BitRangeAreClippedNotWrapped)
{
    // The third sample lies 3·10^11 columns to the left: the segment to it
    // runs along row 29 out of the picture.
    SamplePoint XY[3];
    XY[0].X = 0;
    XY[0].Y = 0;
    XY[1].X = 1;
    XY[1].Y = 100;
    XY[2].X = 1e12;
    XY[2].Y = -100;
    RasterSurface s(phasePlotWidth, phasePlotHeight);
    DrawPhasePlot(s, XY, 3, 0, 1e12, -100, 100);
    const QImage& image = ImageOf(s);
    int onRow29 = 0;
    for (int x = 0; x <= 243; ++x)
        onRow29 += image.pixel(x, 29) == blue;
    // Columns 0 to 243 are 244 pixels, so the row has no gap on its way to the left edge.
    EXPECT_EQ(onRow29, 244);
    // The first segment, (244, 200) to (243, 29), keeps column 244 (the axis,
    // drawn over it) down to row 115 and column 243 from row 114 up.
    for (int y = 30; y <= 114; ++y)
        EXPECT_EQ(image.pixel(243, y), blue) << y;
    // The 244 pixels of row 29 plus rows 30 to 114 of column 243, which are 85. The part of the
    // first segment in column 244 does not count, being black under the axis.
    EXPECT_EQ(Count(image, blue), 244 + 85);

    // A coordinate of 2^63 or more is the invalid operation at its sample.
    XY[2].X = 1e20;
    RasterSurface far(phasePlotWidth, phasePlotHeight);
    // The exception leaves the raster with what was drawn up to the bad sample, which the count
    // after it relies on.
    EXPECT_THROW(DrawPhasePlot(far, XY, 3, 0, 1e20, -100, 100), EInvalidOp);
    // The first segment's 171 steps and its end pixel; no axes were drawn.
    EXPECT_EQ(Count(ImageOf(far), blue), 172);
}

namespace {

// Owns copies of both sample arrays, so that a variant can be spoiled at one sample without
// touching the series it came from. The flag fails says that both plots must end in EInvalidOp.
struct Series {
    std::string name;
    std::vector<SamplePoint> XT, XY;
    double h;
    ExtremeValues extremes;
    bool fails;
};

Series SeriesOf(const std::string& name, const FakeInputs& inputs)
{
    // The result is destroyed on return, so its k samples are copied out as pointer ranges before
    // that.
    const RunResult r = RunOnly(inputs);
    const std::int32_t k = r.params.k;
    return {name, {r.XT.get(), r.XT.get() + k}, {r.XY.get(), r.XY.get() + k}, r.params.h, r.extremes, false};
}

}  // namespace

TEST(DrawPlots, StraightIntoThePixelsAsPrimitiveByPrimitive)
{
    // Long runs retrace their segments and stack samples in columns, which
    // the raster takes short cuts over; a failing sample stops both alike.
    FakeInputs longRun, backwards;
    longRun.texts[Field::ek] = "100000";
    backwards.texts[Field::ek] = "30000";
    backwards.texts[Field::eh] = "-0,05";
    backwards.texts[Field::ea1] = "0,3";
    std::vector<Series> cases = {SeriesOf("long run", longRun), SeriesOf("backwards", backwards)};
    // Four time plot columns of 256 samples, each with its own X: the joins
    // between the columns start at the column's last sample, in the middle
    // of its range, and lead to a column of one pixel.
    Series columns{"columns", std::vector<SamplePoint>(1024), std::vector<SamplePoint>(1024), 355.0 / 1024, {1, -1, 1, -1}, false};
    // With h = 355 / 1024 and 1024 samples the scale is one column per unit of T, so i / 256, an
    // integer division, puts the samples in columns 30 to 33.
    for (int i = 0; i < 1024; ++i) {
        columns.XT[i].T = i / 256;
        // Blocks 0 and 2 hold a constant 1, a column of one pixel. Blocks 1 and 3 swing with the
        // sine, and the last factor turns their final sample, where i % 256 is 255, into 0, the
        // middle of the range.
        columns.XT[i].X = i / 256 % 2 == 0 ? 1.0 : std::sin(i) * (i % 256 != 255);
        columns.XY[i].X = columns.XT[i].X;
        columns.XY[i].Y = std::cos(i);
    }
    cases.push_back(columns);
    // The pairs hold copies, so base stays valid while the loop appends to cases. Sample 77777
    // lies well inside the long run, and sample 600 in the third of the four columns.
    for (const auto& [base, sample] : {std::pair{cases[0], 77777}, std::pair{columns, 600}}) {
        for (const auto& [bad, what] : {std::pair{1e300, ", a huge sample"}, std::pair{std::nan(""), ", a NaN"}}) {
            Series failing = base;
            failing.name += what;
            // Spoils the coordinates both plots use, at the same sample. The extremes remain those
            // of the intact series, so the scales stay normal and it is the sample's own
            // conversion that fails.
            failing.XT[sample].X = failing.XY[sample].X = failing.XY[sample].Y = bad;
            failing.fails = true;
            cases.push_back(failing);
        }
    }

    for (const Series& c : cases) {
        const auto k = static_cast<std::int32_t>(c.XT.size());
        const ExtremeValues& e = c.extremes;
        for (const bool phase : {false, true}) {
            SCOPED_TRACE(c.name + (phase ? ", phase plot" : ", time plot"));
            const int w = phase ? phasePlotWidth : timePlotWidth, h = phase ? phasePlotHeight : timePlotHeight;
            RasterSurface direct(w, h), primitives(w, h);
            ForwardingSurface forwarding(primitives);
            int failures = 0;
            // The same series goes first to the raster itself and then through the forwarding
            // surface, which hides the raster from the renderer. The casts give the list one
            // common element type.
            for (DrawingSurface* s : {static_cast<DrawingSurface*>(&direct), static_cast<DrawingSurface*>(&forwarding)}) {
                try {
                    if (phase)
                        DrawPhasePlot(*s, c.XY.data(), k, e.minX, e.maxX, e.minY, e.maxY);
                    else
                        DrawTimePlot(*s, c.XT.data(), k, c.h, e.minX, e.maxX);
                } catch (const EInvalidOp&) {
                    ++failures;
                }
            }
            // Both ways of drawing must fail, or neither; one failure alone would match no case.
            EXPECT_EQ(failures, c.fails ? 2 : 0);
            const QImage image = ImageOf(direct);
            // Holds for the failing series as well: both ways must have drawn the same pixels by
            // the time they stop.
            EXPECT_EQ(image, ImageOf(primitives));
            // Guards against two equally empty pictures. A failing series has to show at least
            // part of its curve, a complete one more than 500 pixels.
            EXPECT_GT(Count(image, phase ? blue : red), c.fails ? 0 : 500);
        }
    }
}
