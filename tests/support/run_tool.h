#pragma once
// Runs a command-line tool of the project as a user would and collects what
// it says: its exit code and the lines of its standard output and error.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <functional>
#include <string>
#include <vector>

struct Outcome {
    int exitCode;
    std::vector<std::string> out;
    std::vector<std::string> err;
};

using Lines = std::vector<std::string>;

inline std::vector<std::string> SplitLines(const QByteArray& bytes)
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

// The cells of a CSV row (the tools quote nothing).
inline std::vector<std::string> Cells(const std::string& row)
{
    std::vector<std::string> cells(1);
    for (const char c : row) {
        if (c == ',')
            cells.emplace_back();
        else
            cells.back() += c;
    }
    return cells;
}

// How the tool's standard output is set up, when not as a pipe to the test.
struct Stdout {
    QString file;                             // written to this file instead
    std::function<void()> inChild = nullptr;  // run in the child before it starts
};

inline Outcome RunTool(const QString& program, const QStringList& arguments, const QString& locale = "C.UTF-8",
                       const Stdout& stdoutSetup = {}, const QString& directory = {})
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("LC_ALL", locale);
    environment.insert("LANG", locale);
    process.setProcessEnvironment(environment);
    if (!directory.isEmpty())
        process.setWorkingDirectory(directory);
    if (!stdoutSetup.file.isEmpty())
        process.setStandardOutputFile(stdoutSetup.file);
    if (stdoutSetup.inChild)
        process.setChildProcessModifier(stdoutSetup.inChild);
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(300000));
    return {process.exitCode(), SplitLines(process.readAllStandardOutput()),
            SplitLines(process.readAllStandardError())};
}

// A shell command line run in `dir`, with the tool's path in $B.
inline Outcome RunToolInShell(const QString& program, const QString& dir, const QString& commandLine)
{
    QProcess process;
    process.setWorkingDirectory(dir);
    process.start("bash", {"-c", "B=\"$0\"; " + commandLine, program});
    EXPECT_TRUE(process.waitForFinished(300000));
    return {process.exitCode(), SplitLines(process.readAllStandardOutput()),
            SplitLines(process.readAllStandardError())};
}

// A file's bytes, or "(missing)".
inline QByteArray Contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}
