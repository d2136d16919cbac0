#pragma once

#include <cstddef>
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
