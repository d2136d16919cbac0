#include "plot/label_font.h"

#include <algorithm>
#include <array>

namespace {

// Rows top to bottom; in each, '#' is ink. The baseline is under row 8.
struct Glyph {
    char letter;
    int advance;
    std::array<const char*, labelCellHeight> rows;
};

constexpr Glyph glyphs[] = {
    {'X', 8, {"       ", "#     #", " #   # ", " #   # ", "  # #  ", "   #   ", "  # #  ", " #   # ",
              "#     #", "       ", "       "}},
    {'T', 8, {"       ", "#######", "   #   ", "   #   ", "   #   ", "   #   ", "   #   ", "   #   ",
              "   #   ", "       ", "       "}},
    {'\'', 3, {"  ", " #", " #", " #", "  ", "  ", "  ", "  ", "  ", "  ", "  "}},
    // Any other character: an empty box, as fonts show a missing glyph.
    {'\0', 6, {"     ", "#### ", "#  # ", "#  # ", "#  # ", "#  # ", "#  # ", "#  # ", "#### ", "     ",
               "     "}},
};

const Glyph& GlyphOf(char letter)
{
    for (const Glyph& g : glyphs)
        if (g.letter == letter)
            return g;
    return glyphs[std::size(glyphs) - 1];
}

}  // namespace

int LabelWidth(std::string_view text)
{
    int width = 0;
    for (char c : text)
        width += GlyphOf(c).advance;
    return width;
}

void DrawLabel(std::uint32_t* pixels, int width, int height, std::int64_t x, std::int64_t y,
               std::string_view text, std::uint32_t ink)
{
    const auto put = [&](std::int64_t px, std::int64_t py, std::uint32_t color) {
        if (px >= 0 && py >= 0 && px < width && py < height)
            pixels[py * width + px] = color;
    };
    for (char c : text) {
        const Glyph& g = GlyphOf(c);
        for (int row = 0; row < labelCellHeight; ++row) {
            const std::string_view bits = g.rows[static_cast<std::size_t>(row)];
            for (int column = 0; column < g.advance; ++column) {
                const bool set = column < static_cast<int>(bits.size()) && bits[static_cast<std::size_t>(column)] == '#';
                put(x + column, y + row, set ? ink : 0xFFFFFFFFu);
            }
        }
        x += g.advance;
    }
}
