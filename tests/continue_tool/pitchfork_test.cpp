// kelvora-continue at the symmetric 1:3 orbit's pitchfork (A1 = 8, A2 = 2):
// named a pitchfork in its table and its picture, the asymmetric saddles
// followed from it as partners, its own curve in two inputs, and the fold
// curve refused there.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "continuation/orbit.h"
#include "plot/label_font.h"
#include "plot/qt/raster_image.h"
#include "plot/raster_surface.h"
#include "support/half_period_map.h"
#include "support/run_tool.h"

namespace {

Outcome In(const QTemporaryDir& dir, const QString& program, const QStringList& arguments)
{
    return RunTool(program, arguments, "C.UTF-8", {}, dir.path());
}

const QStringList symmetric = {"--separator", ".", "--a1", "8", "--a2", "2", "--a3", "1.0", "--along", "a3", "0.845"};

double Number(const std::string& cell)
{
    return std::strtod(cell.c_str(), nullptr);
}

// Whether `text` is drawn anywhere in the picture's plot area.
bool Written(const QImage& picture, const char* text)
{
    RasterSurface label(LabelWidth(text), labelCellHeight);
    label.TextOut(0, 0, text);
    const QImage drawn = ImageOf(label).convertToFormat(QImage::Format_RGB32);
    for (int y = 20; y + drawn.height() < 460; ++y)
        for (int x = 90; x + drawn.width() < 780; ++x)
            if (picture.copy(x, y, drawn.width(), drawn.height()) == drawn)
                return true;
    return false;
}

}  // namespace

TEST(ContinueTool, TheSymmetricOrbitLosesItsStabilityAtAPitchforkNotAFold)
{
    // The whole map's multiplier passes +1 at A3 = 0.849030712 while the
    // branch goes on down: a pitchfork, in the table and in the picture.
    QTemporaryDir dir;
    const Outcome branch =
        In(dir, KELVORA_CONTINUE, QStringList{"branch"} + symmetric + QStringList{"--bifurcations", "-", "--png", "b.png"});
    ASSERT_EQ(branch.exitCode, 0);
    EXPECT_EQ(branch.err, Lines{});
    ASSERT_EQ(branch.out.size(), 2u);
    const std::vector<std::string> cells = Cells(branch.out[1]);
    ASSERT_EQ(cells.size(), 6u);
    EXPECT_EQ(cells[0], "pitchfork");
    EXPECT_NEAR(Number(cells[1]), 0.849030712, 1e-9);
    EXPECT_EQ(cells[4], "3");
    EXPECT_EQ(cells[5], "located");
    const QImage picture = QImage(dir.filePath("b.png")).convertToFormat(QImage::Format_RGB32);
    EXPECT_TRUE(Written(picture, "pitchfork"));
    EXPECT_FALSE(Written(picture, "fold"));
    // The table is read back as the tool wrote it, over the orbit diagram.
    ASSERT_EQ(In(dir, KELVORA_CONTINUE, QStringList{"branch"} + symmetric + QStringList{"--bifurcations", "f.csv"}).exitCode,
              0);
    const Outcome drawn = In(dir, KELVORA_SWEEP,
                             {"--separator", ".", "--a1", "8", "--a2", "2", "--vary", "a3", "0.845", "1", "20",
                              "--png", "s.png", "--with-branches", "f.csv"});
    EXPECT_EQ(drawn.exitCode, 0) << (drawn.err.empty() ? "" : drawn.err.back());
}

TEST(ContinueTool, TheAsymmetricSaddlesOffThePitchforkArePartners)
{
    // Above the pitchfork, at A3 = 0.8492, the stable symmetric orbit and
    // the two saddles that split off it (μ1 ≈ 1.23), each the other's image
    // under the symmetry.
    QTemporaryDir dir;
    const Outcome split = In(dir, KELVORA_CONTINUE,
                             {"branch", "--separator", ".", "--a1", "8", "--a2", "2", "--a3", "0.8492", "--period", "3",
                              "--transient-periods", "1000", "--along", "a3", "0.845", "--switch", "--branch", "b.csv"});
    ASSERT_EQ(split.exitCode, 0) << (split.err.empty() ? "" : split.err.back());
    QFile file(dir.filePath("b.csv"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const Lines rows = SplitLines(file.readAll());
    std::vector<std::vector<std::string>> there;
    for (std::size_t i = 1; i < rows.size(); ++i)
        if (Number(Cells(rows[i])[0]) == 0.8492)
            there.push_back(Cells(rows[i]));
    ASSERT_EQ(there.size(), 3u);
    EXPECT_EQ(there[0][7], "1");
    const MapInputs map{8, 2, 0.8492, 256};
    for (std::size_t k = 1; k < 3; ++k) {
        EXPECT_EQ(there[k][7], "0");
        EXPECT_NEAR(Number(there[k][3]), 1.2325, 1e-3);
        const StrobePoint u{Number(there[k][1]), Number(there[k][2])};
        const StrobePoint image = Mirrored(map, u, 1);
        const std::vector<StrobePoint> own = PointsOfOrbit(map, u, 3);
        const std::vector<StrobePoint> partner =
            PointsOfOrbit(map, {Number(there[3 - k][1]), Number(there[3 - k][2])}, 3);
        EXPECT_LT(DistanceToOrbit(image, partner), 1e-10);
        EXPECT_GT(DistanceToOrbit(image, own), 1e-3);
    }
    EXPECT_NEAR(Number(there[1][3]), Number(there[2][3]), 1e-9);
    // The symmetric orbit is its own image.
    const StrobePoint u{Number(there[0][1]), Number(there[0][2])};
    const std::vector<StrobePoint> own = PointsOfOrbit(map, u, 3);
    EXPECT_LT(Distance(Mirrored(map, u, 1), own[2]), 1e-10);

    // Where the branch has no pitchfork, --switch says so.
    const Outcome none = In(dir, KELVORA_CONTINUE,
                            {"branch", "--separator", ".", "--a1", "3", "--a2", "5", "--a3", "1.5", "--along", "a3",
                             "2", "--switch", "--bifurcations", "-"});
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_EQ(none.err, Lines{"kelvora-continue: no pitchfork on the branch from a3 = 1.5 to 2 to switch at"});
}

TEST(ContinueTool, AFoldCurveIsNotStartedFromAPitchforkWhoseOwnCurveIsFollowed)
{
    QTemporaryDir dir;
    const QStringList second = {"--second", "a2", "1.5", "2.5", "--curve", "c.csv"};
    const Outcome fold =
        In(dir, KELVORA_CONTINUE, QStringList{"curve"} + symmetric + QStringList{"--kind", "fold"} + second);
    EXPECT_EQ(fold.exitCode, 1);
    EXPECT_EQ(fold.err, Lines{"kelvora-continue: the branch's multiplier through +1 at a3 = 0.8490307122543981 is a "
                              "pitchfork, not a fold: no fold curve starts there (its own curve is --kind pitchfork)"});
    EXPECT_FALSE(QFile::exists(dir.filePath("c.csv")));
    // The pitchfork's own: the range's whole width, no cusp, well within
    // the point limit.
    const Outcome pitchfork =
        In(dir, KELVORA_CONTINUE, QStringList{"curve"} + symmetric + QStringList{"--kind", "pitchfork"} + second);
    EXPECT_EQ(pitchfork.exitCode, 0);
    EXPECT_EQ(pitchfork.err, Lines{});
    QFile file(dir.filePath("c.csv"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const Lines rows = SplitLines(file.readAll());
    ASSERT_GT(rows.size(), 20u);
    EXPECT_LT(rows.size(), 1000u);
    EXPECT_EQ(rows[0], "a3,a2,x,y");
    EXPECT_EQ(Cells(rows[1])[1], "1.5");
    EXPECT_EQ(Cells(rows.back())[1], "2.5");
}
