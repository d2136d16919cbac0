/*
 * Runs the batch tool as a child process and judges it from outside by its exit code, the lines on
 * standard output and standard error, and the files it leaves. Plain cases hand over an argument
 * list; cases that need raw bytes, redirections or an ignored signal go through a shell, and the
 * memory cases through prlimit. The expected codes are 0 for a finished run, 1 for a failed
 * compute, 2 for a usage error and 3 for an output that cannot be written. Tests that need device
 * nodes, mounts or foreign owners skip themselves without the rights for them.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>

#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "run/separator_rule.h"
#include "support/run_tool.h"

namespace {

// The locale is fixed unless a test names one, so that a run without --separator does not take its
// decimal separator from the machine's own settings.
Outcome RunBatch(const QStringList& arguments, const QString& locale = "C.UTF-8",
                 const Stdout& stdoutSetup = {})
{
    return RunTool(KELVORA_BATCH, arguments, locale, stdoutSetup);
}

}  // namespace

TEST(Batch, DefaultRunWithACommaSeparator)
{
    const Outcome outcome = RunBatch({"--separator", ","});
    EXPECT_EQ(outcome.exitCode, 0);
    // Index 999 is the last of 1000 points, and with a step of 0.1 its time is 999 · 0.1 = 99.9.
    // The listing ends with a line holding one blank, which is not the same as an empty line.
    EXPECT_EQ(outcome.out, (Lines{"X[ 999 ]= 1,66915244409969", "Y[ 999 ]= -0,99219437977036",
                                  "t  [ 999 ]= 99,9", " "}));
    EXPECT_TRUE(outcome.err.empty());
}

TEST(Batch, TheSeparatorDefaultsToTheRegionalSetting)
{
    // No --separator is given here, so the locale alone decides; the two runs differ in nothing
    // else.
    EXPECT_EQ(RunBatch({}, "ru_RU.UTF-8").out[0], "X[ 999 ]= 1,66915244409969");
    EXPECT_EQ(RunBatch({}, "en_US.UTF-8").out[0], "X[ 999 ]= 1.66915244409969");
}

TEST(Batch, DetailsAndFieldOptions)
{
    const Outcome all = RunBatch({"--separator", ",", "--details"});
    // Point 0 takes three lines and each later point four, so 1000 points make 3 + 999 · 4 = 3999
    // lines. Nine more follow the points: 4008.
    ASSERT_EQ(all.out.size(), 4008u);
    // Point 0 is listed without a Y line; from point 1 on each has X, Y, t and a blank line.
    EXPECT_EQ(Lines(all.out.begin(), all.out.begin() + 7),
              (Lines{"X[ 0 ]= 0,01", "t  [ 0 ]= 0", " ", "X[ 1 ]= 0,0367625936159436",
                     "Y[ 1 ]= 0,52765046452882", "t  [ 1 ]= 0,1", " "}));
    // Three points give 3 + 2 · 4 = 11 lines and the same nine after them, so 20. The option is
    // also given in its --k=3 form here.
    EXPECT_EQ(RunBatch({"--separator", ",", "--k=3", "--details"}).out.size(), 20u);
    // Values may begin with a minus sign.
    EXPECT_EQ(RunBatch({"--separator", ".", "--h", "-0.1", "--k", "2"}).out[2], "t  [ 1 ]= -0.1");
}

TEST(Batch, FailuresEndStderrWithTheBoxText)
{
    struct Case {
        QStringList arguments;
        // How far the run got before it failed. 0 means that it ended before anything was listed,
        // 4 that the last point was already out when the failure came, and 11 that --details had
        // listed points 0 to 2 (3 + 2 · 4) first.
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
        // Only the last line is compared; it must be the failure's text whatever stands before it.
        EXPECT_EQ(outcome.err.back(), c.lastErrorLine);
    }
}

TEST(Batch, UsageErrorsHelpAndVersion)
{
    // Each case is a different way to get the command line wrong: an unknown name, a missing
    // value, a value where none belongs, a stray argument, a short form that does not exist, and a
    // value the separator rule refuses.
    const std::pair<QStringList, std::string> usageErrors[] = {
        {{"--bogus"}, "kelvora-batch: unknown argument --bogus"},
        {{"--k"}, "kelvora-batch: --k: 1 required TEXT missing"},
        {{"--details=1"}, "kelvora-batch: option --details takes no value"},
        {{"--k", "5", "1000"}, "kelvora-batch: unknown argument 1000"},
        {{"-k", "5"}, "kelvora-batch: unknown argument -k"},
        {{"--separator", "ab"}, "kelvora-batch: option --separator needs " + std::string(separatorRequirement)},
    };
    for (const auto& [arguments, message] : usageErrors) {
        const Outcome outcome = RunBatch(arguments);
        EXPECT_EQ(outcome.exitCode, 2) << arguments.join(' ').toStdString();
        EXPECT_TRUE(outcome.out.empty());
        // The whole of standard error is compared: the message and the hint, with nothing before,
        // between or after.
        EXPECT_EQ(outcome.err, (Lines{message, "Try 'kelvora-batch --help'."}));
    }
    // A value may begin with '-' or be given after '='; "--k=" is the empty
    // text (not the next argument), and the last of an option given twice holds.
    EXPECT_EQ(RunBatch({"--x0=-5", "--k", "9", "--k", "2", "--separator", "."}).out[0], "X[ 1 ]= -4.9569161615841");
    EXPECT_EQ(RunBatch({"--x0", "-abc"}).err.back(), "'-abc' is not a valid floating point value.");
    // The text of --k is first read as a number, so the empty text fails there. '0' is a number
    // and fails only later, with the message about the number of points.
    EXPECT_EQ(RunBatch({"--k=", "--separator", "."}).err.back(), "'' is not a valid floating point value.");
    // -h is --help; both, and --version, are answered whatever else is wrong.
    for (const QStringList& arguments :
         {QStringList{"--help"}, QStringList{"-h"}, QStringList{"--bogus", "-h"}, QStringList{"--k", "--help"}}) {
        // In the last case --help stands where the value of --k would, and is still answered as a
        // request for help; '-abc' in the same place was taken as a value.
        const Outcome help = RunBatch(arguments);
        EXPECT_EQ(help.exitCode, 0) << arguments.join(' ').toStdString();
        ASSERT_FALSE(help.out.empty());
        EXPECT_EQ(help.out[0], "Usage: kelvora-batch [OPTION]...");
        EXPECT_EQ(help.err, Lines{});
    }
    // The second case has a separator that alone would end with code 2; --version is answered
    // before that counts.
    for (const QStringList& arguments : {QStringList{"--version"}, QStringList{"--separator", "ab", "--version"}}) {
        const Outcome version = RunBatch(arguments);
        EXPECT_EQ(version.exitCode, 0);
        ASSERT_FALSE(version.out.empty());
        EXPECT_EQ(version.out[0], "kelvora-batch 1.1.0.0");
    }
}

TEST(Batch, SeriesFileHoldsEveryPointExactly)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("series.csv");
    // The separator is a comma on purpose: it applies to the listing only. The series file keeps
    // the decimal point, since its commas part the columns.
    const Outcome outcome = RunBatch({"--separator", ",", "--k", "3", "--series", path});
    EXPECT_EQ(outcome.exitCode, 0);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Numbers are written with up to 17 significant digits, enough to read back the very same
    // double: 0.1 appears as 0.10000000000000001.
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
    // Counts the pure red pixels at the right edge, x = 384 in a picture 385 wide. Each comparison
    // adds 0 or 1; one hit is enough to show that the curve reaches the edge.
    int redInLastColumn = 0;
    for (int y = 0; y < 281; ++y)
        redInLastColumn += timePlot.pixel(384, y) == 0xFFFF0000;
    EXPECT_GT(redInLastColumn, 0);

    // A single point makes the compute fail. The paths are those of the run before, so the files
    // still hold its drawings, and finding them white also shows that a failed compute replaces
    // them.
    const Outcome failed = RunBatch({"--k", "1", "--time-plot", time, "--phase-plot", phase});
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_EQ(failed.err.back(), "Floating point division by zero.");
    for (const QString& path : {time, phase}) {
        // QImage's comparison needs equal formats, and a PNG may load in another one than the
        // white picture has, so both are brought to RGB32.
        const QImage image = QImage(path).convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(image.isNull());
        QImage white(image.size(), QImage::Format_RGB32);
        white.fill(Qt::white);
        EXPECT_EQ(image, white);
    }
}

TEST(Batch, PicturesAreTheSameWithoutAnyFont)
{
    // The labels are bitmaps of the program's own: a machine with no fonts
    // at all gets the very same files.
    QTemporaryDir dir;
    // Runs the tool once and returns the bytes of both files joined, so that one comparison covers
    // both plots, down to the encoding.
    const auto pictures = [&](const QString& name) {
        const QString time = dir.filePath(name + "-time.png"), phase = dir.filePath(name + "-phase.png");
        EXPECT_EQ(RunBatch({"--separator", ",", "--time-plot", time, "--phase-plot", phase}).exitCode, 0);
        QFile t(time), p(phase);
        EXPECT_TRUE(t.open(QIODevice::ReadOnly) && p.open(QIODevice::ReadOnly));
        return t.readAll() + p.readAll();
    };
    const QByteArray usual = pictures("usual");
    // Set only around the second run and removed right after it, so that later tests run with the
    // usual fonts.
    qputenv("FONTCONFIG_FILE", KELVORA_NO_FONTS_CONF);
    const QByteArray fontless = pictures("fontless");
    qunsetenv("FONTCONFIG_FILE");
    // Two empty results would be equal as well; this rules out that the comparison below passes on
    // nothing.
    EXPECT_GT(usual.size(), 1000);
    EXPECT_EQ(usual, fontless);
}

TEST(Batch, TheSeparatorIsOnePrintableCharacterTheNumbersCannotMistake)
{
    // Raw bytes, as a shell would pass them: printf's escapes, so that bytes
    // that are no UTF-8 reach the tool as they are.
    const char* const refused[] = {
        "ab", "5", "+", "-", "e", "E", " ", "\\n", "\\t", "", "\\xC35", "\\x80\\x80", "\\xC3",
        "\\xC0\\xAC",        // an overlong ','
        "\\xED\\xA0\\x80",    // a surrogate
        "\\xE2\\x80\\xA8",    // the line separator, not printable
        "\\xC2\\xA0",        // a no-break space, a blank
        "\\xF4\\x90\\x80\\x80",  // beyond U+10FFFF
        ",,",
        // Digits and number forms of other scripts and styles: Arabic-Indic,
        // fullwidth and mathematical bold zero, subscript zero.
        "\\xD9\\xA0", "\\xEF\\xBC\\x90", "\\xF0\\x9D\\x9F\\x8E", "\\xE2\\x82\\x80",
        // Signs and dashes: the minus sign, the fullwidth plus, an en dash.
        "\\xE2\\x88\\x92", "\\xEF\\xBC\\x8B", "\\xE2\\x80\\x93",
        "\\xEF\\xBD\\x85",  // a fullwidth e
        // What changes or hides next to a digit: a combining acute, the
        // emoji variation selector, a zero-width space.
        "\\xCC\\x81", "\\xEF\\xB8\\x8F", "\\xE2\\x80\\x8B",
        // Assigned in Unicode 15, after the rule's tables: refused, as the
        // page refuses them.
        "\\xF0\\x9F\\xAB\\xA8", "\\xF0\\x91\\xBC\\x80",
    };
    for (const char* escaped : refused) {
        QProcess process;
        // The tool's path arrives as $0 and the escaped text as $1. printf -v stores the decoded
        // bytes straight in the variable, which keeps a trailing line feed that $(...) would
        // strip, and so "\n" really is tested. exec puts the tool in the shell's place, so the
        // exit code read below is the tool's own.
        process.start("bash", {"-c", "printf -v separator %b \"$1\"; exec \"$0\" --separator \"$separator\"",
                               KELVORA_BATCH, escaped});
        ASSERT_TRUE(process.waitForFinished(60000));
        // Refused as a usage error: code 2, no listing, and the message that names the option.
        EXPECT_EQ(process.exitCode(), 2) << escaped;
        EXPECT_TRUE(process.readAllStandardOutput().isEmpty()) << escaped;
        EXPECT_TRUE(process.readAllStandardError().startsWith("kelvora-batch: option --separator needs"))
            << escaped;
    }
    // One character may be several bytes: the middle dot and the Arabic decimal separator take two
    // each in UTF-8. The latter is accepted although the digits of the same script are refused
    // above.
    for (const char* separator : {",", "\u00B7", "\u066B", "/"}) {
        const Outcome outcome = RunBatch({"--separator", QString::fromUtf8(separator)});
        EXPECT_EQ(outcome.exitCode, 0) << separator;
        EXPECT_EQ(outcome.out[0], std::string("X[ 999 ]= 1") + separator + "66915244409969");
    }
}

TEST(Batch, EveryMessageOnStderrIsOneLineATerminalShowsAsItIs)
{
    // Arguments as printf's %b escapes, so that bytes that are no UTF-8 reach
    // the tool as they are.
    struct Case {
        std::vector<const char*> arguments;
        int exitCode;
        const char* lastErrorLine;
    };
    const Case cases[] = {
        {{"--x0", "1\\n2"}, 1, "'1\\n2' is not a valid floating point value."},
        {{"--x0", "\\t1\\r"}, 1, "'\\t1\\x0D' is not a valid floating point value."},
        // A typed backslash reads differently from a line break.
        {{"--x0", "\\x01\\x1F\\x7F|\\\\n"}, 1, "'\\x01\\x1F\\x7F|\\\\n' is not a valid floating point value."},
        // C1 controls (a CSI among them) and the line and paragraph separators.
        {{"--x0", "1\\xC2\\x85\\xC2\\x9B2\\xE2\\x80\\xA8\\xE2\\x80\\xA9"}, 1,
         "'1\\u0085\\u009B2\\u2028\\u2029' is not a valid floating point value."},
        // Bytes that are no UTF-8, an 8-bit CSI among them; letters stay.
        {{"--x0", "\\x9B31m\\xC3"}, 1, "'\\x9B31m\\xC3' is not a valid floating point value."},
        {{"--x0", "\\xC3\\xA9\\xD0\\x96"}, 1, "'\u00E9\u0416' is not a valid floating point value."},
        {{"--series", "no\\nsuch/\\e[2Jx"}, 3,
         "kelvora-batch: cannot write 'no\\nsuch/\\x1B[2Jx': No such file or directory"},
        {{"--bogus\\e[31m"}, 2, "Try 'kelvora-batch --help'."},
    };
    for (const Case& c : cases) {
        // Decodes every argument by itself into an array and passes the array on quoted, so that
        // blanks and line breaks inside an argument do not split it. exec makes the exit code the
        // tool's.
        QStringList arguments = {"-c",
                                 "for a in \"$@\"; do printf -v b %b \"$a\"; given+=(\"$b\"); done; "
                                 "exec \"$0\" \"${given[@]}\"",
                                 KELVORA_BATCH};
        for (const char* argument : c.arguments)
            arguments << argument;
        QProcess process;
        process.start("bash", arguments);
        ASSERT_TRUE(process.waitForFinished(60000));
        const Lines err = SplitLines(process.readAllStandardError());
        EXPECT_EQ(process.exitCode(), c.exitCode) << c.lastErrorLine;
        ASSERT_FALSE(err.empty());
        EXPECT_EQ(err.back(), c.lastErrorLine);
        // A usage error has the hint as a second line; every other message must be the only one. A
        // line break let through raw would show here as one line too many.
        if (c.exitCode == 2)
            EXPECT_EQ(err, (Lines{"kelvora-batch: unknown argument --bogus\\x1B[31m", c.lastErrorLine}));
        else
            EXPECT_EQ(err.size(), 1u) << c.lastErrorLine;
    }
}

namespace {

// Arguments of a Compute that succeeds, and of one that fails only in the
// phase portrait, after its series exist and the time plot is drawn: the
// velocity stays 1 to the last bit.
const QStringList succeeding = {"--separator", ",", "--k", "3000"};
// With both coefficients and the start position at 0 and so small a step, the run gets through the
// listing and the time plot. Tests can therefore combine an output that fails with a compute that
// fails.
const QStringList failingLate = {"--separator", ",", "--k", "2", "--h", "1E-10", "--x0", "0",
                                 "--y0", "1", "--a1", "0", "--a2", "0"};
const std::string failingLateText = "Floating point division by zero.";

// What a system that cannot take more looks like: a character device like
// /dev/full of the test's own (nothing may be renamed over the system's), and
// a tmpfs filled to the last block holding an older file. Both need root.
class FullTargets : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        device = dir.filePath("full");
        // Character device 1:7 is the one behind /dev/full on Linux: every write to it fails with
        // "No space left on device". Without root mknod fails; that is recorded rather than
        // asserted, so that the tests can skip.
        hasDevice = mknod(device.toLocal8Bit().constData(), S_IFCHR | 0666, makedev(1, 7)) == 0;
        disk = dir.filePath("disk");
        QDir().mkdir(disk);
        mounted = mount("tmpfs", disk.toLocal8Bit().constData(), "tmpfs", 0, "size=256k") == 0;
        if (mounted) {
            // The old file has to go in before the filler, while there is still room for it.
            QFile old(disk + "/old");
            old.open(QIODevice::WriteOnly);
            old.write(oldContent);
            old.close();
            // Filled up to the last byte.
            QFile filler(disk + "/filler");
            // Unbuffered, so that each write reaches the file system at once and a full disk shows
            // in its result; a buffer would take the block and report success.
            filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
            const QByteArray block(4096, 'f');
            // Ends at the first write that fails or takes less than the 4096 bytes.
            while (filler.write(block) == block.size()) {
            }
            filler.close();
        }
    }
    void TearDown() override
    {
        // Runs before the members are destroyed, so the mount is gone when the temporary directory
        // is deleted.
        if (mounted)
            umount2(disk.toLocal8Bit().constData(), MNT_DETACH);
    }
    bool IsStillADevice() const
    {
        // A file renamed over the device would leave a regular file under its name, which the type
        // in st_mode gives away.
        struct stat status {};
        return stat(device.toLocal8Bit().constData(), &status) == 0 && S_ISCHR(status.st_mode);
    }

    QTemporaryDir dir;
    QString device;
    QString disk;
    bool hasDevice = false;
    bool mounted = false;
    // 23 bytes repeated 1000 times, 23,000 in all, so that an old file that was cut short or
    // partly overwritten differs from it.
    const QByteArray oldContent = QByteArray("n,T,X,Y\nkept as it was\n").repeated(1000);
};

}  // namespace

TEST_F(FullTargets, AListingThatCannotBeWrittenStopsWithExitCode3)
{
    if (!hasDevice)
        GTEST_SKIP() << "needs root to make a device node";
    struct Case {
        const char* name;
        QStringList arguments;
        Stdout out;
        const char* reason;
        std::string lastErrorLine;
    };
    // With descriptor 1 closed, a write to it fails with "Bad file descriptor", where the full
    // device gives "No space left on device".
    auto closeStdout = [] { ::close(1); };
    const Case cases[] = {
        {"full, default", {}, {device}, "No space left on device", ""},
        {"full, details", {"--details", "--k", "100000"}, {device}, "No space left on device", ""},
        {"full, failing", failingLate, {device}, "No space left on device", failingLateText},
        {"closed, default", {}, {"", closeStdout}, "Bad file descriptor", ""},
        {"closed, failing", failingLate, {"", closeStdout}, "Bad file descriptor", failingLateText},
    };
    for (const Case& c : cases) {
        const Outcome outcome = RunBatch(c.arguments, "C.UTF-8", c.out);
        // 3 even where the compute fails too: the output that could not be written outweighs the
        // failure's own 1.
        EXPECT_EQ(outcome.exitCode, 3) << c.name;
        const std::string message = std::string("kelvora-batch: cannot write the listing: ") + c.reason;
        ASSERT_FALSE(outcome.err.empty()) << c.name;
        EXPECT_EQ(outcome.err[0], message) << c.name;
        // Where both go wrong the write error comes first and the failure's text still ends
        // standard error; otherwise the write error is also the last line.
        EXPECT_EQ(outcome.err.back(), c.lastErrorLine.empty() ? message : c.lastErrorLine) << c.name;
    }
    EXPECT_TRUE(IsStillADevice());
}

TEST(Batch, AReaderThatWentAwayStopsTheListingWhenSigpipeIsIgnored)
{
    // As a shell would run it: the pipe's reader takes one line and leaves.
    QProcess process;
    // An ignored signal stays ignored across exec, so writing to the broken pipe returns an error
    // instead of killing the tool. Three million points give far more than a pipe holds, so the
    // tool is still writing when head leaves. PIPESTATUS[0] is the tool's exit code; the
    // pipeline's own would be head's.
    process.start("bash", {"-c", "trap '' PIPE; \"$0\" --details --k 3000000 | head -1 >/dev/null; "
                                 "exit ${PIPESTATUS[0]}",
                           KELVORA_BATCH});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 3);
    EXPECT_EQ(SplitLines(process.readAllStandardError()),
              Lines{"kelvora-batch: cannot write the listing: Broken pipe"});
}

TEST_F(FullTargets, AFileThatCannotBeWrittenIsReportedAndAnOldOneKept)
{
    if (!hasDevice || !mounted)
        GTEST_SKIP() << "needs root to make a device node and mount a tmpfs";
    for (const char* option : {"--time-plot", "--phase-plot", "--series"}) {
        for (const QString& target : {device, disk + "/old"}) {
            // Three options, two targets and two computes: twelve runs against the same device and
            // the same old file, whose state is checked once after them all.
            for (const QStringList& compute : {succeeding, failingLate}) {
                const std::string name = std::string(option) + " " + target.toStdString() +
                                         (compute == succeeding ? "" : " failing");
                const Outcome outcome = RunBatch(QStringList(compute) << option << target);
                EXPECT_EQ(outcome.exitCode, 3) << name;
                ASSERT_FALSE(outcome.err.empty()) << name;
                // Names the target as it was given on the command line, with the system's reason
                // after it.
                EXPECT_EQ(outcome.err[0], "kelvora-batch: cannot write '" + target.toStdString() +
                                              "': No space left on device") << name;
                if (compute == failingLate)
                    EXPECT_EQ(outcome.err.back(), failingLateText) << name;
                else
                    EXPECT_EQ(outcome.err.size(), 1u) << name;
            }
        }
    }
    QFile old(disk + "/old");
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), oldContent);
    // Hidden files are listed too, so that a temporary file left behind by a failed write would be
    // found.
    EXPECT_EQ(QDir(disk).entryList(QDir::Files | QDir::Hidden), (QStringList{"filler", "old"}));
    EXPECT_TRUE(IsStillADevice());
}

TEST_F(FullTargets, ADeviceIsWrittenInPlace)
{
    if (!hasDevice)
        GTEST_SKIP() << "needs root to make a device node";
    const QString null = dir.filePath("null");
    // Device 1:3 is the null device. Both options below name it, which is no usage error for a
    // device, unlike two outputs to one regular file.
    ASSERT_EQ(mknod(null.toLocal8Bit().constData(), S_IFCHR | 0666, makedev(1, 3)), 0);
    const Outcome outcome = RunBatch(QStringList(succeeding) << "--series" << null << "--time-plot" << null);
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_TRUE(outcome.err.empty());
    struct stat status {};
    ASSERT_EQ(stat(null.toLocal8Bit().constData(), &status), 0);
    EXPECT_TRUE(S_ISCHR(status.st_mode));
    // QDir::System is needed for device nodes to be listed at all. The two nodes must be alone: an
    // extra name would be a leftover of the write.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::System | QDir::Hidden),
              (QStringList{"full", "null"}));
}

#ifndef __SANITIZE_ADDRESS__
// The sanitizer's shadow memory takes terabytes of address space: no limit on
// it can be set in that build.
TEST(Batch, UnderAnyAddressSpaceLimitTheFailureIsToldNeverAnAbort)
{
    // From limits too small to load the program's libraries (the loader's own
    // failure) up to ones where the run completes; on the way, every kind of
    // allocation failure of start-up (the libraries' static objects, Qt's
    // platform plugin, both in the quarter megabytes just above the loader's
    // limit), series, surfaces, drawing and encoding.
    std::vector<int> kilobytes;
    // 61 limits from 40 to 160 million bytes, coarse steps over the whole way; the loop below adds
    // 49 finer ones where start-up fails. Each limit is run with both sets of outputs.
    for (int limit = 40000; limit <= 160000; limit += 2000)
        kilobytes.push_back(limit);
    for (int limit = 70000; limit <= 82000; limit += 250)
        kilobytes.push_back(limit);
    QTemporaryDir dir;
    const QStringList toDevices = {"--time-plot", "/dev/null", "--phase-plot", "/dev/null"};
    const QStringList toFiles = {"--time-plot", dir.filePath("t.png"), "--phase-plot", dir.filePath("p.png"),
                                 "--series", dir.filePath("s.csv")};
    int completed = 0;
    int failed = 0;
    for (const int limit : kilobytes) {
        for (const QStringList& outputs : {toDevices, toFiles}) {
            const std::string name = std::to_string(limit) + " kB" + (outputs == toFiles ? ", files" : "");
            QProcess process;
            // prlimit sets the limit in bytes (40000 becomes 40,000,000) and then turns into the
            // tool, so the exit status is the tool's.
            process.start("prlimit", QStringList{QString("--as=%1").arg(limit * 1000), KELVORA_BATCH} << outputs);
            ASSERT_TRUE(process.waitForFinished(60000));
            // The point of the test: an abort or a fatal signal counts as a crash exit, whatever
            // was printed before it.
            ASSERT_EQ(process.exitStatus(), QProcess::NormalExit) << name;
            const Lines err = SplitLines(process.readAllStandardError());
            const int code = process.exitCode();
            if (code == 127) {
                // The system's loader, in its own words, before any code of
                // the tool runs.
                ASSERT_FALSE(err.empty());
                EXPECT_TRUE(err.back().find("error while loading shared libraries") != std::string::npos ||
                            err.back() == "out of memory")
                    << name << ": " << err.back();
                // Such a run counts neither as completed nor as failed, since the tool itself
                // never started.
                continue;
            }
            // Code 2 is left out: the arguments are right, so lack of memory must not be told as a
            // usage error.
            EXPECT_TRUE(code == 0 || code == 1 || code == 3) << name << ": " << code;
            if (code == 0) {
                ++completed;
            } else {
                ++failed;
                ASSERT_FALSE(err.empty()) << name;
                // rfind with position 0 looks only at the start of the line, so a write error is
                // accepted whatever file and reason it names.
                EXPECT_TRUE(err.back() == "Out of memory." || err.back() == "External exception EEFFACE." ||
                            err.back().rfind("kelvora-batch: cannot write '", 0) == 0)
                    << name << ": " << err.back();
            }
        }
    }
    // Both counts must be above zero, or the limits would lie wholly on one side and the loop
    // would have tested only half of what it is for.
    EXPECT_GT(completed, 0);
    EXPECT_GT(failed, 0);
}
#endif

namespace {

// With --k 3 the last index is 2. The listing shows 15 significant digits without trailing zeros,
// the series file 17, so the same Y reads 0.99757956196382 here and 0.99757956196382003 below.
const QByteArray listingOf3 = "X[ 2 ]= 0.113917833569358\nY[ 2 ]= 0.99757956196382\nt  [ 2 ]= 0.2\n \n";
const QByteArray seriesOf3 = "n,T,X,Y\n0,0,0.01,0.01\n"
                             "1,0.10000000000000001,0.036762593615943584,0.52765046452882047\n"
                             "2,0.20000000000000001,0.11391783356935804,0.99757956196382003\n";

// A command line as a shell runs it, redirections and all, in `dir`, with
// the tool as $B; its exit code and standard error.
Outcome RunShell(const QString& dir, const QString& commandLine)
{
    return RunToolInShell(KELVORA_BATCH, dir, commandLine);
}

bool IsRoot()
{
    return geteuid() == 0;
}

}  // namespace

TEST(Batch, AnOutputThatIsWhereStandardOutputOrErrorGoesIsWrittenThroughIt)
{
    const QString k3 = "\"$B\" --separator . --k 3 ";
    struct Case {
        QString commandLine;
        QString file;
        QByteArray content;
    };
    // The listing comes first and the series after it in one file, so neither may truncate or
    // replace the other. This must hold for the device names, for a descriptor opened to append
    // (the earlier line stays) and for the plain name of the redirected file. In the last case the
    // series comes before the failure's message.
    const Case cases[] = {
        {k3 + "--series /dev/stdout > out", "out", listingOf3 + seriesOf3},
        {"echo earlier > out; " + k3 + "--series /dev/fd/1 >> out", "out", "earlier\n" + listingOf3 + seriesOf3},
        {k3 + "--series /proc/self/fd/1 > out", "out", listingOf3 + seriesOf3},
        {k3 + "--series out > out", "out", listingOf3 + seriesOf3},
        {"\"$B\" --separator . --k 1 --series /dev/stderr 2> err", "err",
         "n,T,X,Y\n0,0,0.01,0.01\nFloating point division by zero.\n"},
    };
    for (const Case& c : cases) {
        // A directory of its own for each case, so that no file of an earlier one can be taken for
        // its result.
        QTemporaryDir dir;
        RunShell(dir.path(), c.commandLine);
        EXPECT_EQ(Contents(dir.filePath(c.file)), c.content) << c.commandLine.toStdString();
    }

    QTemporaryDir dir;
    // Standard input is no output: a file it is open on is written as any other.
    for (const char* input : {"/dev/null", "in"}) {
        const Outcome outcome = RunShell(dir.path(), "touch in; " + k3 + "--series " + input + " < " + input + " > out");
        EXPECT_EQ(outcome.exitCode, 0) << input;
        EXPECT_EQ(outcome.err, Lines{}) << input;
    }
    // The second round read from this file and also named it as the series; it holds the series
    // alone, with the listing in "out".
    EXPECT_EQ(Contents(dir.filePath("in")), seriesOf3);
    EXPECT_EQ(RunShell(dir.path(), k3 + "--time-plot /dev/stdout > out").exitCode, 0);
    const QByteArray out = Contents(dir.filePath("out"));
    ASSERT_TRUE(out.startsWith(listingOf3));
    // The picture follows the listing in the same file: with the listing cut off, the rest must
    // decode as a whole PNG.
    EXPECT_EQ(QImage::fromData(out.mid(listingOf3.size()), "PNG").size(), QSize(385, 281));
}

TEST(Batch, TwoOutputsNamingTheSameFileAreAUsageError)
{
    QTemporaryDir dir;
    const QByteArray old = "kept\n";
    QFile kept(dir.filePath("x"));
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly) && kept.write(old) == old.size());
    kept.close();
    // The link's target is relative, so it leads to x in the same directory.
    ASSERT_EQ(symlink("x", dir.filePath("link").toLocal8Bit().constData()), 0);
    struct Case {
        QString commandLine;
        const char* message;
    };
    // Four ways to reach one file by two names: a longer path, a symbolic link, a file that does
    // not exist yet, and standard output redirected to it. The message names the options in a
    // fixed order, not as typed, and quotes the path of the first: the first case gives --series
    // first, yet is told as --time-plot and './x'.
    const Case cases[] = {
        {"\"$B\" --series x --time-plot ./x", "options --time-plot and --series name the same file './x'"},
        {"\"$B\" --phase-plot link --series x", "options --phase-plot and --series name the same file 'link'"},
        {"\"$B\" --time-plot new --phase-plot ../$(basename $PWD)/new",
         "options --time-plot and --phase-plot name the same file 'new'"},
        {"\"$B\" --time-plot /dev/stdout --series x > x",
         "options --time-plot and --series name the same file '/dev/stdout'"},
    };
    for (const Case& c : cases) {
        const Outcome outcome = RunShell(dir.path(), c.commandLine);
        EXPECT_EQ(outcome.exitCode, 2) << c.commandLine.toStdString();
        EXPECT_TRUE(outcome.out.empty());
        EXPECT_EQ(outcome.err, (Lines{std::string("kelvora-batch: ") + c.message, "Try 'kelvora-batch --help'."}));
    }
    EXPECT_EQ(Contents(dir.filePath("x")), "");  // the last case's shell emptied it, not the tool
    // The clash is found before any output is created.
    EXPECT_FALSE(QFile::exists(dir.filePath("new")));
}

TEST(Batch, AFileThatCannotBeWrittenIsToldInTheSystemsOwnWords)
{
    if (!IsRoot())
        GTEST_SKIP() << "needs root to mount file systems";
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("small");
    QDir(dir.path()).mkdir("ro");
    const QByteArray small = dir.filePath("small").toLocal8Bit();
    const QByteArray readOnly = dir.filePath("ro").toLocal8Bit();
    ASSERT_EQ(mount("tmpfs", small.constData(), "tmpfs", 0, "size=1m"), 0);
    ASSERT_EQ(mount("tmpfs", readOnly.constData(), "tmpfs", 0, "size=64k"), 0);
    QFile old(dir.filePath("ro/old"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly) && old.write("old\n") == 4);
    old.close();
    // Made read-only only now, because the old file had to be written first.
    ASSERT_EQ(mount("tmpfs", readOnly.constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=64k"), 0);
    // A program that is running, from a file of the test's own.
    ASSERT_TRUE(QFile::copy("/bin/sleep", dir.filePath("program")));
    // Linux refuses to open a program for writing while it runs; sleeping 60 seconds keeps it
    // running through the cases below.
    QProcess running;
    running.start(dir.filePath("program"), {"60"});
    ASSERT_TRUE(running.waitForStarted());

    struct Case {
        QString commandLine;
        const char* lastErrorLine;
    };
    // Going over the limit of ulimit -f also raises SIGXFSZ, whose default action ends the
    // process, so code 3 with a message shows that the tool outlives the signal and sees the write
    // fail.
    const Case cases[] = {
        // Full part-way through: the first blocks fit.
        {"\"$B\" --k 40000 --series small/series.csv", "kelvora-batch: cannot write 'small/series.csv': No space left on device"},
        {"ulimit -f 100; \"$B\" --k 40000 --series big.csv", "kelvora-batch: cannot write 'big.csv': File too large"},
        {"ulimit -f 100; \"$B\" --details --k 40000 > listing", "kelvora-batch: cannot write the listing: File too large"},
        {"\"$B\" --time-plot ro/old", "kelvora-batch: cannot write 'ro/old': Read-only file system"},
        {"\"$B\" --series ro/new", "kelvora-batch: cannot write 'ro/new': Read-only file system"},
        {"\"$B\" --series program", "kelvora-batch: cannot write 'program': Text file busy"},
    };
    for (const Case& c : cases) {
        const Outcome outcome = RunShell(dir.path(), c.commandLine);
        EXPECT_EQ(outcome.exitCode, 3) << c.commandLine.toStdString();
        EXPECT_EQ(outcome.err, Lines{c.lastErrorLine}) << c.commandLine.toStdString();
    }
    running.kill();
    running.waitForFinished();
    // The running program and the file on the read-only mount must be byte for byte as before.
    EXPECT_EQ(Contents(dir.filePath("program")), Contents("/bin/sleep"));
    EXPECT_EQ(Contents(dir.filePath("ro/old")), "old\n");
    // The series that ran out of room part-way leaves nothing behind, neither a partial file nor a
    // hidden temporary one.
    EXPECT_EQ(QDir(dir.filePath("small")).entryList(QDir::Files | QDir::Hidden), QStringList{});
    // Unmounted before the temporary directory goes out of scope and is deleted with what is in
    // it.
    umount2(small.constData(), MNT_DETACH);
    umount2(readOnly.constData(), MNT_DETACH);
}

TEST(Batch, AReplacedFileKeepsItsOwnerGroupAndPermissions)
{
    if (!IsRoot())
        GTEST_SKIP() << "needs root to give a file to another user";
    QTemporaryDir dir;
    const QByteArray path = dir.filePath("series.csv").toLocal8Bit();
    QFile file(dir.filePath("series.csv"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("old\n") == 4);
    file.close();
    // The numbers need not belong to existing accounts. They differ from root's and from each
    // other, so a file made anew as root, or with user and group mixed up, would be noticed.
    ASSERT_EQ(chown(path.constData(), 1234, 5678), 0);
    ASSERT_EQ(chmod(path.constData(), 0640), 0);
    const Outcome outcome = RunBatch({"--separator", ".", "--k", "3", "--series", dir.filePath("series.csv")});
    EXPECT_EQ(outcome.exitCode, 0);
    // Checked along with the ownership below: without the new content, a file that was never
    // touched would pass too.
    EXPECT_EQ(Contents(dir.filePath("series.csv")), seriesOf3);
    struct stat status {};
    ASSERT_EQ(stat(path.constData(), &status), 0);
    EXPECT_EQ(status.st_uid, 1234u);
    EXPECT_EQ(status.st_gid, 5678u);
    // The mask drops the file type from st_mode and keeps the permissions with the set-id and
    // sticky bits, none of which may have been added.
    EXPECT_EQ(status.st_mode & 07777, 0640u);
}
