/*
 * Decodes one UTF-8 character strictly: the lead byte picks a form, the continuation bytes add six
 * bits each, and anything malformed gives a length of 0.
 */
#include "run/utf8_text.h"

Utf8Character DecodeUtf8(std::string_view text, std::size_t at)
{
    // The lead byte gives the length, its payload bits and the smallest code
    // point that needs that length.
    struct Form {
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
        if (text.size() - at < form.length)
            return {};
        // For the bytes E2 82 AC the lead leaves 0x2, then 0x82, then 0x20AC, with a length of 3.
        char32_t code = lead & form.payload;
        for (std::size_t i = 1; i < form.length; ++i) {
            const auto next = static_cast<unsigned char>(text[at + i]);
            if ((next & 0xC0) != 0x80)
                return {};
            code = code << 6 | (next & 0x3F);
        }
        // E0 80 80 fits the three-byte form but gives 0, below 0x800, so it is refused as
        // overlong.
        if (code < form.smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return {};
        return {code, form.length};
    }
    // A continuation byte in the lead's place, C0, C1 or F5 and above matches no form.
    return {};
}
