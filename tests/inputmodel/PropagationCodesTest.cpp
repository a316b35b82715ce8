/*
 * Checks how keywords and number texts turn into integer codes. The first test gives each word to
 * both the criterion and the direction decoder, so a word known to one must be refused by the
 * other, while a number may fit both. The second calls the shared lookup with a small table of its
 * own to show what the flag for free integers changes.
 */
#include "inputmodel/PropagationCodes.h"

#include <QString>

#include <gtest/gtest.h>

TEST(PropagationCodes, CriterionAndDirectionWords)
{
    const struct
    {
        const char *word;
        // An empty optional means not found, which has to stay distinct from code 0, the valid
        // result for "none" and "default".
        std::optional<int> criterion;
        std::optional<int> direction;
    } cases[] = {
        {"none", 0, std::nullopt},
        {"Max Hoop Stress", 1, std::nullopt},
        {"max energy release", 1, std::nullopt},
        {"steady state", 2, std::nullopt},
        {"energy balance", 3, std::nullopt},
        {"STRAIN ENERGY DENSITY", 4, std::nullopt},
        {"elliptical", 5, std::nullopt},
        {"max ctod", 6, std::nullopt},
        {"critical err", 7, std::nullopt},
        {"default", std::nullopt, 0},
        {"Self Similar", std::nullopt, 1},
        {"cod normal", std::nullopt, 2},
        {"cod hoop", std::nullopt, 3},
        {"initial", std::nullopt, 4},
        // Integers equal to a code are taken, by their numeric start; others are not found.
        {"1", 1, 1},
        {"4", 4, 4},
        {"7", 7, std::nullopt},
        {"8", std::nullopt, std::nullopt},
        {"-1", std::nullopt, std::nullopt},
        {"0", 0, 0},
        {"00", std::nullopt, std::nullopt},
        {"2.7", 2, 2},
        {"zero", std::nullopt, std::nullopt},
        {"max  hoop stress", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
    };
    // Letter case does not matter, but blanks do: the double blank in "max  hoop stress" makes it
    // unknown.
    for (const auto &c : cases) {
        const QString word = QString::fromUtf8(c.word);
        EXPECT_EQ(PropagationCriterion::decode(word), c.criterion) << c.word;
        EXPECT_EQ(PropagationDirection::decode(word), c.direction) << c.word;
    }
    // Nine words cover the eight codes 0 to 7, because "max hoop stress" and "max energy release"
    // share code 1.
    EXPECT_EQ(PropagationCriterion::table().size(), 9u);
    EXPECT_EQ(PropagationDirection::table().size(), 5u);
}

// With the flag set, 7 is accepted although the table holds just 1 and 9. "zero" is still not
// found, so text without a number is not mistaken for the valid 0.
TEST(PropagationCodes, AnyIntegerWhenAllowed)
{
    const KeywordCode table[] = {{"one", 1}, {"nine", 9}};
    EXPECT_EQ(keywordCode(u"7", table, true), 7);
    EXPECT_EQ(keywordCode(u"7", table, false), std::nullopt);
    EXPECT_EQ(keywordCode(u"-12abc", table, true), -12);
    EXPECT_EQ(keywordCode(u"NINE", table, false), 9);
    EXPECT_EQ(keywordCode(u"zero", table, true), std::nullopt);
    EXPECT_EQ(keywordCode(u"0", table, true), 0);
}
