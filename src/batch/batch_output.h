#pragma once
// What the batch tool tells its caller: the lines of stderr and its exit
// code (the codes are the compute session's).

#include <string>
#include <string_view>
#include <vector>

#include "compute/compute_session.h"
#include "numeric/utf8_text.h"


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
    // "kelvora-batch: cannot write '<path>': <reason>" (standard output named
    // as such)
    void FileNotWritten(const std::string& path, const std::string& reason);
    void Print() const;
};
