#pragma once
// The characters the pictures carry (X, T and the prime; the digits, signs,
// the small letters and the few capitals of the explorer's axes, legends and
// captions), as bitmaps of our own in the
// style of an 8-point sans-serif screen font: the same pixels on every
// machine, whatever fonts it has. Texts are UTF-8.

#include <cstdint>
#include <string_view>

inline constexpr int labelCellHeight = 11;

// The width of the text's cell: the sum of its letters' advances.
int LabelWidth(std::string_view text);

// Draws the text with the top-left corner of its cell at (x, y) into a
// raster of width × height pixels (0xAARRGGBB): the whole cell white first,
// then the letters in `ink`; nothing outside the raster is touched.
void DrawLabel(std::uint32_t* pixels, int width, int height, std::int64_t x, std::int64_t y,
               std::string_view text, std::uint32_t ink);
