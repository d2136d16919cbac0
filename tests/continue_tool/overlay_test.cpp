// kelvora-continue's tables drawn over kelvora-sweep's pictures
// (--with-branches): the branch through the orbit diagram's dots where it is
// stable, dashed where not; the fold curves along the tongue's edges on the
// map; and the tables that do not belong to the picture refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "plot/label_font.h"
#include "plot/qt/raster_image.h"
#include "plot/raster_surface.h"
#include "support/run_tool.h"

namespace {

QImage Png(const QTemporaryDir& dir, const char* name)
{
    return QImage(dir.filePath(name)).convertToFormat(QImage::Format_RGB32);
}

Outcome In(const QTemporaryDir& dir, const QString& program, const QStringList& arguments)
{
    return RunTool(program, arguments, "C.UTF-8", {}, dir.path());
}

const QRgb red = qRgb(255, 0, 0);
const QRgb black = qRgb(0, 0, 0);

// The rows of pixels in `column` between `top` and `bottom` of a colour.
std::vector<int> RowsOf(const QImage& image, int column, int top, int bottom, QRgb colour)
{
    std::vector<int> rows;
    for (int y = top; y < bottom; ++y)
        if (image.pixel(column, y) == colour)
            rows.push_back(y);
    return rows;
}

// The 1:1 branch at A1 = 3, A2 = 5 from A3 = 1.5 to 1.6, as b.csv.
const QStringList shortBranchInputs = {"--separator", ".", "--a1", "3", "--a2", "5"};

bool WriteShortBranch(const QTemporaryDir& dir)
{
    return In(dir, KELVORA_CONTINUE,
              QStringList{"branch"} + shortBranchInputs +
                  QStringList{"--a3", "1.5", "--along", "a3", "1.6", "--branch", "b.csv"})
               .exitCode == 0;
}

}  // namespace

TEST(BranchOverlay, TheBranchRunsThroughTheOrbitDiagramsDotsWhereItIsStableAndDashedBeyondItsTorus)
{
    QTemporaryDir dir;
    const QStringList inputs = {"--separator", ".", "--a1", "3", "--a2", "5"};
    ASSERT_EQ(In(dir, KELVORA_CONTINUE,
                 QStringList{"branch"} + inputs +
                     QStringList{"--a3", "1.5", "--along", "a3", "2", "--branch", "b.csv", "--bifurcations", "f.csv"})
                  .exitCode,
              0);
    // Long transients: near the torus the runs converge slowly.
    const QStringList sweep = inputs + QStringList{"--vary", "a3", "1.5", "2", "200", "--transient-periods", "1000"};
    ASSERT_EQ(In(dir, KELVORA_SWEEP, sweep + QStringList{"--png", "plain.png"}).exitCode, 0);
    const Outcome drawn = In(dir, KELVORA_SWEEP,
                             sweep + QStringList{"--png", "over.png", "--with-branches", "b.csv", "--with-branches",
                                                 "f.csv"});
    ASSERT_EQ(drawn.exitCode, 0);
    EXPECT_EQ(drawn.err, Lines{});
    const QImage plain = Png(dir, "plain.png"), over = Png(dir, "over.png");
    ASSERT_EQ(over.size(), plain.size());
    // The torus is written beside its mark, on a white box of its own.
    RasterSurface label(LabelWidth("torus"), labelCellHeight);
    label.TextOut(0, 0, "torus");
    const QImage text = ImageOf(label).convertToFormat(QImage::Format_RGB32);
    QRect box;
    for (int y = 20; y + text.height() < 460 && box.isNull(); ++y)
        for (int x = 440; x + text.width() < 600 && box.isNull(); ++x)
            if (over.copy(x, y, text.width(), text.height()) == text)
                box = QRect(x, y, text.width(), text.height());
    EXPECT_FALSE(box.isNull());
    // The branch lies within the dots' range: the axes are the plain
    // diagram's, and every pixel the overlay leaves is the plain one.
    int changed = 0;
    for (int y = 0; y < over.height(); ++y)
        for (int x = 0; x < over.width(); ++x)
            if (over.pixel(x, y) != plain.pixel(x, y) && !box.contains(x, y)) {
                ++changed;
                EXPECT_TRUE(over.pixel(x, y) == red) << x << ", " << y;
            }
    EXPECT_GT(changed, 500);
    // Up to the torus (A3 = 1.77, about x = 462) the runs are locked 1:1: a
    // dot a column, and the red curve through it, within a pixel.
    int columns = 0;
    for (int x = 92; x < 450; ++x) {
        const std::vector<int> dots = RowsOf(plain, x, 21, 459, black);
        const std::vector<int> curve = RowsOf(over, x, 21, 459, red);
        if (dots.empty())
            continue;
        ++columns;
        ASSERT_FALSE(curve.empty()) << x;
        // Where the curve is steep it covers a few rows of its column.
        EXPECT_GE(dots.front(), curve.front() - 1) << x;
        EXPECT_LE(dots.front(), curve.back() + 1) << x;
    }
    // The runs 1 to 103 (A3 = 1.5 + i / 398) have their columns there.
    EXPECT_EQ(columns, 103);
    // Beyond it the branch is dashed: columns with red and columns without.
    int with = 0, without = 0;
    for (int x = 520; x < 775; ++x)
        (RowsOf(over, x, 21, 459, red).empty() ? without : with)++;
    EXPECT_GT(with, 60);
    EXPECT_GT(without, 60);
}

TEST(BranchOverlay, TheFoldCurvesRunAlongTheEdgesOfTheTonguesCellsOnTheMap)
{
    // Below A2 = 4 the 1:3 tongue at A1 = 3 meets no other: its cells lie
    // between the two fold curves, which are drawn along their edges.
    QTemporaryDir dir;
    const QStringList common = {"--separator", ".", "--a1", "3", "--steps-per-period", "128"};
    for (const char* to : {"1.5", "3"})
        ASSERT_EQ(In(dir, KELVORA_CONTINUE,
                     QStringList{"curve"} + common +
                         QStringList{"--a2", "3", "--a3", "2.1", "--along", "a3", to, "--kind", "fold", "--second",
                                     "a2", "0.5", "4", "--curve", QString(to) + ".csv"})
                      .exitCode,
                  0);
    const QStringList map = common + QStringList{"--vary", "a3", "1.5", "3", "60", "--vary", "a2", "0.6", "4", "60"};
    ASSERT_EQ(In(dir, KELVORA_SWEEP, map + QStringList{"--png", "plain.png"}).exitCode, 0);
    const Outcome drawn = In(dir, KELVORA_SWEEP,
                             map + QStringList{"--png", "over.png", "--with-branches", "1.5.csv", "--with-branches",
                                               "3.csv"});
    ASSERT_EQ(drawn.exitCode, 0) << (drawn.err.empty() ? "" : drawn.err.back());
    const QImage plain = Png(dir, "plain.png"), over = Png(dir, "over.png");
    ASSERT_EQ(over.size(), plain.size());
    // Cells of 10 pixels; the tongue's colour is that of its middle.
    const int cell = 10, left = 90, top = 20, count = 60;
    const QRgb tongue = plain.pixel(left + 28 * cell, top + 26 * cell);
    int rows = 0;
    // The curves end at the middles of the outer cells: the rows between.
    for (int j = 1; j + 1 < count; ++j) {
        const int y = top + j * cell + cell / 2;
        std::vector<int> inside, curve;
        for (int x = left; x < left + count * cell; ++x) {
            if (plain.pixel(x, y) == tongue)
                inside.push_back(x);
            if (over.pixel(x, y) == black)
                curve.push_back(x);
            else
                EXPECT_EQ(over.pixel(x, y), plain.pixel(x, y)) << x << ", " << y;
        }
        if (inside.empty())
            continue;
        ++rows;
        ASSERT_GE(curve.size(), 2u) << y;
        // Each edge within a cell of the curve drawn nearest it (the curve
        // lies within the cells along the edge, where they are partly in).
        EXPECT_LE(std::abs(curve.front() - inside.front()), cell) << y;
        EXPECT_LE(std::abs(curve.back() - inside.back()), cell) << y;
    }
    EXPECT_GT(rows, 50);
}

TEST(BranchOverlay, ATableThatIsNotThePicturesIsRefusedBeforeAnyRun)
{
    QTemporaryDir dir;
    const QStringList inputs = shortBranchInputs;
    ASSERT_TRUE(WriteShortBranch(dir));
    const auto write = [&](const char* name, const char* text) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    write("other.csv", "v1,v2,j,x,y\n");
    write("curve.csv", "a3,a2,x,y\n1.6,3,0,0\n");
    write("cut.csv", "a3,x,y,mu1_re,mu1_im,mu2_re,mu2_im,stable,period\n1.6,-1.8,0.1,0,0,0,0,1\n");
    write("word.csv", "a3,x,y,mu1_re,mu1_im,mu2_re,mu2_im,stable,period\n1.6,abc,0.1,0,0,0,0,1,1\n");
    // A start the map cannot leave, and a period that would cost a million
    // forcing periods before any run.
    write("far.csv", "a3,x,y,mu1_re,mu1_im,mu2_re,mu2_im,stable,period\n1.5,1e300,1e300,0,0,0,0,1,1\n");
    // A table from before the status column is read as it is.
    write("long.csv", "kind,a3,x,y,period\nfold,1.5,-1.8,0.9,1000000\n");
    write("status.csv", "kind,a3,x,y,period,status\nfold,1.5,-1.8,0.9,1,maybe\n");
    const QStringList diagram = inputs + QStringList{"--vary", "a3", "1.5", "1.6", "20", "--png", "p.png"};
    const std::string tryHelp = "Try 'kelvora-sweep --help'.";
    struct Case {
        QStringList arguments;
        int exitCode;
        Lines err;
    };
    const std::vector<Case> cases = {
        {diagram + QStringList{"--with-branches", "other.csv"}, 1,
         {"kelvora-sweep: option --with-branches: 'other.csv' line 1: no table of kelvora-continue's (--branch, "
          "--bifurcations or --curve)"}},
        {diagram + QStringList{"--with-branches", "curve.csv"}, 1,
         {"kelvora-sweep: option --with-branches: 'curve.csv' line 1: a bifurcation's curve is drawn over a map, not "
          "an orbit diagram: give a branch (--branch)"}},
        {diagram + QStringList{"--with-branches", "cut.csv"}, 1,
         {"kelvora-sweep: option --with-branches: 'cut.csv' line 2: 8 cells, not 9"}},
        {diagram + QStringList{"--with-branches", "word.csv"}, 1,
         {"kelvora-sweep: option --with-branches: 'word.csv' line 2: 'abc' is not a number"}},
        {diagram + QStringList{"--with-branches", "far.csv"}, 1,
         {"kelvora-sweep: option --with-branches: 'far.csv' line 2: (1e+300, 1e+300) is no orbit of period 1 of "
          "this sweep's map at a3 = 1.5: the map fails from it (Floating point overflow)"}},
        {diagram + QStringList{"--with-branches", "long.csv"}, 1,
         {"kelvora-sweep: option --with-branches: 'long.csv' line 2: period 1e+06 is longer than the 100 periods the "
          "sweep records (--periods)"}},
        {diagram + QStringList{"--with-branches", "status.csv"}, 1,
         {"kelvora-sweep: option --with-branches: 'status.csv' line 2: status is located or guess, not 'maybe'"}},
        // The branch at A2 = 5 over a sweep at A2 = 6.
        {QStringList{"--separator", ".", "--a1", "3", "--a2", "6", "--vary", "a3", "1.5", "1.6", "20", "--png",
                     "p.png", "--with-branches", "b.csv"},
         1,
         {"kelvora-sweep: option --with-branches: 'b.csv' line 2: (-1.7966607765618354, 0.8738518316380782) is no "
          "orbit of period 1 of this sweep's map at a3 = 1.5: the table was made with other inputs held fixed or "
          "other steps a period"}},
        {QStringList{"--separator", ".", "--vary", "a1", "1", "2", "20", "--png", "p.png", "--with-branches", "b.csv"},
         1,
         {"kelvora-sweep: option --with-branches: 'b.csv' line 1: the table follows a3, the picture varies a1"}},
        {QStringList{"--separator", ".", "--a1", "3", "--vary", "a3", "1.5", "1.6", "4", "--vary", "a2", "4", "5", "4",
                     "--png", "p.png", "--with-branches", "b.csv"},
         1,
         {"kelvora-sweep: option --with-branches: 'b.csv' line 1: a branch is drawn over an orbit diagram, not a map: "
          "give its curve (--curve)"}},
        {diagram + QStringList{"--with-branches", "missing.csv"}, 1,
         {"kelvora-sweep: option --with-branches: cannot read 'missing.csv': No such file or directory"}},
        {diagram + QStringList{"--with-branches", "."}, 1,
         {"kelvora-sweep: option --with-branches: '.' is not a regular file"}},
        {inputs + QStringList{"--vary", "a3", "1.5", "1.6", "20", "--runs", "r.csv", "--with-branches", "b.csv"}, 2,
         {"kelvora-sweep: option --with-branches draws over the picture: give --png", tryHelp}},
        {diagram + QStringList{"--picture", "staircase", "--with-branches", "b.csv"}, 2,
         {"kelvora-sweep: option --with-branches draws over the orbit diagram or the map, not the staircase", tryHelp}},
        {diagram + QStringList{"--plot", "y", "--with-branches", "b.csv"}, 2,
         {"kelvora-sweep: option --with-branches draws the orbits' x: not over --plot y", tryHelp}},
        {inputs + QStringList{"--vary", "x0", "0", "1", "20", "--png", "p.png", "--with-branches", "b.csv"}, 2,
         {"kelvora-sweep: option --with-branches draws over a sweep of a1, a2 or a3, not of x0", tryHelp}},
    };
    for (const Case& c : cases) {
        const Outcome outcome = In(dir, KELVORA_SWEEP, c.arguments);
        EXPECT_EQ(outcome.exitCode, c.exitCode) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(outcome.err, c.err) << c.arguments.join(' ').toStdString();
        EXPECT_FALSE(QFile::exists(dir.filePath("p.png"))) << c.arguments.join(' ').toStdString();
        EXPECT_FALSE(QFile::exists(dir.filePath("r.csv")));
    }
}

TEST(BranchOverlay, ATableSavedWithCrLfOrAByteOrderMarkIsTheSameTable)
{
    QTemporaryDir dir;
    const QStringList inputs = shortBranchInputs;
    ASSERT_TRUE(WriteShortBranch(dir));
    QFile plain(dir.filePath("b.csv"));
    ASSERT_TRUE(plain.open(QIODevice::ReadOnly));
    const QByteArray table = plain.readAll();
    const std::pair<const char*, QByteArray> saved[] = {
        {"crlf.csv", QByteArray(table).replace("\n", "\r\n")},
        {"bom.csv", "\xEF\xBB\xBF" + table},
        {"both.csv", "\xEF\xBB\xBF" + QByteArray(table).replace("\n", "\r\n")}};
    const QStringList diagram = inputs + QStringList{"--vary", "a3", "1.5", "1.6", "20"};
    ASSERT_EQ(In(dir, KELVORA_SWEEP, diagram + QStringList{"--png", "b.png", "--with-branches", "b.csv"}).exitCode, 0);
    const QImage drawn = Png(dir, "b.png");
    for (const auto& [name, text] : saved) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        file.close();
        const Outcome outcome = In(dir, KELVORA_SWEEP, diagram + QStringList{"--png", "p.png", "--with-branches", name});
        EXPECT_EQ(outcome.exitCode, 0) << name;
        EXPECT_EQ(outcome.err, Lines{}) << name;
        EXPECT_TRUE(Png(dir, "p.png") == drawn) << name;
    }
}
