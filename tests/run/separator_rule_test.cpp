// The one separator rule of the batch tool and the page.
#include <gtest/gtest.h>

#include <string>

#include "run/separator_rule.h"

TEST(SeparatorRule, OneCharacterThatNoNumberCanHoldOrBeMistakenFor)
{
    const char* const usable[] = {",", ".", "/", "\u00B7", "\u066B", "\u3002", "x", "\u0416"};
    for (const char* text : usable)
        EXPECT_TRUE(IsUsableSeparator(text)) << text;
    const std::string refused[] = {
        "", ",,", "5", "+", "-", "e", "E", " ", "\n", std::string(1, '\0'),
        "\xC3",                                            // cut short
        "\xC0\xAC",                                        // an overlong ','
        "\xED\xA0\x80",                                    // a surrogate
        "\u0660", "\uFF10", "\U0001D7CE", "\u2080",        // digits of other scripts and forms
        "\u2212", "\uFF0B", "\u2013",                      // signs and a dash
        "\uFF45", "\u0301", "\uFE0F", "\u200B", "\u2028",  // exponent, marks, format, separator
        "\u00A0",                                          // a blank
        // Assigned after the tables the rule was made from (Unicode 15 and
        // 16), where Qt's tables and a browser's may differ: refused alike.
        "\U0001FAE8", "\U00011F00", "\U00031350", "\U0001CC00",
    };
    for (const std::string& text : refused)
        EXPECT_FALSE(IsUsableSeparator(text)) << text;
}

TEST(SeparatorRule, TheTableIsInOrderAndItsRangesApart)
{
    ASSERT_GT(usableSeparatorCount, 0u);
    for (std::size_t i = 0; i < usableSeparatorCount; ++i) {
        EXPECT_LE(usableSeparators[i].first, usableSeparators[i].last);
        if (i > 0) {
            EXPECT_GT(usableSeparators[i].first, usableSeparators[i - 1].last + 1);
        }
    }
    EXPECT_LE(usableSeparators[usableSeparatorCount - 1].last, 0x10FFFFu);
}
