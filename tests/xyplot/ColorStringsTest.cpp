/*
 * Checks the conversion between QColor and its text form in both directions. Writing is compared
 * as exact text, a colour name or a quoted tuple. Reading is compared by turning both the parsed
 * and the expected colour back into text through one helper, and a last test joins the two
 * directions.
 */
#include "xyplot/ColorStrings.h"

#include <gtest/gtest.h>

namespace {

// Comparing text rather than QColor objects ignores differences too small to appear in the written
// components.
QString tuple(const QColor &c)
{
    return ColorStrings::colorAsRGBAString(c);
}

} // namespace

TEST(ColorStrings, WritesNamesAndQuotedTuples)
{
    struct Case
    {
        QColor color;
        const char *text;
    };
    // A colour with a known name is written as that name, and others become a tuple with four
    // decimals.
    const Case cases[] = {
        {Qt::red, "red"},
        {QColor::fromRgbF(0.25f, 0.5f, 0.75f, 1), "\"(0.2500 0.5000 0.7500 1.0000)\""},
        {QColor::fromRgbF(0.3333f, 0.3333f, 0.3333f, 1), "darkGray"},
        {QColor::fromRgbF(0, 167 / 255.0f, 0, 1), "darkGreen"},
        {QColor::fromRgbF(0.502f, 0, 0.251f, 1), "maroon"},
        {QColor::fromRgbF(0, 0, 0, 0), "clear"},
        {QColor::fromRgbF(0.5f, 0.5f, 0.5f, 1), "gray"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ColorStrings::colorAsString(c.color), QString::fromLatin1(c.text)) << c.text;
}

TEST(ColorStrings, ReadsLeniently)
{
    struct Case
    {
        const char *text;
        QColor expected;
    };
    // Missing green and blue count as 0 and missing alpha as 1, so "0.5" reads as (0.5, 0, 0, 1).
    // Numbers after the fourth are ignored, and unknown or empty text gives black.
    const Case cases[] = {
        {"RED", Qt::red},
        {"rEd", Qt::red},
        {"DARKGREEN", QColor::fromRgbF(0, 167 / 255.0f, 0, 1)},
        {"LightGray", QColor::fromRgbF(2 / 3.0f, 2 / 3.0f, 2 / 3.0f, 1)},
        {"0 0 1", Qt::blue},
        {"(0 0 1)", Qt::blue},
        {"[0,0,1]", Qt::blue},
        {"'{0 0 1}'", Qt::blue},
        {"0.5 x", QColor::fromRgbF(0.5f, 0, 0, 1)},
        {"0.5", QColor::fromRgbF(0.5f, 0, 0, 1)},
        {"0.5 0", QColor::fromRgbF(0.5f, 0, 0, 1)},
        {"0 1 0 0.5 0.9 0.1", QColor::fromRgbF(0, 1, 0, 0.5f)},
        {"7", Qt::black},
        {"", Qt::black},
        {"()", Qt::black},
        {"nocolour", Qt::black},
        // Components beyond 0 to 1, and those that are not numbers, stay within it.
        {"2 -1 inf 1e40", QColor::fromRgbF(1, 0, 1, 1)},
        {"nan 0.5 nan nan", QColor::fromRgbF(0, 0.5f, 0, 0)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(tuple(ColorStrings::colorFromString(QString::fromLatin1(c.text))), tuple(c.expected)) << c.text;
}

TEST(ColorStrings, TuplesRoundTripAndTravelWithUnderscores)
{
    const QColor colour = QColor::fromRgbF(0.25f, 0.5f, 0.75f, 0.4f);
    const QString written = ColorStrings::colorAsString(colour);
    EXPECT_EQ(tuple(ColorStrings::colorFromString(written)), tuple(colour));
    // Underscores stand in for the spaces between components, so the tuple has no blanks.
    EXPECT_EQ(tuple(ColorStrings::colorFromStringWz(QStringLiteral("(0.25_0.5_0.75_0.4)"))), tuple(colour));
}
