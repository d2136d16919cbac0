/*
 * Holds the fixed table of ratio colours and looks up a locked orbit's shade in it. ColouredRatios
 * hands out the table itself, in its order, and OrbitColour searches the same table, so the two
 * cannot disagree.
 */
#include "explore/ratio_colours.h"

namespace {

// Chosen to keep clear of the grade's orange-to-red and blue hues and of
// each other (a test measures every pair); the first eight are shades of
// one hue each, the others one colour each.
constexpr std::array<RatioColours, 35> palette{{
    {{1, 1}, {0x007332, 0x00AD4E, 0x4EE77B}},   {{1, 2}, {0x931597, 0xCD55CE, 0xFF95FE}},
    {{2, 1}, {0x007060, 0x00A991, 0x00E5C5}},   {{1, 3}, {0x614FCC, 0x9D82FF, 0xD4C3FF}},
    {{2, 3}, {0xC30060, 0xFF5892, 0xFFB9CA}},   {{3, 2}, {0x7C2C69, 0xB959A1, 0xE996D2}},
    {{3, 1}, {0x455B39, 0x708F5F, 0xA5C592}},   {{1, 4}, {0x566B00, 0x83A100, 0xB9D93E}},
    {{3, 4}, {0xC68300}},                       {{4, 3}, {0xFF8796}},
    {{4, 1}, {0x861C41}},                       {{1, 5}, {0xEAC328}},
    {{2, 5}, {0x00DBED}},                       {{3, 5}, {0xA66378}},
    {{4, 5}, {0x9077BE}},                       {{5, 4}, {0xAD9D6D}},
    {{5, 3}, {0x78AC51}},                       {{5, 2}, {0x553587}},
    {{5, 1}, {0x004E5D}},                       {{1, 6}, {0x75DB94}},
    {{5, 6}, {0x86D5C5}},                       {{6, 5}, {0x6F9990}},
    {{6, 1}, {0x68393E}},                       {{1, 7}, {0xD72B9A}},
    {{2, 7}, {0x00A0B0}},                       {{3, 7}, {0x2F8900}},
    {{4, 7}, {0x74CE49}},                       {{5, 7}, {0xD5A5FF}},
    {{6, 7}, {0xBEAC4B}},                       {{7, 6}, {0x644774}},
    {{7, 5}, {0xFFB956}},                       {{7, 4}, {0xC84C67}},
    {{7, 3}, {0x594325}},                       {{7, 2}, {0x4D4800}},
    {{7, 1}, {0x8A7600}},
}};

}  // namespace

// The span views a constant that lives as long as the program, so callers may keep it.
std::span<const RatioColours> ColouredRatios()
{
    return palette;
}

// Compares p and q as they stand, so the ratio must be in lowest terms: 2:4 would not find 1:2.
std::optional<Color> OrbitColour(const LockedOrbit& orbit)
{
    for (const RatioColours& entry : palette) {
        if (entry.ratio.p != orbit.ratio.p || entry.ratio.q != orbit.ratio.q)
            continue;
        // Shades and multiples share an index: 1:2 with multiple 2 gives 0xCD55CE, while 3:4 with
        // multiple 2 meets a 0 and gets none.
        for (std::size_t i = 0; i < entry.shades.size(); ++i)
            if (shadedMultiples[i] == orbit.multiple && entry.shades[i] != 0)
                return entry.shades[i];
        // Each ratio stands in the table once, so no later entry could match.
        break;
    }
    return std::nullopt;
}
