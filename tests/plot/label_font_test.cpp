#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plot/label_font.h"
#include "plot/raster_surface.h"

namespace {

// The raster as text: '#' black, '.' white, 'r' red (untouched).
std::vector<std::string> Picture(const RasterSurface& s)
{
    std::vector<std::string> rows;
    for (int y = 0; y < s.Height(); ++y) {
        std::string row;
        for (int x = 0; x < s.Width(); ++x) {
            const std::uint32_t p = s.Pixels()[y * s.Width() + x];
            row += p == 0xFF000000 ? '#' : p == 0xFFFFFFFF ? '.' : p == 0xFFFF0000 ? 'r' : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

RasterSurface Red(int width, int height)
{
    RasterSurface s(width, height);
    s.SetPenColor(colorRed);
    for (int y = 0; y < height; ++y) {
        s.MoveTo(0, y);
        s.LineTo(width, y);
    }
    return s;
}

}  // namespace

TEST(Labels, LettersInAnOpaqueCellElevenPixelsHigh)
{
    RasterSurface s = Red(24, 13);
    s.TextOut(1, 1, "X'");
    // The current position is the cell's right end.
    s.SetPenColor(colorBlack);
    s.LineTo(s.Width(), 1);
    const std::vector<std::string> expected = {
        "rrrrrrrrrrrrrrrrrrrrrrrr",
        "r...........############",
        "r#.....#..#.rrrrrrrrrrrr",
        "r.#...#...#.rrrrrrrrrrrr",
        "r.#...#...#.rrrrrrrrrrrr",
        "r..#.#......rrrrrrrrrrrr",
        "r...#.......rrrrrrrrrrrr",
        "r..#.#......rrrrrrrrrrrr",
        "r.#...#.....rrrrrrrrrrrr",
        "r#.....#....rrrrrrrrrrrr",
        "r...........rrrrrrrrrrrr",
        "r...........rrrrrrrrrrrr",
        "rrrrrrrrrrrrrrrrrrrrrrrr",
    };
    EXPECT_EQ(Picture(s), expected);
}

TEST(Labels, TheCellIsClippedToTheRaster)
{
    RasterSurface s = Red(5, 4);
    // Of the first cell only blank pixels fall inside (its bar and stem lie
    // outside); of the second, its blank top row and the start of its bar.
    s.TextOut(-4, -6, "T");
    s.TextOut(3, 2, "T");
    const std::vector<std::string> expected = {
        "....r",
        "....r",
        ".....",
        "...##",
    };
    EXPECT_EQ(Picture(s), expected);
}

TEST(Labels, TextsAreUtf8AndAByteOutOfPlaceIsAMissingGlyph)
{
    EXPECT_EQ(LabelWidth("1.5e-3"), 6 + 3 + 6 + 6 + 4 + 6);
    EXPECT_EQ(LabelWidth("\xCE\xBB"), 6);       // λ, one glyph
    EXPECT_EQ(LabelWidth("\xCE" "x"), 6 + 6);   // a lone lead byte: the box, then x
    EXPECT_EQ(LabelWidth("\xBB"), 6);           // a lone continuation byte
    RasterSurface s = Red(7, 11);
    s.TextOut(0, 0, "\xCE\xBB");
    const std::vector<std::string> expected = {
        "......r", "##....r", "..#...r", "..#...r", ".#.#..r", ".#.#..r",
        "#...#.r", "#...#.r", "#...#.r", "......r", "......r",
    };
    EXPECT_EQ(Picture(s), expected);
}

TEST(Labels, EveryCharacterTheAxesLegendsAndCaptionsWriteHasAGlyphOfItsOwn)
{
    const auto drawn = [](const std::string& text) {
        RasterSurface s(LabelWidth(text), labelCellHeight);
        s.TextOut(0, 0, text);
        return Picture(s);
    };
    const std::vector<std::string> box = drawn("\x01");
    const std::string characters = "abcdefghijklmnopqrstuvwxyzAMPTX0123456789.,:=_()+-/' ";
    for (const char c : characters)
        EXPECT_NE(drawn(std::string(1, c)), box) << c;
}
