// What the command-line tools do alike: their --help, their --version, and
// "-" for standard output.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <string>

#include "support/run_tool.h"

namespace {

// Runs each command-line program through RunTool and compares its exit code, output lines and
// error lines with what all of them share. The help and version tests loop over the whole table,
// while the output test takes entries 0 and 1 by position as batch and sweep, so their order
// matters. To compare exact bytes, standard output goes into a file through RunInto and is read
// back with Bytes.
struct Tool {
    QString program;
    std::string name;
};
const Tool tools[] = {{KELVORA_BATCH, "kelvora-batch"}, {KELVORA_SWEEP, "kelvora-sweep"},
                      {KELVORA_CONTINUE, "kelvora-continue"}};

// Counts UTF-8 characters rather than bytes by skipping continuation bytes, whose top two bits are
// 10. An "é" is 0xC3 0xA9: the first byte masks to 0xC0 and counts, the second to 0x80 and does
// not, giving one column. This equals the width on screen only for characters one cell wide.
std::size_t Columns(const std::string& line)
{
    std::size_t columns = 0;
    for (const char c : line)
        columns += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return columns;
}

// A file that cannot be opened gives "(missing)" instead of an empty array, so it is told apart
// from a file that exists but is empty.
QByteArray Bytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

// The tool's standard output into `file`: the bytes as a pipe would get them.
Outcome RunInto(const QString& program, const QStringList& arguments, const QString& file, const QString& dir)
{
    return RunTool(program, arguments, "C.UTF-8", Stdout{file}, dir);
}

}  // namespace

TEST(Tools, HelpIsUsageFirstWithin80ColumnsDefaultsWithTheSeparatorAndExitStatusLast)
{
    for (const Tool& tool : tools)
        for (const auto& [arguments, defaultX0] :
             {std::pair{QStringList{"--help"}, "(default 0.01)"},  // the C locale's point
              std::pair{QStringList{"--separator", ",", "--help"}, "(default 0,01)"},
              std::pair{QStringList{"--separator=;", "-h"}, "(default 0;01)"}}) {
            SCOPED_TRACE(tool.name + " " + arguments.join(' ').toStdString());
            const Outcome help = RunTool(tool.program, arguments);
            EXPECT_EQ(help.exitCode, 0);
            EXPECT_EQ(help.err, Lines{});
            // Has to be an assertion, since the next check indexes the first line.
            ASSERT_GT(help.out.size(), 10u);
            // rfind with start position 0 can match only at the beginning, which makes it a prefix
            // test; the checks below use it the same way.
            EXPECT_EQ(help.out[0].rfind("Usage: " + tool.name + " ", 0), 0u) << help.out[0];
            for (const std::string& line : help.out)
                EXPECT_LE(Columns(line), 80u) << line;
            bool x0Shown = false;
            // The option and its default must stand on the same line of the help; a default
            // wrapped onto the next line would not count.
            for (const std::string& line : help.out)
                x0Shown |= line.rfind("  --x0 TEXT ", 0) == 0 && line.find(defaultX0) != std::string::npos;
            EXPECT_TRUE(x0Shown);
            // The exit codes, each on its line, end the text.
            std::size_t status = help.out.size();
            // The size of the output stands for "heading not found", and the assertion after the
            // loop rejects it.
            for (std::size_t i = 0; i < help.out.size(); ++i)
                if (help.out[i] == "Exit status:")
                    status = i;
            ASSERT_LT(status, help.out.size());
            std::string codes;
            for (std::size_t i = status + 1; i < help.out.size(); ++i) {
                EXPECT_EQ(help.out[i].rfind("  ", 0), 0u) << help.out[i];
                // A code stands in the third column, right after the indent, while a continuation
                // line has a further space there and is skipped. The digits collected must read
                // "0123", so a missing, extra or reordered code fails.
                if (help.out[i].size() > 2 && help.out[i][2] != ' ')
                    codes += help.out[i][2];
            }
            EXPECT_EQ(codes, "0123");
            // Every option a row names takes its value by name, never CLI11's own syntax.
            for (const std::string& line : help.out)
                EXPECT_EQ(line.find("REQUIRED"), std::string::npos) << line;
        }
}

TEST(Tools, VersionSaysTheArithmeticWhetherThereIsMpiAndTheCommit)
{
#if defined(KELVORA_SOFT_EXTENDED)
    const std::string arithmetic = "arithmetic: extended precision in software (64-bit significand, the x87's bits)";
#else
    const std::string arithmetic = "arithmetic: the x87's extended precision (long double, 64-bit significand)";
#endif
    QProcess git;
    git.start("git", {"-C", KELVORA_SOURCE, "rev-parse", "HEAD"});
    // Without git, or outside a repository, the expected commit falls back to "unknown" and the
    // test still runs.
    const bool inGit = git.waitForFinished() && git.exitStatus() == QProcess::NormalExit && git.exitCode() == 0;
    const std::string head = inGit ? git.readAllStandardOutput().trimmed().toStdString() : "unknown";
    for (const Tool& tool : tools) {
        const Outcome version = RunTool(tool.program, {"--version"});
        EXPECT_EQ(version.exitCode, 0);
        // The sweep prints one line more, for MPI, between the arithmetic and the commit; hence
        // the commit is taken from the back.
        ASSERT_EQ(version.out.size(), tool.name == "kelvora-sweep" ? 4u : 3u) << tool.name;
        EXPECT_EQ(version.out[0], tool.name + " 1.1.0.0");
        EXPECT_EQ(version.out[1], arithmetic);
        if (tool.name == "kelvora-sweep") {
            // The macro is used as a value here, so the build has to define it for both answers,
            // not just leave it out for "no".
            EXPECT_EQ(version.out[2], KELVORA_SWEEP_HAS_MPI ? "MPI: yes" : "MPI: no");
        }
        // The commit checked out, marked when the tree was changed since.
        EXPECT_EQ(version.out.back().rfind("commit: " + head, 0), 0u) << version.out.back();
    }
}

TEST(Tools, DashIsStandardOutputForEveryOutputAndForOneOnly)
{
    QTemporaryDir dir;
    const QString out = dir.filePath("stdout");
    // Each output through "-" is the file it writes otherwise, byte for byte;
    // the batch tool's listing makes way for it.
    struct Case {
        Tool tool;
        QStringList common;
        QString option;
    };
    const QStringList batch = {"--k", "40", "--separator", "."};
    const QStringList sweep = {"--vary", "a3", "1", "2", "3", "--steps-per-period", "16", "--transient-periods", "2",
                               "--periods", "3", "--separator", "."};
    const Case cases[] = {{tools[0], batch, "--series"}, {tools[0], batch, "--time-plot"},
                          {tools[0], batch, "--phase-plot"}, {tools[1], sweep, "--runs"},
                          {tools[1], sweep, "--points"}, {tools[1], sweep, "--png"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option.toStdString());
        const QString file = dir.filePath("file");
        ASSERT_EQ(RunTool(c.tool.program, c.common + QStringList{c.option, file}).exitCode, 0);
        // Run inside the temporary directory, so that a tool taking "-" for a file name would
        // leave that file where the last check of the loop looks.
        const Outcome dash = RunInto(c.tool.program, c.common + QStringList{c.option, "-"}, out, dir.path());
        EXPECT_EQ(dash.exitCode, 0);
        EXPECT_EQ(dash.err, Lines{});
        EXPECT_EQ(Bytes(out), Bytes(file));
        EXPECT_FALSE(QFile::exists(dir.filePath("-")));
    }
    // The sweep keeps its journal beside the first output that is a file.
    const Outcome mixed = RunInto(tools[1].program, sweep + QStringList{"--runs", "-", "--points", "p.csv"}, out,
                                  dir.path());
    EXPECT_EQ(mixed.exitCode, 0);
    // The exact list, hidden files included, shows that no journal remains after a finished run.
    // "file" and "stdout" are left from the loop above.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"file", "p.csv", "stdout"}));
    EXPECT_EQ(Bytes(out).left(8), "v1,v2,h,");
    // "./-" is a file named "-".
    EXPECT_EQ(RunTool(tools[0].program, batch + QStringList{"--series", "./-"}, "C.UTF-8", {}, dir.path()).exitCode, 0);
    EXPECT_EQ(Bytes(dir.filePath("-")).left(8), "n,T,X,Y\n");

    struct Twice {
        Tool tool;
        QStringList arguments;
        std::string message;
    };
    // The first case gives --series before --time-plot, yet its message names --time-plot first:
    // the order in the message is not that of the command line.
    const Twice twice[] = {
        {tools[0], {"--series", "-", "--time-plot", "-"},
         "kelvora-batch: options --time-plot and --series both write to standard output"},
        {tools[1], sweep + QStringList{"--points", "-", "--png", "-"},
         "kelvora-sweep: options --points and --png both write to standard output"}};
    for (const Twice& c : twice) {
        const Outcome outcome = RunTool(c.tool.program, c.arguments);
        EXPECT_EQ(outcome.exitCode, 2);
        // The refusal comes before anything is written to standard output.
        EXPECT_EQ(outcome.out, Lines{});
        EXPECT_EQ(outcome.err, (Lines{c.message, "Try '" + c.tool.name + " --help'."}));
    }
    // Standard output has no journal beside it.
    const Outcome resume = RunTool(tools[1].program, sweep + QStringList{"--runs", "-", "--resume"});
    EXPECT_EQ(resume.exitCode, 2);
    EXPECT_EQ(resume.err[0], "kelvora-sweep: option --resume needs an output file (--runs, --points or --png): its "
                             "journal lies beside it");
    // A standard output that cannot be written is told as such.
    const Outcome full = RunInto(tools[1].program, sweep + QStringList{"--runs", "-"}, "/dev/full", dir.path());
    EXPECT_EQ(full.exitCode, 3);
    EXPECT_EQ(full.err, Lines{"kelvora-sweep: cannot write to standard output: No space left on device"});
}
