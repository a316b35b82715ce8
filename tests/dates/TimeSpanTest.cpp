/*
 * Checks time spans, which are day counts parsed from texts such as "3y 2m 10d", written back in
 * several styles and combined by arithmetic. A TimeSpan holds one or two parts and a range code,
 * and TimeSpanBounds reduces it to a low and a high day count, which most checks compare. Ends
 * without a limit are shown as plus or minus OpenTimeSpanBound. Parsing returns 0 or 1 with a
 * message, whereas adding and subtracting return an empty optional when the result cannot be
 * expressed.
 */
#include "DateTestSettings.h"

#include "dates/TimeSpan.h"

namespace {

using Bounds = std::pair<qint64, qint64>;
// The mark of an end without a limit: positive for the upper bound, negated for the lower one.
constexpr qint64 kOpen = OpenTimeSpanBound;

} // namespace

class TimeSpans : public DateSettingsFixture
{};

TEST_F(TimeSpans, TextsParseIntoDayBounds)
{
    struct Case
    {
        const char *text;
        // Low bound first, in days. A single span has the same value twice, and a reversed text
        // such as "5y TO 3y" is put in order.
        Bounds bounds;
        // Set when the text starts with TO, FROM or BET. A range written only with a word in the
        // middle keeps 0.
        int rangeCode;
    };
    // Years of 365.2425 days and months of a twelfth of that are cut term by term before they are
    // added. "3y 2m 10d" gives 1095 + 60 + 10 = 1165, where cutting only the sum would give 1166.
    // A leading minus covers the whole text, so "-1y 2d" is -(365 + 2) = -367.
    const Case cases[] = {
        {"1y", {365, 365}, 0},
        {"2y", {730, 730}, 0},   // each term cut to whole days: 730.485
        {"1m", {30, 30}, 0},
        {"10d", {10, 10}, 0},
        {"3y 2m 10d", {1095 + 60 + 10, 1095 + 60 + 10}, 0},
        {"-1y 2d", {-367, -367}, 0},
        {"- 1y, 2d.", {-367, -367}, 0},
        {"5y TO 3y", {1095, 1826}, 0},
        {"2y AND 3y", {730, 1095}, 0},
        {"2y \xD0 3y", {730, 1095}, 0},
        {"BET 2y AND 3y", {730, 1095}, TimeSpanFromCode},
        {"TO 5y", {-kOpen, 1826}, TimeSpanToCode},
        {"to 5y", {-kOpen, 1826}, TimeSpanToCode},
        {"FROM 5y", {1826, kOpen}, TimeSpanFromCode},
        {"(-10d)", {-10, -10}, 0},
        {"1d 1d 1d 1d 1d 1d 1d 1d 1d", {9, 9}, 0},
    };
    for (const Case &c : cases) {
        TimeSpan span;
        ASSERT_EQ(ParseTimeSpan(span, c.text), 0) << c.text << ": " << span.message.toStdString();
        EXPECT_EQ(TimeSpanBounds(span), c.bounds) << c.text;
        EXPECT_EQ(span.rangeCode, c.rangeCode) << c.text;
    }
}

TEST_F(TimeSpans, BadTextsFailWithTheirMessage)
{
    struct Case
    {
        const char *text;
        const char *message;
    };
    // Unit letters must be lower case, unlike the word TO, which also parses as "to". Ten terms
    // are one too many, since nine still parse.
    const Case cases[] = {
        {"", "The time is empty."},
        {"5Y", "The time span part '5Y' is not allowed in times."},
        {"5", "The time span number '5' not followed by 'y', 'm', or 'd'."},
        {"5dd", "The time span part '5dd' is not allowed in times."},
        {"soon", "The time span part 'soon' is not allowed in times."},
        {"TO 5y TO 6y", "The time words are inconsistent."},
        {"--5y", "A time has more than one negative sign."},
        {"-5y -2d", "A time has more than one negative sign."},
        {"5y TO", "A time part does not specify days, years, or months."},
        {"FROM", "A time part does not specify days, years, or months."},
        {"5y FROM 6y", "A time part does not specify days, years, or months."},
        {"1d 1d 1d 1d 1d 1d 1d 1d 1d 1d", "The complete time span has too many parts."},
    };
    for (const Case &c : cases) {
        TimeSpan span;
        EXPECT_EQ(ParseTimeSpan(span, c.text), 1) << c.text;
        EXPECT_EQ(span.message, QString::fromLatin1(c.message)) << c.text;
    }
    // A huge count is cut rather than overflowing.
    TimeSpan huge;
    // The number has more digits than a qint64 can hold, so the parser must limit it before it
    // turns years into days.
    ASSERT_EQ(ParseTimeSpan(huge, "99999999999999999999999y"), 0);
    EXPECT_GT(huge.first->days, 0);
}

TEST_F(TimeSpans, PartsAndSpansAsText)
{
    struct Case
    {
        qint64 days;
        int style;
        const char *text;
    };
    // Styles split the same 400 days differently. Style 2 takes a year of 365 and a month of 30
    // and leaves 5; style 4 takes 13 months, cut to 395 days, and also leaves 5. Style 0 stands
    // for the process-wide style, and an unknown style gives a fixed text.
    const Case cases[] = {
        {400, 1, "400d"},         {-400, 1, "-(400d)"},     {400, 2, "1y 1m 5d"},  {-400, 2, "-(1y 1m 5d)"},
        {400, 3, "1y 35d"},       {400, 4, "13m 5d"},       {400, 5, "400"},       {-400, 5, "-400"},
        {400, 0, "400d"},         {400, 9, "unknown time format"},                 {0, 2, "0y 0m 0d"},
    };
    for (const Case &c : cases) {
        TimeSpanPart part{c.days, {}};
        EXPECT_EQ(TimeSpanPartToText(part, c.style), QByteArray(c.text)) << c.days << " style " << c.style;
        // The text is stored in the part as well as returned.
        EXPECT_EQ(part.text, QByteArray(c.text));
    }
    // Style 0 must now follow the new setting. The fixture puts style 1 back afterwards.
    SetTimeSpanStyle(2);
    TimeSpanPart part{400, {}};
    EXPECT_EQ(TimeSpanPartToText(part, 0), QByteArray("1y 1m 5d"));

    const struct
    {
        const char *text;
        const char *written;
    } spans[] = {{"5y TO 3y", "1095d TO 1826d"}, {"FROM 5y", "FROM 1826d"}, {"TO 5y", "TO 1826d"}, {"-3d", "-(3d)"}};
    for (const auto &s : spans) {
        TimeSpan span;
        ASSERT_EQ(ParseTimeSpan(span, s.text), 0) << s.text;
        EXPECT_EQ(TimeSpanToText(span, 1), QByteArray(s.written)) << s.text;
        EXPECT_EQ(span.text, QByteArray(s.written));
    }
}

TEST_F(TimeSpans, MakeAddSubtractAndNegate)
{
    const auto made = [](qint64 a, qint64 b) {
        TimeSpan span;
        MakeTimeSpan(span, a, b);
        return span;
    };
    EXPECT_EQ(TimeSpanBounds(made(7, 7)), (Bounds{7, 7}));
    // Equal bounds make a single span, so no second part is stored.
    EXPECT_FALSE(made(7, 7).second.has_value());
    EXPECT_EQ(TimeSpanBounds(made(9, 3)), (Bounds{3, 9}));
    EXPECT_EQ(made(-kOpen, 5).rangeCode, TimeSpanToCode);
    EXPECT_EQ(TimeSpanBounds(made(-kOpen, 5)), (Bounds{-kOpen, 5}));
    EXPECT_EQ(made(5, kOpen).rangeCode, TimeSpanFromCode);
    EXPECT_EQ(TimeSpanBounds(made(5, kOpen)), (Bounds{5, kOpen}));

    const auto sum = AddTimeSpans(made(1, 2), made(10, 20));
    ASSERT_TRUE(sum.has_value());
    EXPECT_EQ(TimeSpanBounds(*sum), (Bounds{11, 22}));
    // An open end stays open whatever is added, while the closed ends add up: 5 + 10 = 15.
    const auto openSum = AddTimeSpans(made(5, kOpen), made(10, 20));
    ASSERT_TRUE(openSum.has_value());
    EXPECT_EQ(TimeSpanBounds(*openSum), (Bounds{15, kOpen}));
    // The sum would be open at both ends, which gives no span.
    EXPECT_FALSE(AddTimeSpans(made(5, kOpen), made(-kOpen, 3)).has_value());

    // Opposite bounds are subtracted: the low end is 10 - 2 = 8 and the high end 20 - 1 = 19.
    const auto difference = SubtractTimeSpans(made(10, 20), made(1, 2));
    ASSERT_TRUE(difference.has_value());
    EXPECT_EQ(TimeSpanBounds(*difference), (Bounds{8, 19}));
    // Taking away a span open above leaves one open below.
    const auto openDifference = SubtractTimeSpans(made(10, 20), made(5, kOpen));
    ASSERT_TRUE(openDifference.has_value());
    EXPECT_EQ(TimeSpanBounds(*openDifference), (Bounds{-kOpen, 15}));
    EXPECT_FALSE(SubtractTimeSpans(made(5, kOpen), made(5, kOpen)).has_value());

    // Negating swaps the bounds as well as their signs, so 3 to 9 becomes -9 to -3 and the low
    // bound stays first.
    TimeSpan range = made(3, 9);
    NegateTimeSpan(range);
    EXPECT_EQ(TimeSpanBounds(range), (Bounds{-9, -3}));
    TimeSpan from = made(5, kOpen);
    NegateTimeSpan(from);
    EXPECT_EQ(TimeSpanBounds(from), (Bounds{-kOpen, -5}));
    TimeSpan single = made(4, 4);
    NegateTimeSpan(single);
    EXPECT_EQ(TimeSpanBounds(single), (Bounds{-4, -4}));
}
