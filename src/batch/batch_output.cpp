#include "batch/batch_output.h"

#include <cstdio>

#include "run/utf8_text.h"

std::string EscapeControlCharacters(std::string_view text)
{
    std::string escaped;
    char code[8];
    for (std::size_t at = 0; at < text.size();) {
        const Utf8Character c = DecodeUtf8(text, at);
        if (c.length == 0) {
            std::snprintf(code, sizeof code, "\\x%02X", static_cast<unsigned char>(text[at]));
            escaped += code;
            ++at;
            continue;
        }
        if (c.code == U'\n') {
            escaped += "\\n";
        } else if (c.code == U'\t') {
            escaped += "\\t";
        } else if (c.code == U'\\') {
            escaped += "\\\\";
        } else if (c.code < 0x20 || c.code == 0x7F) {
            std::snprintf(code, sizeof code, "\\x%02X", static_cast<unsigned>(c.code));
            escaped += code;
        } else if ((c.code >= 0x80 && c.code <= 0x9F) || c.code == 0x2028 || c.code == 0x2029) {
            std::snprintf(code, sizeof code, "\\u%04X", static_cast<unsigned>(c.code));
            escaped += code;
        } else {
            escaped += text.substr(at, c.length);
        }
        at += c.length;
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
    lines.push_back(EscapeControlCharacters("kelvora-batch: cannot write '" + path + "': " + reason));
}

// Nothing is left to report a failing stderr to.
void BatchReport::Print() const
{
    for (const std::string& line : lines) {
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fputc('\n', stderr);
    }
}
