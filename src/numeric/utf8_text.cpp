/*
 * Decodes UTF-8 strictly and uses that to make text printable. The escaper moves on by the length
 * the decoder reports; a length of 0 makes it show one byte as hex and retry at the next, so each
 * pass advances.
 */
#include "numeric/utf8_text.h"

#include <cstdio>

Utf8Character DecodeUtf8(std::string_view text, std::size_t at)
{
    // The lead byte gives the length, its payload bits and the smallest code
    // point that needs that length.
    struct Form {
        // Continuation bytes 80 to BF, and C0, C1 and F5 to FF, fall in no row, so none can start
        // a character.
        unsigned char first, last, payload;
        std::size_t length;
        char32_t smallest;
    };
    constexpr Form forms[] = {
        {0x00, 0x7F, 0x7F, 1, 0},
        {0xC2, 0xDF, 0x1F, 2, 0x80},
        {0xE0, 0xEF, 0x0F, 3, 0x800},
        {0xF0, 0xF4, 0x07, 4, 0x10000},
    };
    if (at >= text.size())
        return {};
    const auto lead = static_cast<unsigned char>(text[at]);
    for (const Form& form : forms) {
        if (lead < form.first || lead > form.last)
            continue;
        // at is below the size here, so the subtraction cannot wrap.
        if (text.size() - at < form.length)
            return {};
        char32_t code = lead & form.payload;
        for (std::size_t i = 1; i < form.length; ++i) {
            const auto next = static_cast<unsigned char>(text[at + i]);
            if ((next & 0xC0) != 0x80)
                return {};
            // E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
            code = code << 6 | (next & 0x3F);
        }
        // E0 80 80 passes the byte checks but yields 0, below 0x800; F4 90 80 80 yields 0x110000,
        // past the limit.
        if (code < form.smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return {};
        return {code, form.length};
    }
    return {};
}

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
