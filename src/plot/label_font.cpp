/*
 * Turns UTF-8 text into pixels from a built-in table of bitmap letters. Measuring and drawing both
 * split the text with ForEachCharacter and look each character up with GlyphOf, so the width
 * LabelWidth reports is exactly the distance DrawLabel moves along. A character the table lacks,
 * or a malformed byte, becomes the box glyph instead of an error. The table is constant and no
 * state is kept between calls.
 */
#include "plot/label_font.h"

#include <algorithm>
#include <array>

#include "numeric/utf8_text.h"

namespace {

// Rows top to bottom; in each, '#' is ink. The baseline is under row 8.
struct Glyph {
    char32_t letter;
    // Columns from this letter's left edge to the next one's. The row strings below are one
    // shorter, and the missing column becomes the white gap between letters.
    int advance;
    // Every entry must give all labelCellHeight strings: a shorter list still compiles, but leaves
    // null pointers that DrawLabel would turn into string views.
    std::array<const char*, labelCellHeight> rows;
};

// The order matters in one place: the box must stay the last entry, because GlyphOf falls back on
// it by position. New letters go anywhere before it.
constexpr Glyph glyphs[] = {
    {'X', 8, {"       ", "#     #", " #   # ", " #   # ", "  # #  ", "   #   ", "  # #  ", " #   # ",
              "#     #", "       ", "       "}},
    {'T', 8, {"       ", "#######", "   #   ", "   #   ", "   #   ", "   #   ", "   #   ", "   #   ",
              "   #   ", "       ", "       "}},
    {'\'', 3, {"  ", " #", " #", " #", "  ", "  ", "  ", "  ", "  ", "  ", "  "}},
    // Digits, signs and the few letters of the explorer's axes and legend.
    {'0', 6, {"     ", " ### ", "#   #", "#   #", "#   #", "#   #", "#   #", "#   #", " ### ", "     ", "     "}},
    {'1', 6, {"     ", "  #  ", " ##  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### ", "     ", "     "}},
    {'2', 6, {"     ", " ### ", "#   #", "    #", "   # ", "  #  ", " #   ", "#    ", "#####", "     ", "     "}},
    {'3', 6, {"     ", " ### ", "#   #", "    #", "  ## ", "    #", "    #", "#   #", " ### ", "     ", "     "}},
    {'4', 6, {"     ", "   # ", "  ## ", " # # ", "#  # ", "#####", "   # ", "   # ", "   # ", "     ", "     "}},
    {'5', 6, {"     ", "#####", "#    ", "#### ", "    #", "    #", "    #", "#   #", " ### ", "     ", "     "}},
    {'6', 6, {"     ", "  ## ", " #   ", "#    ", "#### ", "#   #", "#   #", "#   #", " ### ", "     ", "     "}},
    {'7', 6, {"     ", "#####", "    #", "   # ", "   # ", "  #  ", "  #  ", " #   ", " #   ", "     ", "     "}},
    {'8', 6, {"     ", " ### ", "#   #", "#   #", " ### ", "#   #", "#   #", "#   #", " ### ", "     ", "     "}},
    {'9', 6, {"     ", " ### ", "#   #", "#   #", "#   #", " ####", "    #", "   # ", " ##  ", "     ", "     "}},
    {'.', 3, {"  ", "  ", "  ", "  ", "  ", "  ", "  ", "  ", " #", "  ", "  "}},
    {'-', 4, {"   ", "   ", "   ", "   ", "   ", "###", "   ", "   ", "   ", "   ", "   "}},
    {'+', 6, {"     ", "     ", "     ", "  #  ", "  #  ", "#####", "  #  ", "  #  ", "     ", "     ", "     "}},
    {'/', 5, {"    ", "   #", "   #", "  # ", "  # ", " #  ", " #  ", "#   ", "#   ", "    ", "    "}},
    {':', 3, {"  ", "  ", "  ", "  ", " #", "  ", "  ", "  ", " #", "  ", "  "}},
    {' ', 3, {"  ", "  ", "  ", "  ", "  ", "  ", "  ", "  ", "  ", "  ", "  "}},
    {'A', 7, {"      ", "  #   ", "  #   ", " # #  ", " # #  ", "#   # ", "##### ", "#   # ", "#   # ", "      ", "      "}},
    {'a', 6, {"     ", "     ", "     ", " ### ", "    #", " ####", "#   #", "#   #", " ####", "     ", "     "}},
    {'e', 6, {"     ", "     ", "     ", " ### ", "#   #", "#####", "#    ", "#   #", " ### ", "     ", "     "}},
    {'f', 4, {"   ", "  #", " # ", " # ", "###", " # ", " # ", " # ", " # ", "   ", "   "}},
    {'h', 6, {"     ", "#    ", "#    ", "#### ", "#   #", "#   #", "#   #", "#   #", "#   #", "     ", "     "}},
    {'i', 2, {" ", "#", " ", "#", "#", "#", "#", "#", "#", " ", " "}},
    {'l', 2, {" ", "#", "#", "#", "#", "#", "#", "#", "#", " ", " "}},
    {'n', 6, {"     ", "     ", "     ", "#### ", "#   #", "#   #", "#   #", "#   #", "#   #", "     ", "     "}},
    {'o', 6, {"     ", "     ", "     ", " ### ", "#   #", "#   #", "#   #", "#   #", " ### ", "     ", "     "}},
    {'p', 6, {"     ", "     ", "     ", "#### ", "#   #", "#   #", "#   #", "#   #", "#### ", "#    ", "#    "}},
    {'q', 6, {"     ", "     ", "     ", " ####", "#   #", "#   #", "#   #", "#   #", " ####", "    #", "    #"}},
    {'r', 4, {"   ", "   ", "   ", "# #", "## ", "#  ", "#  ", "#  ", "#  ", "   ", "   "}},
    {'t', 4, {"   ", "   ", " # ", "###", " # ", " # ", " # ", " # ", "  #", "   ", "   "}},
    {'x', 6, {"     ", "     ", "     ", "#   #", " # # ", "  #  ", "  #  ", " # # ", "#   #", "     ", "     "}},
    {'y', 6, {"     ", "     ", "     ", "#   #", "#   #", " # # ", " # # ", "  #  ", "  #  ", " #   ", "#    "}},
    {U'\u03BB', 6, {"     ", "##   ", "  #  ", "  #  ", " # # ", " # # ", "#   #", "#   #", "#   #", "     ", "     "}},  // λ
    // Any other character: an empty box, as fonts show a missing glyph.
    {U'\0', 6, {"     ", "#### ", "#  # ", "#  # ", "#  # ", "#  # ", "#  # ", "#  # ", "#### ", "     ",
               "     "}},
};

// A linear search through the table; the reference stays valid for the whole run, as the table is
// static.
const Glyph& GlyphOf(char32_t letter)
{
    for (const Glyph& g : glyphs)
        if (g.letter == letter)
            return g;
    return glyphs[std::size(glyphs) - 1];
}

// The characters of a UTF-8 text; a byte that starts no well-formed
// character stands for a character of its own that no glyph has.
template <typename Each>
void ForEachCharacter(std::string_view text, Each each)
{
    for (std::size_t at = 0; at < text.size();) {
        // A character may take several bytes: λ takes two, yet is passed on once and adds a single
        // advance of 6.
        const Utf8Character c = DecodeUtf8(text, at);
        each(c.length > 0 ? c.code : char32_t{0xFFFD});
        // Stepping one byte past a malformed one keeps the loop moving, so it ends on any input,
        // and decoding resumes at the very next byte.
        at += c.length > 0 ? c.length : 1;
    }
}

}  // namespace

// The sum of the advances, 0 for an empty text. For "X'" it is 8 + 3 = 11, the gap after the last
// letter included.
int LabelWidth(std::string_view text)
{
    int width = 0;
    ForEachCharacter(text, [&](char32_t c) { width += GlyphOf(c).advance; });
    return width;
}

// Each pixel of the cell is written once, as ink or as opaque white, so whatever lay under the
// label is replaced. `ink` is stored as given, its alpha byte included.
void DrawLabel(std::uint32_t* pixels, int width, int height, std::int64_t x, std::int64_t y,
               std::string_view text, std::uint32_t ink)
{
    const auto put = [&](std::int64_t px, std::int64_t py, std::uint32_t color) {
        // The test comes before the index is formed, so a label partly off the raster loses only
        // the pixels outside: at x = -3 an X still shows its columns 3 to 7.
        if (px >= 0 && py >= 0 && px < width && py < height)
            pixels[py * width + px] = color;
    };
    ForEachCharacter(text, [&](char32_t c) {
        const Glyph& g = GlyphOf(c);
        for (int row = 0; row < labelCellHeight; ++row) {
            const std::string_view bits = g.rows[static_cast<std::size_t>(row)];
            for (int column = 0; column < g.advance; ++column) {
                // The length test covers the gap column: for X, column 7 lies past the 7
                // characters of its row and is painted white.
                const bool set = column < static_cast<int>(bits.size()) && bits[static_cast<std::size_t>(column)] == '#';
                put(x + column, y + row, set ? ink : 0xFFFFFFFFu);
            }
        }
        // Moves on even when the letter was clipped away, so later letters keep their places. `x`
        // is the function's own copy, captured by reference to carry over from letter to letter.
        x += g.advance;
    });
}
