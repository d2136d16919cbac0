/*
 * Accepts a separator only when decoding uses up the whole text and a binary search of the table
 * finds a range holding its code point.
 */
#include "run/separator_rule.h"

#include <algorithm>

#include "numeric/utf8_text.h"

bool IsUsableSeparator(std::string_view text)
{
    const Utf8Character c = DecodeUtf8(text, 0);
    if (c.length == 0 || c.length != text.size())
        return false;
    const CodePointRange* end = usableSeparators + usableSeparatorCount;
    // The search stops at the first range that starts beyond the code, so only the range before it
    // can hold the code; at the table's start there is none.
    const CodePointRange* range = std::upper_bound(
        usableSeparators, end, c.code, [](char32_t code, const CodePointRange& r) { return code < r.first; });
    return range != usableSeparators && c.code <= (range - 1)->last;
}
