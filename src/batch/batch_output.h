#pragma once
// What the batch tool tells its caller: exit codes and the lines of stderr.

#include <string>
#include <vector>

inline constexpr int exitSuccess = 0;
inline constexpr int exitComputeFailed = 1;
inline constexpr int exitUsageError = 2;
// An output could not be written; wins over a failed Compute.
inline constexpr int exitOutputFailed = 3;

// The failure box's text as one line: its control characters shown as \n,
// \t or \xHH, so that the last line of stderr is always the whole text.
std::string EscapeControlCharacters(const std::string& text);

// What the tool has to say on stderr once it is done, and its exit code.
// The lines wait until the end: libraries print on stderr too (fontconfig
// does when memory runs short), and the failure text must be the last line.
struct BatchReport {
    int exitCode = exitSuccess;
    std::vector<std::string> lines;

    // The failure box's text (period rule applied).
    void Failure(const std::string& boxText);
    // "kelvora-batch: cannot write the listing: <reason>"
    void ListingNotWritten(const std::string& reason);
    // "kelvora-batch: cannot write '<path>': <reason>"
    void FileNotWritten(const std::string& path, const std::string& reason);
    void Print() const;
};
