/*
 * Gathers a run's messages as finished lines and writes them to stderr in the order they were
 * added, so the caller must add the Compute's failure last.
 */
#include "batch/batch_output.h"

#include <cstdio>

#include "numeric/utf8_text.h"
#include "platform/output_files.h"

void BatchReport::Failure(const std::string& boxText)
{
    // Escaped before storing, so a line feed in the text cannot split one message into two lines.
    lines.push_back(EscapeControlCharacters(boxText));
}

void BatchReport::ListingNotWritten(const std::string& reason)
{
    lines.push_back("kelvora-batch: cannot write the listing: " + reason);
}

void BatchReport::FileNotWritten(const std::string& path, const std::string& reason)
{
    lines.push_back(EscapeControlCharacters("kelvora-batch: " + CannotWrite(path, reason)));
}

// Nothing is left to report a failing stderr to.
void BatchReport::Print() const
{
    for (const std::string& line : lines) {
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fputc('\n', stderr);
    }
}
