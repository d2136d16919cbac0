#include "batch/batch_output.h"

#include <cstdio>

std::string EscapeControlCharacters(const std::string& text)
{
    std::string escaped;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n') {
            escaped += "\\n";
        } else if (c == '\t') {
            escaped += "\\t";
        } else if (byte < 0x20 || byte == 0x7F) {
            char code[5];
            std::snprintf(code, sizeof code, "\\x%02X", byte);
            escaped += code;
        } else {
            escaped += c;
        }
    }
    return escaped;
}

void BatchReport::Failure(const std::string& boxText)
{
    lines.push_back(EscapeControlCharacters(boxText));
}

void BatchReport::ListingNotWritten(const std::string& reason)
{
    lines.push_back("kelvora-batch: cannot write the listing: " + reason);
}

void BatchReport::FileNotWritten(const std::string& path, const std::string& reason)
{
    lines.push_back("kelvora-batch: cannot write '" + path + "': " + reason);
}

// Nothing is left to report a failing stderr to.
void BatchReport::Print() const
{
    for (const std::string& line : lines) {
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fputc('\n', stderr);
    }
}
