#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// The decimal separator a user may choose: one printable character that no
// number can hold or be mistaken for. The rule is a table of code points
// (separator_table.cpp, made from the Unicode tables by
// tools/separator_table.py), the same for the batch tool and the page.

struct CodePointRange {
    std::uint32_t first;
    std::uint32_t last;
};
// The usable code points, in ascending order.
extern const CodePointRange usableSeparators[];
extern const std::size_t usableSeparatorCount;

// What the separator must be, for the message of a refusal.
inline constexpr std::string_view separatorRequirement =
    "one printable character other than a digit, a sign, a blank or an exponent letter of any "
    "script or form, a combining mark or a format character";

// Whether the UTF-8 text is exactly one well-formed character the table
// holds.
bool IsUsableSeparator(std::string_view text);
