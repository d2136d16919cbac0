#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// One character of a UTF-8 text: its code point and how many bytes it takes;
// a length of 0 where the bytes at that place are not a well-formed
// character (an overlong form, a surrogate, a code point beyond U+10FFFF, a
// truncated sequence).
struct Utf8Character {
    char32_t code = 0;
    std::size_t length = 0;
};

Utf8Character DecodeUtf8(std::string_view text, std::size_t at);

// A text as one line that a terminal shows as it is: a line feed and a tab
// shown as \n and \t, a backslash as \\, the other C0 controls, DEL and
// bytes that are no UTF-8 as \xHH, the C1 controls and the line and
// paragraph separators as \uHHHH. So the last line of stderr is always the
// whole failure text, and a typed "\n" never reads as a line break.
std::string EscapeControlCharacters(std::string_view text);
