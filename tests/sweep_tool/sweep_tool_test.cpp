// kelvora-sweep as its users run it: its files against the explorer's core,
// whatever the threads; its refusals; its failures to write.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <signal.h>
#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "explore/orbit_diagram.h"
#include "explore/sweep_csv.h"
#include "plot/qt/raster_image.h"
#include "support/run_tool.h"

namespace {

Outcome RunSweep(const QStringList& arguments, const QString& directory = {})
{
    return RunTool(KELVORA_SWEEP, arguments, "C.UTF-8", {}, directory);
}

// Waits until the file at `path` holds at least `bytes` (a running sweep's
// journal that many bytes of runs), as long as `process` runs; false when it
// ended first.
bool GrowsTo(const QString& path, qint64 bytes, const QProcess& process)
{
    QElapsedTimer waited;
    waited.start();
    while (QFileInfo(path).size() < bytes) {
        if (process.state() != QProcess::Running || waited.elapsed() > 120000)
            return false;
        QThread::msleep(1);
    }
    return true;
}

// Twelve values of A3 over the window where the textbook case locks, doubles
// and turns chaotic, with a failed run first (A3 = 0 has no period).
const QStringList orbitSweep = {"--separator", ",", "--a1", "3", "--a2", "5", "--vary", "a3", "0", "1,95", "12",
                                "--steps-per-period", "64", "--transient-periods", "20"};

}  // namespace

TEST(SweepTool, ItsFilesAreTheCoresOwnWhateverTheThreads)
{
    QTemporaryDir dir;
    QByteArray points, runs, png;
    for (const char* threads : {"1", "2", "5"}) {
        const Outcome outcome =
            RunSweep(orbitSweep + QStringList{"--periods", "16", "--threads", threads, "--points", "p.csv", "--runs", "r.csv", "--png", "o.png"},
                     dir.path());
        EXPECT_EQ(outcome.exitCode, 0) << threads;
        EXPECT_EQ(outcome.err, Lines{}) << threads;  // no progress line off a terminal
        if (points.isEmpty()) {
            points = Contents(dir.filePath("p.csv"));
            runs = Contents(dir.filePath("r.csv"));
            png = Contents(dir.filePath("o.png"));
            continue;
        }
        EXPECT_EQ(Contents(dir.filePath("p.csv")), points) << threads;
        EXPECT_EQ(Contents(dir.filePath("r.csv")), runs) << threads;
        EXPECT_EQ(Contents(dir.filePath("o.png")), png) << threads;
    }

    // The same sweep in this process, through the core.
    SweepInputs sweep;
    sweep.base = {0.01, 0.01, 3, 5, 5, 64, 20, 16, false};
    sweep.varied = {{Field::ea3, 0, 1.95, 12}};
    std::string pointRows = pointsHeader;
    std::string runRows = runsHeader;
    OrbitDiagram diagram(sweep);
    RunSweepInOrder(sweep, {0, 12}, 1, [&](SweepResult&& result) {
        AppendPointRows(pointRows, result);
        AppendRunRow(runRows, result);
        diagram.Add(result);
    });
    EXPECT_EQ(points.toStdString(), pointRows);
    EXPECT_EQ(runs.toStdString(), runRows);
    EXPECT_EQ(runs.toStdString().substr(std::string(runsHeader).size(), 38), "0,,,failed,,,Floating point division b");
    RasterSurface surface(orbitDiagramWidth, orbitDiagramHeight);
    diagram.Draw(surface);
    EXPECT_EQ(QImage::fromData(png), ImageOf(surface));
}

TEST(SweepTool, AMapColouredByPeriodIsTheMapOfBeforeTheRatiosPixelForPixel)
{
    // The map's cells as the tool drew them before its locked runs were
    // coloured by ratio (a fixture made then): periods, not periodic and
    // failed cells, 20 pixels a side from (90, 20). Its frame and legend
    // have said more since, and the runs that converge to a locked orbit,
    // not periodic then, are their period's colour now, hatched.
    QTemporaryDir dir;
    const QStringList map = {"--separator", ".", "--a1", "3", "--vary", "a3", "0", "3", "30", "--vary", "a2", "0", "8",
                             "24", "--steps-per-period", "32", "--transient-periods", "20", "--periods", "30"};
    ASSERT_EQ(RunSweep(map + QStringList{"--colour", "period", "--png", "p.png", "--runs", "p.csv"}, dir.path()).exitCode,
              0);
    const QImage before(QString(KELVORA_FIXTURES) + "/map-by-period.png");
    ASSERT_FALSE(before.isNull());
    const QImage drawn(dir.filePath("p.png"));
    const std::vector<std::string> rows = SplitLines(Contents(dir.filePath("p.csv")));
    ASSERT_EQ(rows.size(), 1u + 30 * 24);
    int converging = 0;
    for (int run = 0; run < 30 * 24; ++run) {
        const QRect cell(90 + run % 30 * 20, 20 + (23 - run / 30) * 20, 20, 20);
        if (Cells(rows[static_cast<std::size_t>(run) + 1])[3] != "converging") {
            EXPECT_EQ(drawn.copy(cell), before.copy(cell)) << run;
            continue;
        }
        ++converging;
        EXPECT_EQ(before.pixel(cell.left() + 3, cell.top() + 1), qRgb(0xD9, 0xD9, 0xD9)) << run;
        EXPECT_NE(drawn.pixel(cell.left() + 3, cell.top() + 1), qRgb(0xD9, 0xD9, 0xD9)) << run;
        EXPECT_NE(drawn.pixel(cell.left(), cell.bottom()), drawn.pixel(cell.left() + 3, cell.top() + 1)) << run;
    }
    EXPECT_GT(converging, 10);
    // By ratio, the default, it is another picture of the same size.
    ASSERT_EQ(RunSweep(map + QStringList{"--png", "r.png"}, dir.path()).exitCode, 0);
    const QImage ratio(dir.filePath("r.png")), period(dir.filePath("p.png"));
    EXPECT_NE(ratio, period);
    EXPECT_EQ(RunSweep(map + QStringList{"--colour", "phase", "--png", "x.png"}, dir.path()).err,
              (Lines{"kelvora-sweep: option --colour needs ratio or period, not 'phase'", "Try 'kelvora-sweep --help'."}));
}

TEST(SweepTool, UsageErrorsNameTheOption)
{
    struct Case {
        QStringList arguments;
        std::string message;
    };
    const Case cases[] = {
        {{}, "kelvora-sweep: option --vary NAME FROM TO N is required"},
        {{"--vary", "a3", "1"}, "kelvora-sweep: option --vary needs NAME FROM TO N"},
        {{"--vary", "a3", "1", "--runs", "r.csv"}, "kelvora-sweep: option --vary needs NAME FROM TO N"},
        // A word after --vary's four is one too many, not part of another.
        {{"--vary", "a3", "1", "2", "3", "4", "--runs", "r.csv"}, "kelvora-sweep: unexpected argument 4"},
        {{"--vary", "k", "1", "2", "3"}, "kelvora-sweep: option --vary: 'k' is not one of x0 y0 a1 a2 a3"},
        {{"--vary", "a3", "1", "2", "0"},
         "kelvora-sweep: option --vary a3: N needs a whole number from 1 to 2147483647, not '0'"},
        {{"--vary", "a3", "1", "x", "3"}, "kelvora-sweep: option --vary a3: 'x' is not a valid floating point value."},
        {{"--vary", "a3", "1", "1e400", "3"}, "kelvora-sweep: option --vary a3: Floating point overflow."},
        {{"--vary", "a3", "1", "2", "3", "--vary", "a3", "1", "2", "3"}, "kelvora-sweep: option --vary a3 is given twice"},
        {{"--vary", "a1", "1", "2", "3", "--vary", "a2", "1", "2", "3", "--vary", "a3", "1", "2", "3"},
         "kelvora-sweep: option --vary is given once (an orbit diagram) or twice (a map)"},
        {{"--a3", "2", "--vary", "a3", "1", "2", "3"}, "kelvora-sweep: options --a3 and --vary a3 both give a3"},
        {{"--vary", "a3", "1", "2", "3", "--periods", "0"},
         "kelvora-sweep: option --periods needs a whole number from 1 to 2147483647 in decimal digits, not '0'"},
        // Counts are decimal digits and nothing else.
        {{"--vary", "a3", "1", "2", "3", "--steps-per-period", "-1"},
         "kelvora-sweep: option --steps-per-period needs a whole number from 1 to 2147483647 in decimal digits, not "
         "'-1'"},
        {{"--vary", "a3", "1", "2", "3", "--steps-per-period", "0x10"},
         "kelvora-sweep: option --steps-per-period needs a whole number from 1 to 2147483647 in decimal digits, not "
         "'0x10'"},
        {{"--vary", "a3", "1", "2", "3", "--steps-per-period", " 16"},
         "kelvora-sweep: option --steps-per-period needs a whole number from 1 to 2147483647 in decimal digits, not "
         "' 16'"},
        {{"--vary", "a3", "1", "2", "3", "--transient-periods=+5"},
         "kelvora-sweep: option --transient-periods needs a whole number from 0 to 2147483647 in decimal digits, not "
         "'+5'"},
        {{"--vary", "a3", "1", "2", "0x3"},
         "kelvora-sweep: option --vary a3: N needs a whole number from 1 to 2147483647, not '0x3'"},
        {{"--vary", "", "1", "2", "3"}, "kelvora-sweep: option --vary needs NAME FROM TO N, none of them empty"},
        // What was typed is quoted up to 200 bytes.
        {{"--vary", QString(300, 'k'), "1", "2", "3"},
         "kelvora-sweep: option --vary: '" + std::string(200, 'k') + "…' is not one of x0 y0 a1 a2 a3"},
        {{"--vary", "a3", "1", "2", "3", "--transient-periods", "8388608"},
         "kelvora-sweep: options --transient-periods, --periods and --steps-per-period: a run of (transient + "
         "periods) * M steps needs at most 2147483646"},
        {{"--vary", "a3", "1", "2", "3", "--threads", "0"},
         "kelvora-sweep: option --threads needs a whole number from 1 to 2147483647 in decimal digits, not '0'"},
        {{"--vary", "a3", "1", "2", "3", "--points", "f", "--png", "./f"},
         "kelvora-sweep: options --points and --png name the same file 'f'"},
        {{"--vary", "a3", "1", "2", "3", "--separator", "e"},
         "kelvora-sweep: option --separator needs one printable character other than a digit, a sign, a blank "
         "or an exponent letter of any script or form, a combining mark or a format character"},
        {{"--vary", "a3", "1", "2", "3", "--bogus"}, "kelvora-sweep: unexpected argument --bogus"},
        {{"--vary", "a3", "1", "2", "3", "--lyapunov=1"}, "kelvora-sweep: option --lyapunov takes no value"},
        {{"--vary", "a3", "1", "2", "3", "--runs", "/dev/null", "--resume"},
         "kelvora-sweep: option --resume needs an output file (--runs, --points or --png): its journal lies beside it"},
        {{"--vary", "a3", "1", "2", "20"}, "kelvora-sweep: nothing to write: give --points, --runs or --png"},
        {{"--vary", "a3", "1", "2", "3", "--picture", "map", "--png", "p.png"},
         "kelvora-sweep: option --picture map needs a sweep of two inputs"},
        {{"--vary", "a3", "1", "2", "3", "--vary", "a2", "1", "2", "3", "--picture", "staircase", "--png", "p.png"},
         "kelvora-sweep: option --picture: a sweep of two inputs is drawn as a map"},
        {{"--vary", "a3", "1", "2", "3", "--picture", "bars", "--png", "p.png"},
         "kelvora-sweep: option --picture needs orbit, staircase or map, not 'bars'"},
        {{"--vary", "x0", "1", "2", "3", "--follow", "--png", "p.png"},
         "kelvora-sweep: option --follow: the first --vary cannot vary x0 or y0, since its runs start where the one "
         "before ended"},
        {{"--vary", "a3", "1", "2", "3", "--plot", "z", "--png", "p.png"},
         "kelvora-sweep: option --plot needs x, y or winding, not 'z'"},
        {{"--vary", "a3", "1", "2", "3", "--picture", "staircase", "--plot", "y", "--png", "p.png"},
         "kelvora-sweep: option --plot is for the orbit diagram: no other picture draws x or y"},
        {{"--vary", "a3", "1", "2", "3", "--plot", "winding", "--png", "p.png"},
         "kelvora-sweep: option --plot winding is for the staircase: give --picture staircase"},
        {{"--vary", "a3", "1", "2", "3", "--vary", "a2", "1", "2", "3", "--picture", "map", "--plot", "winding", "--png",
          "p.png"},
         "kelvora-sweep: option --plot winding is for the staircase: give --picture staircase"},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        const Outcome outcome = RunSweep(QStringList{"--separator", "."} .mid(c.arguments.contains("--separator") ? 2 : 0) + c.arguments, dir.path());
        EXPECT_EQ(outcome.exitCode, 2) << c.message;
        EXPECT_EQ(outcome.err, (Lines{c.message, "Try 'kelvora-sweep --help'."}));
        EXPECT_EQ(outcome.out, Lines{});
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{});
    // -h is --help; both, and --version, are answered whatever else is wrong
    // or missing.
    for (const QStringList& arguments : {QStringList{"-h"}, QStringList{"--help"}, QStringList{"--vary", "a3", "-h"},
                                         QStringList{"--config", "missing.ini", "--help"}}) {
        const Outcome help = RunSweep(arguments, dir.path());
        EXPECT_EQ(help.exitCode, 0) << arguments.join(' ').toStdString();
        ASSERT_FALSE(help.out.empty());
        EXPECT_EQ(help.out[0].rfind("Usage: kelvora-sweep --vary NAME FROM TO N", 0), 0u) << help.out[0];
        EXPECT_EQ(help.err, Lines{});
    }
    const Outcome version = RunSweep({"--bogus", "--version"}, dir.path());
    EXPECT_EQ(version.exitCode, 0);
    ASSERT_FALSE(version.out.empty());
    EXPECT_EQ(version.out[0], "kelvora-sweep 1.1.0.0");
}

TEST(SweepTool, TheHelpSaysWhatARunsPeriodAndTurnsAre)
{
    QTemporaryDir dir;
    const Outcome help = RunSweep({"--help"}, dir.path());
    // The text as one line, its wrapping undone.
    std::string text;
    for (const std::string& line : help.out) {
        const std::size_t start = line.find_first_not_of(' ');
        if (start == std::string::npos)
            continue;
        if (!text.empty())
            text += ' ';
        text += line.substr(start);
    }
    EXPECT_NE(text.find("period is q, the least number of forcing periods after which a locked run repeats, turns p, "
                        "the turns (x, y) makes around the origin in them, not reduced (2 in 8 periods is the 1:4 "
                        "orbit with its period doubled, 1:4 \xC3\x97" "2)"),
              std::string::npos)
        << text;
}

TEST(SweepTool, AFieldThatCannotBeReadOrASweepBeyondMemoryFails)
{
    Outcome outcome = RunSweep({"--separator", ",", "--a1", "1.5", "--vary", "a3", "1", "2", "3"});
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(outcome.err, Lines{"kelvora-sweep: option --a1: '1.5' is not a valid floating point value."});
    // A field left empty says where.
    outcome = RunSweep({"--a2", "", "--vary", "a3", "1", "2", "3", "--runs", "-"});
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(outcome.err, Lines{"kelvora-sweep: option --a2: '' is not a valid floating point value."});
    // The map's cells alone would take 40 GB: refused before any run.
    outcome = RunSweep({"--vary", "a3", "1", "2", "100000", "--vary", "a2", "0", "1", "100000", "--png", "/dev/null"});
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(outcome.err, Lines{"Out of memory."});
#ifndef __SANITIZE_ADDRESS__
    // Under an address-space limit (the sanitizer's shadow memory takes
    // terabytes of it), an orbit diagram that fits the machine does not.
    QTemporaryDir dir;
    outcome = RunToolInShell(KELVORA_SWEEP, dir.path(),
                             "prlimit --as=400000000 \"$B\" --vary a3 1 2 500000 --periods 100 --png o.png");
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(outcome.err, Lines{"Out of memory."});
    EXPECT_EQ(Contents(dir.filePath("o.png")), "(missing)");
#endif
}

TEST(SweepTool, AFileThatCannotBeWrittenIsExitThreeAndTheOldFileStays)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to mount a small file system";
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("small");
    const QByteArray small = dir.filePath("small").toLocal8Bit();
    ASSERT_EQ(mount("tmpfs", small.constData(), "tmpfs", 0, "size=64k"), 0);
    QFile old(dir.filePath("small/points.csv"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly) && old.write("old\n") == 4);
    old.close();
    const Outcome outcome = RunSweep(orbitSweep + QStringList{"--points", "small/points.csv", "--runs", "runs.csv",
                                                              "--periods", "400"},
                                     dir.path());
    EXPECT_EQ(outcome.exitCode, 3);
    EXPECT_EQ(outcome.err, Lines{"kelvora-sweep: cannot write 'small/points.csv': No space left on device"});
    EXPECT_EQ(Contents(dir.filePath("small/points.csv")), "old\n");
    EXPECT_EQ(QDir(dir.filePath("small")).entryList(QDir::Files | QDir::Hidden), QStringList{"points.csv"});
    // The other file is complete.
    EXPECT_EQ(Contents(dir.filePath("runs.csv")).count('\n'), 13);
    umount2(small.constData(), MNT_DETACH);
    // A device is written in place, and no journal is kept beside it.
    const Outcome full = RunSweep(orbitSweep + QStringList{"--runs", "/dev/full"}, dir.path());
    EXPECT_EQ(full.exitCode, 3);
    EXPECT_EQ(full.err, Lines{"kelvora-sweep: cannot write '/dev/full': No space left on device"});
    EXPECT_FALSE(QFileInfo::exists("/dev/full.journal"));
}

TEST(SweepTool, OnATerminalAProgressLineThenNothingOfIt)
{
    QTemporaryDir dir;
    // script(1) gives the tool a terminal; its output is what the terminal got.
    const Outcome outcome = RunToolInShell(
        KELVORA_SWEEP, dir.path(),
        "script -qefc \"'$B' --separator , --vary a3 1 2 40 --periods 50 --threads 1 --runs /dev/null\" /dev/null");
    EXPECT_EQ(outcome.exitCode, 0);
    ASSERT_FALSE(outcome.out.empty());
    const std::string& shown = outcome.out.back();
    EXPECT_NE(shown.find("\r[##############################] 40/40 runs, "), std::string::npos) << shown;
    EXPECT_EQ(shown.substr(shown.size() - 4), "\r\x1b[K") << shown;
}

TEST(SweepTool, OptionsFromAConfigFile)
{
    QTemporaryDir dir;
    QFile config(dir.filePath("sweep.toml"));
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    config.write("separator = \".\"\na1 = \"3\"\nvary = [\"a3\", \"1.5\", \"2\", \"3\"]\nperiods = 4\n"
                 "transient-periods = 4\n");
    config.close();
    const Outcome fromFile = RunSweep({"--config", "sweep.toml", "--runs", "/dev/stdout"}, dir.path());
    const Outcome typed = RunSweep({"--separator", ".", "--a1", "3", "--vary", "a3", "1.5", "2", "3", "--periods",
                                    "4", "--transient-periods", "4", "--runs", "/dev/stdout"});
    EXPECT_EQ(fromFile.exitCode, 0);
    EXPECT_EQ(fromFile.out.size(), 4u);
    EXPECT_EQ(fromFile.out, typed.out);
}

TEST(SweepTool, AStoppedSweepGoesOnWithResumeToTheSameFiles)
{
    // An orbit diagram, and a map whose runs follow each other down its
    // rows, where the 1:3 response they follow coexists with 1:1: one
    // resumed within a row starts where the journal's last run of it ended.
    const QStringList common = {"--separator", ".", "--threads", "2"};
    for (const QStringList& sweep :
         {common + QStringList{"--a1", "3", "--a2", "5", "--vary", "a3", "1.5", "2", "300"},
          common + QStringList{"--a2", "7", "--vary", "a3", "2.2", "2", "60", "--vary", "a1", "2.95", "3.05", "5",
                               "--follow"}}) {
        QTemporaryDir dir;
        const QStringList outputs = {"--points", "p.csv", "--runs", "r.csv", "--png", "o.png"};
        // What a sweep says of its runs (those that did not settle) is said
        // again of the runs a resumed one reads back.
        const Outcome fresh = RunSweep(sweep + outputs, dir.path());
        ASSERT_EQ(fresh.exitCode, 0);
        const QByteArray points = Contents(dir.filePath("p.csv"));
        const QByteArray runs = Contents(dir.filePath("r.csv"));
        const QByteArray png = Contents(dir.filePath("o.png"));
        ASSERT_TRUE(QDir(dir.path()).remove("p.csv") && QDir(dir.path()).remove("r.csv") && QDir(dir.path()).remove("o.png"));

        for (const int signal : {SIGINT, SIGKILL}) {
            QProcess process;
            process.setWorkingDirectory(dir.path());
            process.start(KELVORA_SWEEP, sweep + outputs);
            ASSERT_TRUE(process.waitForStarted());
            // Stopped once some runs are on the disk.
            const QString journal = dir.filePath("r.csv.journal");
            ASSERT_TRUE(GrowsTo(journal, 20000, process)) << signal;
            ::kill(static_cast<pid_t>(process.processId()), signal);
            ASSERT_TRUE(process.waitForFinished(60000));
            EXPECT_EQ(process.exitStatus(), QProcess::CrashExit) << signal;  // ended by the signal
            const Lines err = SplitLines(process.readAllStandardError());
            if (signal == SIGINT) {
                ASSERT_EQ(err.size(), 1u);
                EXPECT_EQ(err[0].substr(0, 29), "kelvora-sweep: stopped after ");
                const std::string end = " of 300 runs; the same command with --resume goes on from 'r.csv.journal'";
                EXPECT_TRUE(err[0].size() > end.size() && err[0].compare(err[0].size() - end.size(), end.size(), end) == 0)
                    << err[0];
            }
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).filter(QRegularExpression("^(p|r|o)\\.(csv|png)$")),
                      QStringList{}) << signal;
            EXPECT_GT(QFileInfo(journal).size(), 0);

            const Outcome resumed = RunSweep(sweep + outputs + QStringList{"--resume"}, dir.path());
            EXPECT_EQ(resumed.exitCode, 0) << signal;
            EXPECT_EQ(resumed.err, fresh.err);
            EXPECT_EQ(Contents(dir.filePath("p.csv")), points) << signal;
            EXPECT_EQ(Contents(dir.filePath("r.csv")), runs) << signal;
            EXPECT_EQ(Contents(dir.filePath("o.png")), png) << signal;
            EXPECT_FALSE(QFileInfo::exists(journal)) << signal;
            for (const char* file : {"p.csv", "r.csv", "o.png"})
                QDir(dir.path()).remove(file);
            // A killed process leaves the unfinished files its writer made; they
            // are not the outputs.
            for (const QString& left : QDir(dir.path()).entryList(QDir::Files | QDir::Hidden))
                QDir(dir.path()).remove(left);
        }
        // Nothing to resume from.
        const Outcome outcome = RunSweep(sweep + outputs + QStringList{"--resume"}, dir.path());
        EXPECT_EQ(outcome.exitCode, 2);
        EXPECT_EQ(outcome.err, Lines{"kelvora-sweep: cannot resume from 'r.csv.journal': No such file or directory"});
    }
}

TEST(SweepTool, ASecondSweepLeavesTheOutputsOfOneRunningAlone)
{
    QTemporaryDir dir;
    const QStringList sweep = {"--separator", ".", "--vary", "a3", "1.5", "2", "400", "--threads", "1",
                               "--runs", "r.csv"};
    // r.csv is there before, with a hard link to it; p.csv is not, and a
    // link to it points nowhere until the sweep has written it.
    QFile old(dir.filePath("r.csv"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old\n");
    old.close();
    QDir(dir.path()).mkdir("sub");
    ASSERT_EQ(link(QFile::encodeName(dir.filePath("r.csv")).constData(),
                   QFile::encodeName(dir.filePath("hard.csv")).constData()),
              0);
    ASSERT_TRUE(QFile::link("r.csv", dir.filePath("link.csv")));
    ASSERT_TRUE(QFile::link("sub/../p.csv", dir.filePath("plink.csv")));
    QProcess first;
    first.setWorkingDirectory(dir.path());
    first.start(KELVORA_SWEEP, sweep + QStringList{"--points", "p.csv"});
    ASSERT_TRUE(first.waitForStarted());
    ASSERT_TRUE(GrowsTo(dir.filePath("r.csv.journal"), 20000, first));
    // The same outputs, or another first output and one of the first
    // sweep's: refused, whichever the journal.
    for (const QStringList& extra : {QStringList{}, QStringList{"--resume"}, QStringList{"--restart"}}) {
        const Outcome second = RunSweep(sweep + extra, dir.path());
        EXPECT_EQ(second.exitCode, 3);
        EXPECT_EQ(second.err, Lines{"kelvora-sweep: 'r.csv' is an output of a sweep that is still running"});
    }
    // A sweep whose only output is the first one's file: its journal would
    // be another.
    const Outcome other = RunSweep({"--separator", ".", "--vary", "a3", "1", "2", "3", "--png", "r.csv"}, dir.path());
    EXPECT_EQ(other.exitCode, 3);
    EXPECT_EQ(other.err, Lines{"kelvora-sweep: 'r.csv' is an output of a sweep that is still running"});
    // One of its files by another name: a symbolic link, a path through
    // other folders, a hard link, a link to a file not yet written.
    for (const QString& name : QStringList{"link.csv", "./r.csv", "sub/../r.csv", dir.filePath("r.csv"), "hard.csv",
                                           "plink.csv", "sub/../p.csv"}) {
        const Outcome again = RunSweep({"--separator", ".", "--vary", "a3", "1", "2", "3", "--png", name}, dir.path());
        EXPECT_EQ(again.exitCode, 3) << name.toStdString();
        EXPECT_EQ(again.err, Lines{"kelvora-sweep: '" + name.toStdString() + "' is an output of a sweep that is still "
                                                                             "running"});
    }
    ASSERT_TRUE(first.waitForFinished(120000));
    EXPECT_EQ(first.exitCode(), 0);
    EXPECT_EQ(Contents(dir.filePath("r.csv")).count('\n'), 401);
    EXPECT_EQ(Contents(dir.filePath("hard.csv")), "old\n");
    // Its locks go with it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"hard.csv", "link.csv", "p.csv", "plink.csv", "r.csv"}));
}

TEST(SweepTool, EveryStopFromOutsideEndsItWithinTwoSeconds)
{
    QTemporaryDir dir;
    // Runs of a few thousand steps, and runs of one step a period, where
    // the workers run out of runs to start at once.
    const QStringList sweeps[] = {
        {"--separator", ".", "--a1", "3", "--vary", "a3", "1.5", "2", "400", "--steps-per-period", "64"},
        {"--separator", ".", "--vary", "a3", "1", "2", "300000", "--steps-per-period", "1", "--transient-periods",
         "0", "--periods", "1"}};
    const char* threads[] = {"1", "2", "8"};
    // What each says of its runs once it has written its files: a sweep
    // that finished just before the signal says that much and no more.
    Lines finished[2];
    for (int i = 0; i < 2; ++i) {
        const Outcome whole = RunSweep(sweeps[i] + QStringList{"--runs", "whole.csv"}, dir.path());
        ASSERT_EQ(whole.exitCode, 0);
        finished[i] = whole.err;
    }
    std::mt19937 random(30);
    int stopped = 0;
    // Four at a time, each in a folder of its own, each stopped at its own
    // moment and held to its own two seconds.
    constexpr int together = 4;
    for (int i = 0; i < together; ++i)
        ASSERT_TRUE(QDir(dir.path()).mkpath(QString::number(i)));
    for (int first = 0; first < 200; first += together) {
        struct Attempt {
            int number;
            std::unique_ptr<QProcess> process;
            qint64 stopAtUs;
            QElapsedTimer ending;
        };
        std::vector<Attempt> attempts;
        for (int i = 0; i < together; ++i) {
            const int attempt = first + i;
            auto process = std::make_unique<QProcess>();
            process->setWorkingDirectory(dir.filePath(QString::number(i)));
            process->start(KELVORA_SWEEP,
                           sweeps[attempt % 2] + QStringList{"--threads", threads[attempt % 3], "--runs", "r.csv"});
            ASSERT_TRUE(process->waitForStarted());
            attempts.push_back({attempt, std::move(process), static_cast<qint64>(random() % 400000), {}});
        }
        QElapsedTimer since;
        since.start();
        std::vector<Attempt*> byMoment;
        for (Attempt& a : attempts)
            byMoment.push_back(&a);
        std::sort(byMoment.begin(), byMoment.end(), [](const Attempt* a, const Attempt* b) { return a->stopAtUs < b->stopAtUs; });
        for (Attempt* a : byMoment) {
            const qint64 wait = a->stopAtUs - since.nsecsElapsed() / 1000;
            if (wait > 0)
                QThread::usleep(static_cast<unsigned long>(wait));
            ::kill(static_cast<pid_t>(a->process->processId()), a->number % 4 == 3 ? SIGTERM : SIGINT);
            a->ending.start();
        }
        for (Attempt& a : attempts) {
            QProcess& process = *a.process;
            const bool ended = process.waitForFinished(static_cast<int>(std::max<qint64>(0, 2000 - a.ending.elapsed())));
            if (!ended)
                process.kill();
            ASSERT_TRUE(ended) << "attempt " << a.number << " still running " << a.ending.elapsed()
                               << " ms after the signal";
            const Lines err = SplitLines(process.readAllStandardError());
            // Ended by the signal after its files were written and its lines said.
            const bool afterItsEnd = !err.empty() && err == finished[a.number % 2];
            if (process.exitStatus() == QProcess::CrashExit && !afterItsEnd) {
                // Silent only when the signal came before the tool was ready for it.
                ASSERT_LE(err.size(), 1u) << a.number;
                if (err.size() == 1) {
                    ++stopped;
                    EXPECT_EQ(err[0].substr(0, 29), "kelvora-sweep: stopped after ") << a.number;
                }
            } else if (process.exitStatus() == QProcess::NormalExit) {
                EXPECT_EQ(process.exitCode(), 0) << a.number;  // done before the signal
            }
            QDir folder(process.workingDirectory());
            folder.remove("r.csv");
            folder.remove("r.csv.journal");
        }
    }
    EXPECT_GT(stopped, 150);
}

TEST(SweepTool, MoreThreadsThanTheAddressSpaceHoldsAreOutOfMemoryAtOnce)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's shadow memory takes terabytes of address space: no limit on it can be set";
#endif
    QTemporaryDir dir;
    // A thousand threads' stacks alone take 8 GB of address space: the
    // sweep ends at once with the memory failure, never waits for threads
    // that could not start. (Fewer threads than asked, where the system
    // refuses them for another reason, run the sweep: the core's test.)
    QElapsedTimer took;
    took.start();
    const Outcome many = RunToolInShell(KELVORA_SWEEP, dir.path(),
                                        "prlimit --as=2000000000 \"$B\" --separator . --a1 3 --vary a3 1.5 2 100 "
                                        "--threads 1000 --runs many.csv");
    EXPECT_LT(took.elapsed(), 10000);
    EXPECT_EQ(many.exitCode, 1);
    EXPECT_EQ(many.err, Lines{"Out of memory."});
    // Counts whose product passes 2^64 are no less out of reach.
    const Outcome absurd = RunSweep({"--threads", "268435456", "--periods", "268435456", "--steps-per-period", "1",
                                     "--transient-periods", "0", "--vary", "a3", "1", "2", "2", "--runs", "r.csv"},
                                    dir.path());
    EXPECT_EQ(absurd.exitCode, 1);
    EXPECT_EQ(absurd.err, Lines{"Out of memory."});
    // The memory the threads and the picture take is counted: under a limit
    // they would pass, the sweep is refused before it runs, not after.
    const Outcome tight = RunToolInShell(KELVORA_SWEEP, dir.path(),
                                         "prlimit --as=480000000 timeout 20 \"$B\" --separator . --steps-per-period 4 "
                                         "--transient-periods 1 --periods 1 --vary a3 1 2 4000 --vary a2 0 8 4000 "
                                         "--png p.png --threads 2");
    EXPECT_EQ(tight.exitCode, 1);
    EXPECT_EQ(tight.err, Lines{"Out of memory."});
}

TEST(SweepTool, ThreadsThatCannotStartAreSaidAndLeaveNoJournal)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to become a user whose threads can be limited";
    QTemporaryDir dir;
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther |
                                          QFile::WriteOther | QFile::ExeOther);
    // As a user of its own, allowed the tool alone: not even the thread that
    // watches for signals starts, and the tool says so before any other word.
    const QString sweep = " \"$B\" --separator . --vary a3 1.5 2 20 --steps-per-period 16 --runs r.csv";
    const Outcome watcherless =
        RunToolInShell(KELVORA_SWEEP, dir.path(), "\"" KELVORA_AS_FRESH_USER "\" prlimit --nproc=1" + sweep);
    EXPECT_EQ(watcherless.exitCode, 1);
    EXPECT_EQ(watcherless.err, Lines{"kelvora-sweep: cannot start: it needs 1 more thread, and the limit on the user's "
                                     "processes and threads (ulimit -u 1) leaves 0"});
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{});
    // Allowed the tool and the thread that watches for signals: not one
    // worker starts, and nothing is left that would stand in the way of the
    // same command.
    const Outcome none =
        RunToolInShell(KELVORA_SWEEP, dir.path(), "\"" KELVORA_AS_FRESH_USER "\" prlimit --nproc=2" + sweep);
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_EQ(none.err, Lines{"kelvora-sweep: no thread could be started for the runs: Resource temporarily unavailable"});
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{});
    // With room for one worker of four, the same command runs on it, and
    // its table is the one of a sweep without a limit.
    const Outcome one =
        RunToolInShell(KELVORA_SWEEP, dir.path(), "\"" KELVORA_AS_FRESH_USER "\" prlimit --nproc=3" + sweep + " --threads 4");
    EXPECT_EQ(one.exitCode, 0);
    EXPECT_EQ(one.err, Lines{"kelvora-sweep: only 1 of 4 threads could be started; the sweep runs on those"});
    const QByteArray limited = Contents(dir.filePath("r.csv"));
    QFile::remove(dir.filePath("r.csv"));
    EXPECT_EQ(RunToolInShell(KELVORA_SWEEP, dir.path(), sweep).exitCode, 0);
    EXPECT_EQ(limited, Contents(dir.filePath("r.csv")));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"r.csv"});
}

TEST(SweepTool, TheJournalIsAFileOfTheSweepsOwn)
{
    QTemporaryDir dir;
    const QString sweep = "\"$B\" --separator . --vary a3 1.5 2 20 --steps-per-period 16 --runs r.csv";
    struct Case {
        const char* what;
        QString setUp;
        QString extra;
        int exitCode;
        std::string message;
    };
    const Case cases[] = {
        {"a link to a victim", "ln -s victim.txt r.csv.journal", "", 3,
         "kelvora-sweep: cannot write 'r.csv.journal': it is a symbolic link"},
        {"a link, resumed", "ln -s victim.txt r.csv.journal", "--resume", 2,
         "kelvora-sweep: cannot resume from 'r.csv.journal': it is a symbolic link"},
        {"a dangling link", "ln -s nowhere r.csv.journal", "--restart", 3,
         "kelvora-sweep: cannot write 'r.csv.journal': it is a symbolic link"},
        {"a FIFO", "mkfifo r.csv.journal", "", 3,
         "kelvora-sweep: cannot write 'r.csv.journal': it is not a regular file"},
        {"a file that is no journal", "cp victim.txt r.csv.journal", "--restart", 3,
         "kelvora-sweep: 'r.csv.journal' is in the way of the sweep's journal and is not one: it is left as it is"},
    };
    for (const Case& c : cases) {
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(dir.path());
        const Outcome outcome = RunToolInShell(KELVORA_SWEEP, dir.path(),
                                               "echo precious > victim.txt; " + c.setUp + "; timeout 20 " + sweep +
                                                   " " + c.extra);
        EXPECT_EQ(outcome.exitCode, c.exitCode) << c.what;
        EXPECT_EQ(outcome.err, Lines{c.message}) << c.what;
        EXPECT_EQ(Contents(dir.filePath("victim.txt")), "precious\n") << c.what;
        EXPECT_FALSE(QFileInfo::exists(dir.filePath("r.csv"))) << c.what;
    }
    // An output named as the journal would be deleted with it.
    for (const QString option : {"--points", "--png"}) {
        const Outcome outcome = RunToolInShell(KELVORA_SWEEP, dir.path(),
                                               "echo precious > r.csv.journal; " + sweep + " " + option +
                                                   " r.csv.journal");
        EXPECT_EQ(outcome.exitCode, 2) << option.toStdString();
        EXPECT_EQ(outcome.err, (Lines{"kelvora-sweep: option " + option.toStdString() +
                                          " names 'r.csv.journal', the journal of the sweep's first output (--runs)",
                                      "Try 'kelvora-sweep --help'."}));
        EXPECT_EQ(Contents(dir.filePath("r.csv.journal")), "precious\n");
    }
}

TEST(SweepTool, AnOutputThatIsAnInputByAnyNameIsAUsageErrorAndTheInputStays)
{
    QTemporaryDir dir;
    // The 1:1 branch's point at A3 = 1.5 (kelvora-continue's row), and a
    // config file that names itself as the runs table.
    const QByteArray table = "a3,x,y,mu1_re,mu1_im,mu2_re,mu2_im,stable,period\n"
                             "1.5,-1.7966607765618354,0.87385183163807822,0.025438917577638057,0,"
                             "1.8101754230892503e-07,0,1,1\n";
    const QByteArray config = "periods = 20\n";
    const QByteArray selfNaming = "periods = 20\nruns = \"self.toml\"\n";
    const auto write = [&](const char* name, const QByteArray& text) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    const QString sweep = "\"$B\" --separator . --a1 3 --a2 5 --vary a3 1.5 1.6 20 ";
    const std::string clash = "the output would replace the input";
    struct Case {
        QString arguments;
        std::string message;
    };
    const Case cases[] = {
        {"--png b.csv --with-branches b.csv",
         "options --with-branches and --png name the same file 'b.csv': " + clash},
        {"--png ./b.csv --with-branches b.csv",
         "options --with-branches and --png name the same file 'b.csv': " + clash},
        {"--png p.png --with-branches other.csv --with-branches sub/../b.csv --runs b.csv",
         "options --with-branches and --runs name the same file 'sub/../b.csv': " + clash},
        {"--png link.csv --with-branches b.csv",
         "options --with-branches and --png name the same file 'b.csv': " + clash},
        {"--png hard.csv --with-branches b.csv",
         "options --with-branches and --png name the same file 'b.csv': " + clash},
        {"--config c.toml --runs c.toml", "options --config and --runs name the same file 'c.toml': " + clash},
        {"--config c.toml --points /dev/stdout --runs r.csv >>c.toml",
         "options --config and --points name the same file 'c.toml': " + clash},
        {"--config self.toml", "options --config and --runs name the same file 'self.toml': " + clash},
        {"--png p.png --with-branches p.png.journal",
         "option --with-branches names 'p.png.journal', the journal of the sweep's first output (--png)"},
    };
    for (const Case& c : cases) {
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(dir.filePath("sub"));
        for (const char* name : {"b.csv", "other.csv", "p.png.journal"})
            write(name, table);
        write("c.toml", config);
        write("self.toml", selfNaming);
        const QString what = c.arguments;
        const Outcome outcome = RunToolInShell(KELVORA_SWEEP, dir.path(),
                                               "ln -s b.csv link.csv && ln b.csv hard.csv && " + sweep + c.arguments);
        EXPECT_EQ(outcome.exitCode, 2) << what.toStdString();
        EXPECT_EQ(outcome.err, (Lines{"kelvora-sweep: " + c.message, "Try 'kelvora-sweep --help'."}))
            << what.toStdString();
        for (const char* name : {"b.csv", "other.csv", "p.png.journal"})
            EXPECT_EQ(Contents(dir.filePath(name)), table) << name << " " << what.toStdString();
        EXPECT_EQ(Contents(dir.filePath("c.toml")), config) << what.toStdString();
        EXPECT_EQ(Contents(dir.filePath("self.toml")), selfNaming) << what.toStdString();
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                  (QStringList{"b.csv", "c.toml", "hard.csv", "link.csv", "other.csv", "p.png.journal", "self.toml"}))
            << what.toStdString();
    }
    // The lock beside an output is empty: a table in its place is no lock,
    // and is neither taken nor removed.
    QDir(dir.path()).removeRecursively();
    QDir().mkpath(dir.path());
    write("p.png.lock", table);
    const Outcome locked = RunToolInShell(KELVORA_SWEEP, dir.path(), sweep + "--png p.png --with-branches p.png.lock");
    EXPECT_EQ(locked.exitCode, 3);
    const std::string folder = QDir(dir.path()).canonicalPath().toStdString();
    EXPECT_EQ(locked.err, Lines{"kelvora-sweep: cannot write 'p.png': '" + folder +
                                "/p.png.lock' is in the way of its lock and is not one: it is left as it is"});
    EXPECT_EQ(Contents(dir.filePath("p.png.lock")), table);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"p.png.lock"});
}

TEST(SweepTool, AStoppedSweepsJournalIsNeverThrownAwayUnasked)
{
    QTemporaryDir dir;
    const QStringList sweep = {"--separator", ".", "--a1", "3", "--vary", "a3", "1.5", "2", "300", "--threads", "2",
                               "--runs", "r.csv", "--png", "o.png"};
    const Outcome fresh = RunSweep(sweep, dir.path());
    ASSERT_EQ(fresh.exitCode, 0);
    const QByteArray runs = Contents(dir.filePath("r.csv"));
    const QByteArray png = Contents(dir.filePath("o.png"));
    const QString journal = dir.filePath("r.csv.journal");
    const auto stop = [&] {
        QProcess process;
        process.setWorkingDirectory(dir.path());
        process.start(KELVORA_SWEEP, sweep);
        EXPECT_TRUE(process.waitForStarted());
        EXPECT_TRUE(GrowsTo(journal, 20000, process));
        ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
        EXPECT_TRUE(process.waitForFinished(10000));
        EXPECT_EQ(process.exitStatus(), QProcess::CrashExit);
        return Contents(journal);
    };
    const QByteArray stopped = stop();
    ASSERT_GT(stopped.size(), 20000);
    // The same command without --resume: refused, the journal kept.
    const Outcome again = RunSweep(sweep, dir.path());
    EXPECT_EQ(again.exitCode, 2);
    EXPECT_EQ(again.err, Lines{"kelvora-sweep: 'r.csv.journal' holds the runs of a sweep that was stopped: --resume "
                               "goes on from it, --restart starts over"});
    EXPECT_EQ(Contents(journal), stopped);
    // A zeroed end, as a machine that went down can leave: dropped, said,
    // and run again.
    {
        QFile file(journal);
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write(QByteArray(5000, '\0'));
    }
    const Outcome resumed = RunSweep(sweep + QStringList{"--resume"}, dir.path());
    EXPECT_EQ(resumed.exitCode, 0);
    Lines dropped{"kelvora-sweep: the last 5000 bytes of 'r.csv.journal' are no whole record of this "
                  "sweep (cut short or damaged): they were dropped, and their runs are run again"};
    dropped.insert(dropped.end(), fresh.err.begin(), fresh.err.end());
    EXPECT_EQ(resumed.err, dropped);
    EXPECT_EQ(Contents(dir.filePath("r.csv")), runs);
    EXPECT_EQ(Contents(dir.filePath("o.png")), png);
    // --restart starts over.
    stop();
    const Outcome restarted = RunSweep(sweep + QStringList{"--restart"}, dir.path());
    EXPECT_EQ(restarted.exitCode, 0);
    EXPECT_EQ(restarted.err, fresh.err);
    EXPECT_EQ(Contents(dir.filePath("r.csv")), runs);
    EXPECT_FALSE(QFileInfo::exists(journal));
}

#ifndef __SANITIZE_ADDRESS__
// The sanitizer's shadow memory takes terabytes of address space: no limit on
// it can be set in that build.
TEST(SweepTool, UnderAnyAddressSpaceLimitItWorksOrSaysOutOfMemory)
{
    // From limits where the system's loader refuses it, through the
    // libraries' start-up and the first threads, to ones where it runs.
    std::vector<int> kilobytes;
    for (int limit = 70000; limit <= 92000; limit += 250)
        kilobytes.push_back(limit);
    for (int limit = 92000; limit <= 200000; limit += 4000)
        kilobytes.push_back(limit);
    QTemporaryDir dir;
    for (const int limit : kilobytes)
        for (const QStringList& arguments :
             {QStringList{"--help"}, QStringList{"--separator", ".", "--vary", "a3", "1", "2", "3", "--steps-per-period",
                                                 "8", "--threads", "2", "--runs", dir.filePath("r.csv")}}) {
            const std::string name = std::to_string(limit) + " kB " + arguments.join(' ').toStdString();
            QProcess process;
            process.start("prlimit", QStringList{QString("--as=%1").arg(limit * 1000), KELVORA_SWEEP} + arguments);
            ASSERT_TRUE(process.waitForFinished(60000));
            ASSERT_EQ(process.exitStatus(), QProcess::NormalExit) << name;
            const Lines err = SplitLines(process.readAllStandardError());
            const int code = process.exitCode();
            if (code == 127) {
                // The system's loader: a library it could not map, or its own
                // allocation that failed ("out of memory", its words).
                ASSERT_FALSE(err.empty()) << name;
                EXPECT_TRUE(err.back().find("error while loading shared libraries") != std::string::npos ||
                            err.back() == "out of memory")
                    << name;
            } else if (code != 0) {
                EXPECT_EQ(code, 1) << name;
                EXPECT_EQ(err, Lines{"Out of memory."}) << name;
            }
            QDir(dir.path()).remove("r.csv.journal");
        }
}
#endif

TEST(SweepTool, AFileSizeLimitIsFileTooLargeNotAKill)
{
    QTemporaryDir dir;
    const QString sweep = "\"$B\" --separator . --vary a3 1 2 50 --points p.csv --runs r.csv --png m.png";
    // The journal meets the limit first; then, with more room, the points.
    const std::pair<int, std::string> cases[] = {
        {8, "kelvora-sweep: cannot write 'r.csv.journal': File too large"},
        {200, "kelvora-sweep: cannot write 'p.csv': File too large"}};
    for (const auto& [blocks, message] : cases) {
        const Outcome outcome =
            RunToolInShell(KELVORA_SWEEP, dir.path(), "rm -f r.csv.journal; ulimit -f " + QString::number(blocks) + "; " + sweep);
        EXPECT_EQ(outcome.exitCode, 3) << blocks;
        EXPECT_EQ(outcome.err, Lines{message}) << blocks;
        EXPECT_FALSE(QFileInfo::exists(dir.filePath("p.csv"))) << blocks;
    }
}

TEST(SweepTool, AConfigFileIsReadWhollyOrRefusedNamingWhatIsWrong)
{
    QTemporaryDir dir;
    const auto write = [&](const char* name, const char* text) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    write("map.ini", "separator = .\nvary = a3 1 2 3\nvary = a2 0 1 2\nsteps-per-period = 8\nperiods = 2\n");
    const Outcome fromFile = RunSweep({"--config", "map.ini", "--runs", "/dev/stdout"}, dir.path());
    const Outcome typed = RunSweep({"--separator", ".", "--vary", "a3", "1", "2", "3", "--vary", "a2", "0", "1", "2",
                                    "--steps-per-period", "8", "--periods", "2", "--runs", "/dev/stdout"},
                                   dir.path());
    EXPECT_EQ(fromFile.exitCode, 0);
    EXPECT_EQ(fromFile.out.size(), 7u);  // two vary lines are a map of 3 × 2
    EXPECT_EQ(fromFile.out, typed.out);

    write("bogus.ini", "vary = a3 1 2 3\nbogus = 5\n");
    write("section.ini", "vary = a3 1 2 3\n[sweep]\nperiods = 0\n");
    QDir(dir.path()).mkdir("folder");
    const std::pair<QStringList, std::string> refused[] = {
        {{"--config", "bogus.ini"}, "option --config: the file's key 'bogus' is not an option of kelvora-sweep"},
        {{"--config", "section.ini"},
         "option --config: the file has a section [sweep]; options are given outside any section"},
        {{"--config", ""}, "option --config needs a FILE"},
        {{"--config=missing.ini"}, "option --config: cannot read 'missing.ini': No such file or directory"},
        {{"--config", "folder"}, "option --config: 'folder' is not a regular file"},
        {{"--config", "/dev/urandom"}, "option --config: '/dev/urandom' is not a regular file"},
    };
    for (const auto& [arguments, message] : refused) {
        const Outcome outcome = RunSweep(arguments + QStringList{"--runs", "r.csv"}, dir.path());
        EXPECT_EQ(outcome.exitCode, 2) << message;
        EXPECT_EQ(outcome.err, (Lines{"kelvora-sweep: " + message, "Try 'kelvora-sweep --help'."}));
    }
    // A FIFO is refused at once, never read.
    const Outcome fifo = RunToolInShell(KELVORA_SWEEP, dir.path(), "mkfifo f; timeout 10 \"$B\" --config f");
    EXPECT_EQ(fifo.exitCode, 2);
    EXPECT_EQ(fifo.err, (Lines{"kelvora-sweep: option --config: 'f' is not a regular file", "Try 'kelvora-sweep --help'."}));
}

TEST(SweepTool, EveryTargetIsCheckedBeforeAnyRun)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to mount a read-only file system";
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("folder");
    QDir(dir.path()).mkdir("readonly");
    const QByteArray readonly = dir.filePath("readonly").toLocal8Bit();
    ASSERT_EQ(mount("tmpfs", readonly.constData(), "tmpfs", MS_RDONLY, "size=64k"), 0);
    // A sweep of a minute: refused in a moment, nothing written anywhere.
    const QStringList sweep = {"--separator", ".", "--vary", "a3", "1", "2", "3000", "--runs", "r.csv"};
    const std::pair<QStringList, std::string> targets[] = {
        {{"--points", "folder"}, "kelvora-sweep: cannot write 'folder': Is a directory"},
        {{"--png", "readonly/m.png"}, "kelvora-sweep: cannot write 'readonly/m.png': Read-only file system"},
        {{"--png", "/nonexistent/d/x.png"}, "kelvora-sweep: cannot write '/nonexistent/d/x.png': No such file or directory"},
    };
    for (const auto& [target, message] : targets) {
        QElapsedTimer took;
        took.start();
        const Outcome outcome = RunSweep(sweep + target, dir.path());
        EXPECT_LT(took.elapsed(), 5000) << message;
        EXPECT_EQ(outcome.exitCode, 3) << message;
        EXPECT_EQ(outcome.err, Lines{message});
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{}) << message;
    }
    umount2(readonly.constData(), MNT_DETACH);
    // An empty name is no file, and leaves no journal named ".journal".
    const Outcome empty = RunSweep(sweep + QStringList{"--points", ""}, dir.path());
    EXPECT_EQ(empty.exitCode, 2);
    EXPECT_EQ(empty.err, (Lines{"kelvora-sweep: option --points needs a FILE", "Try 'kelvora-sweep --help'."}));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{});
}

TEST(SweepTool, ItSaysWhichRunsTheStepDoesNotResolveAndWhichDidNotSettle)
{
    QTemporaryDir dir;
    // λ1 + λ2 a third short of the mean divergence at 128 steps a period:
    // not resolved, said once; at 4,096 resolved, nothing said.
    const QStringList stiff = {"--separator", ".", "--a1", "8", "--a2", "9", "--vary", "a3", "0.8", "0.8", "1",
                               "--lyapunov", "--runs", "-"};
    const Outcome coarse = RunSweep(stiff + QStringList{"--steps-per-period", "128"}, dir.path());
    EXPECT_EQ(coarse.exitCode, 0);
    ASSERT_EQ(coarse.out.size(), 2u);
    EXPECT_EQ(Cells(coarse.out[1])[10], "0");
    EXPECT_EQ(coarse.err, Lines{"kelvora-sweep: the step does not resolve the exponents of 1 of 1 runs (λ1 + λ2 "
                                "departs from the mean divergence by more than 0.001 of it): more "
                                "--steps-per-period resolves them"});
    const Outcome fine = RunSweep(stiff + QStringList{"--steps-per-period", "4096"}, dir.path());
    ASSERT_EQ(fine.out.size(), 2u);
    EXPECT_EQ(Cells(fine.out[1])[10], "1");
    EXPECT_EQ(fine.err, Lines{});
    // The README's staircase's 1:2 tongue: three runs still converging to
    // it after 100 periods, each with its period, p and a factor below 1;
    // locked with them after 1,000.
    const QStringList tongue = {"--separator", ".", "--a1", "3", "--a2", "1", "--vary", "a3", "1.3", "1.55", "51",
                                "--steps-per-period", "128", "--runs", "-"};
    const Outcome slow = RunSweep(tongue, dir.path());
    EXPECT_EQ(slow.err, Lines{"kelvora-sweep: 3 of 51 runs did not settle (they converge to a locked orbit still): "
                              "more --transient-periods lets them"});
    const Outcome settled = RunSweep(tongue + QStringList{"--transient-periods", "1000"}, dir.path());
    EXPECT_EQ(settled.err, Lines{});
    ASSERT_EQ(slow.out.size(), 52u);
    ASSERT_EQ(settled.out.size(), 52u);
    int converging = 0;
    for (std::size_t i = 1; i < slow.out.size(); ++i) {
        const std::vector<std::string> was = Cells(slow.out[i]), is = Cells(settled.out[i]);
        if (was[3] != "converging") {
            EXPECT_EQ(was[12], "") << i;
            continue;
        }
        ++converging;
        EXPECT_EQ(is[3], "periodic") << i;
        EXPECT_EQ((std::vector{was[4], was[7], was[8]}), (std::vector{is[4], is[7], is[8]})) << i;
        EXPECT_EQ((std::vector{was[4], was[8]}), (std::vector<std::string>{"2", "1"})) << i;
        const double factor = std::stod(was[12]);
        EXPECT_GT(factor, 0.5) << i;
        EXPECT_LT(factor, 1) << i;
    }
    EXPECT_EQ(converging, 3);
}

TEST(SweepTool, ATorusHasItsWindingNumberAndTheStaircaseDrawsIt)
{
    // Once round the origin a period across the torus, about 0.15 to 0.25
    // of a turn round its centre.
    QTemporaryDir dir;
    const QStringList torus = {"--separator", ".", "--a1", "3", "--a2", "5", "--vary", "a3", "1.770", "1.776", "7"};
    const Outcome runs = RunSweep(torus + QStringList{"--runs", "-"}, dir.path());
    ASSERT_EQ(runs.out.size(), 8u);
    for (std::size_t i = 1; i < runs.out.size(); ++i) {
        const std::vector<std::string> cells = Cells(runs.out[i]);
        EXPECT_EQ(cells[3], "not periodic") << i;
        EXPECT_NEAR(std::stod(cells[7]), 1, 1e-3) << i;
        EXPECT_GT(std::stod(cells[11]), 0.14) << i;
        EXPECT_LT(std::stod(cells[11]), 0.25) << i;
    }
    const Outcome drawn =
        RunSweep(torus + QStringList{"--picture", "staircase", "--plot", "winding", "--png", "w.png"}, dir.path());
    EXPECT_EQ(drawn.exitCode, 0);
    EXPECT_EQ(drawn.err, Lines{});
    const QImage winding(dir.filePath("w.png"));
    ASSERT_EQ(RunSweep(torus + QStringList{"--picture", "staircase", "--png", "r.png"}, dir.path()).exitCode, 0);
    EXPECT_EQ(winding.size(), QImage(dir.filePath("r.png")).size());
    EXPECT_NE(winding, QImage(dir.filePath("r.png")));
}
