#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace {

struct Outcome {
    int exitCode;
    std::vector<std::string> out;
    std::vector<std::string> err;
};

std::vector<std::string> SplitLines(const QByteArray& bytes)
{
    std::vector<std::string> lines;
    std::string current;
    for (char c : bytes) {
        if (c == '\n') {
            lines.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty())
        lines.push_back(current);
    return lines;
}

Outcome RunBatch(const QStringList& arguments, const QString& locale = "C.UTF-8")
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("LC_ALL", locale);
    environment.insert("LANG", locale);
    process.setProcessEnvironment(environment);
    process.start(KELVORA_BATCH, arguments);
    EXPECT_TRUE(process.waitForFinished(120000));
    return {process.exitCode(), SplitLines(process.readAllStandardOutput()),
            SplitLines(process.readAllStandardError())};
}

using Lines = std::vector<std::string>;

}  // namespace

TEST(Batch, DefaultRunWithACommaSeparator)
{
    const Outcome outcome = RunBatch({"--separator", ","});
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(outcome.out, (Lines{"X[ 999 ]= 1,66915244409969", "Y[ 999 ]= -0,99219437977036",
                                  "t  [ 999 ]= 99,9", " "}));
    EXPECT_TRUE(outcome.err.empty());
}

TEST(Batch, TheSeparatorDefaultsToTheRegionalSetting)
{
    EXPECT_EQ(RunBatch({}, "ru_RU.UTF-8").out[0], "X[ 999 ]= 1,66915244409969");
    EXPECT_EQ(RunBatch({}, "en_US.UTF-8").out[0], "X[ 999 ]= 1.66915244409969");
}

TEST(Batch, DetailsAndFieldOptions)
{
    const Outcome all = RunBatch({"--separator", ",", "--details"});
    ASSERT_EQ(all.out.size(), 4008u);
    EXPECT_EQ(Lines(all.out.begin(), all.out.begin() + 7),
              (Lines{"X[ 0 ]= 0,01", "t  [ 0 ]= 0", " ", "X[ 1 ]= 0,0367625936159436",
                     "Y[ 1 ]= 0,52765046452882", "t  [ 1 ]= 0,1", " "}));
    EXPECT_EQ(RunBatch({"--separator", ",", "--k=3", "--details"}).out.size(), 20u);
    // Values may begin with a minus sign.
    EXPECT_EQ(RunBatch({"--separator", ".", "--h", "-0.1", "--k", "2"}).out[2], "t  [ 1 ]= -0.1");
}

TEST(Batch, FailuresEndStderrWithTheBoxText)
{
    struct Case {
        QStringList arguments;
        std::size_t stdoutLines;
        const char* lastErrorLine;
    };
    const Case cases[] = {
        {{"--separator", ",", "--h", "10", "--details"}, 11, "Floating point overflow."},
        {{"--separator", ",", "--h", "1E100", "--k", "5"}, 4, "Invalid floating point operation."},
        {{"--separator", ".", "--a1", "1,5"}, 0, "'1,5' is not a valid floating point value."},
        {{"--k", "0"}, 0, "'0' is not a valid number of points."},
        // The time plot's horizontal scale, 355 / (2·10^-310), is beyond a double.
        {{"--separator", ",", "--h", "1E-310", "--k", "2"}, 4, "Floating point overflow."},
        {{"--k", "2147483647", "--details"}, 0, "External exception EEFFACE."},
    };
    for (const Case& c : cases) {
        const Outcome outcome = RunBatch(c.arguments);
        EXPECT_EQ(outcome.exitCode, 1);
        EXPECT_EQ(outcome.out.size(), c.stdoutLines);
        ASSERT_FALSE(outcome.err.empty());
        EXPECT_EQ(outcome.err.back(), c.lastErrorLine);
    }
}

TEST(Batch, UsageErrorsHelpAndVersion)
{
    for (const QStringList& arguments :
         {QStringList{"--bogus"}, QStringList{"--k"}, QStringList{"--details=1"},
          QStringList{"--separator", "ab"}, QStringList{"--separator", "5"}, QStringList{"1000"}}) {
        const Outcome outcome = RunBatch(arguments);
        EXPECT_EQ(outcome.exitCode, 2) << arguments.join(' ').toStdString();
        EXPECT_TRUE(outcome.out.empty());
    }
    const Outcome help = RunBatch({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.out[0], "Usage: kelvora-batch [options]");
    const Outcome version = RunBatch({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, Lines{"kelvora-batch 1.1.0.0"});
}

TEST(Batch, SeriesFileHoldsEveryPointExactly)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("series.csv");
    const Outcome outcome = RunBatch({"--separator", ",", "--k", "3", "--series", path});
    EXPECT_EQ(outcome.exitCode, 0);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(SplitLines(file.readAll()),
              (Lines{"n,T,X,Y", "0,0,0.01,0.01", "1,0.10000000000000001,0.036762593615943584,0.52765046452882047",
                     "2,0.20000000000000001,0.11391783356935804,0.99757956196382003"}));
}

TEST(Batch, PicturesAreWrittenWhetherOrNotTheComputeFails)
{
    QTemporaryDir dir;
    const QString time = dir.filePath("time.png"), phase = dir.filePath("phase.png");
    const Outcome drawn = RunBatch({"--separator", ",", "--time-plot", time, "--phase-plot", phase});
    EXPECT_EQ(drawn.exitCode, 0);
    QImage timePlot(time), phasePlot(phase);
    ASSERT_EQ(timePlot.size(), QSize(385, 281));
    ASSERT_EQ(phasePlot.size(), QSize(489, 401));
    EXPECT_EQ(timePlot.pixel(30, 200), 0xFF000000);  // the vertical axis
    int redInLastColumn = 0;
    for (int y = 0; y < 281; ++y)
        redInLastColumn += timePlot.pixel(384, y) == 0xFFFF0000;
    EXPECT_GT(redInLastColumn, 0);

    const Outcome failed = RunBatch({"--k", "1", "--time-plot", time, "--phase-plot", phase});
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_EQ(failed.err.back(), "Floating point division by zero.");
    for (const QString& path : {time, phase}) {
        const QImage image = QImage(path).convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(image.isNull());
        QImage white(image.size(), QImage::Format_RGB32);
        white.fill(Qt::white);
        EXPECT_EQ(image, white);
    }
}
