/*
 * Pins down how a number is read from the beginning of a text that may go on with something else.
 * Tables of texts give the expected value, whether a number was found and where it ended. The
 * double reader must not depend on the C locale, and the integer reader limits its result to 32
 * bits.
 */
#include "language/NumericStart.h"

#include <QString>

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>

TEST(NumericStart, ReadsTheNumberATextBeginsWith)
{
    constexpr double Inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        const char *text;
        bool found;
        double value;
        qsizetype end;
    };
    // The end is the index just after the number. An exponent counts only with digits, so "1e+"
    // gives 1 and ends at 1, and "0x10" gives 0 and ends before the x. Too large a number becomes
    // infinite but is still read to its end. "inf" counts only as a whole word, so "info" is no
    // number. Spaces and tabs may come first, but not a no-break space.
    const Case cases[] = {
        {"12abc", true, 12, 2},
        {" \t3", true, 3, 3},
        {"+5", true, 5, 2},
        {"-.5e1x", true, -5, 5},
        {"5.", true, 5, 2},
        {"1E5", true, 1e5, 3},
        {"1e", true, 1, 1},
        {"1e+", true, 1, 1},
        {"2.5e-3", true, 0.0025, 6},
        {"1,5", true, 1, 1},
        {"0x10", true, 0, 1},
        {"1e999", true, Inf, 5},
        {"-1e999", true, -Inf, 6},
        {"1e-999", true, 0, 6},
        {"inf", true, Inf, 3},
        {"-INF*2", true, -Inf, 4},
        {"info", false, 0, 0},
        {"nancy", false, 0, 0},
        {"abc", false, 0, 0},
        {".", false, 0, 0},
        {"-", false, 0, 0},
        {"- 5", false, 0, 0},
        {"", false, 0, 0},
        {"\u00a05", false, 0, 0},
    };
    for (const Case &c : cases) {
        double value = -123;
        qsizetype end = -1;
        const bool found = zvq_numericStart(QString::fromUtf8(c.text), &value, &end);
        EXPECT_EQ(found, c.found) << c.text;
        if (c.found) {
            EXPECT_EQ(value, c.value) << c.text;
            EXPECT_EQ(end, c.end) << c.text;
        } else {
            EXPECT_EQ(value, -123) << c.text << ": untouched when nothing is read";
        }
    }
    double value = 0;
    EXPECT_TRUE(zvq_numericStart(u"nan", &value));
    EXPECT_TRUE(std::isnan(value));
    // Three hundred digits and a fraction: the length of the text must not cut the number short.
    const QString longNumber = QString(300, u'1') + QStringLiteral(".5");
    EXPECT_TRUE(zvq_numericStart(longNumber, &value));
    EXPECT_DOUBLE_EQ(value, 1.1111111111111111e299);
    EXPECT_EQ(zvq_numericStartOrZero(u"word"), 0.0);
}

TEST(NumericStart, IgnoresTheCLocale)
{
    // The application takes its C locale from the environment; a decimal comma must not count.
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    // A locale that is not installed makes setlocale return null and is skipped; "C" exists
    // everywhere, so at least one round runs.
    for (const char *name : {"de_DE.UTF-8", "fr_FR.UTF-8", "C"}) {
        if (!std::setlocale(LC_NUMERIC, name))
            continue;
        double value = 0;
        EXPECT_TRUE(zvq_numericStart(u"2.5", &value)) << name;
        EXPECT_EQ(value, 2.5) << name;
        EXPECT_TRUE(zvq_numericStart(u"2,5", &value)) << name;
        EXPECT_EQ(value, 2.0) << name;
    }
    // The name was copied into a string because later setlocale calls may overwrite the text it
    // first returned.
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(NumericStart, IntegerStartIsClampedToThirtyTwoBits)
{
    struct Case
    {
        const char *text;
        int value;
        bool found;
    };
    // The integer is what stands before the point: "3.9" gives 3. The smallest int is written as a
    // subtraction because 2147483648 does not fit an int before the minus is applied.
    const Case cases[] = {
        {"12abc", 12, true},
        {" -7", -7, true},
        {"+3", 3, true},
        {"3.9", 3, true},
        {"99999999999", 2147483647, true},
        {"-99999999999", -2147483647 - 1, true},
        {"x", 0, false},
        {"-", 0, false},
        {"", 0, false},
    };
    for (const Case &c : cases) {
        // Starts as the opposite of the expected answer, so a call that leaves the flag unset
        // fails the test.
        bool found = !c.found;
        EXPECT_EQ(zvq_integerStart(QString::fromUtf8(c.text), &found), c.value) << c.text;
        EXPECT_EQ(found, c.found) << c.text;
    }
}
