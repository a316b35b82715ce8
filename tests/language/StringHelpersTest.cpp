/*
 * Covers the text helpers that the script language builds on: number formatting, scanning for
 * white space, splitting into words, arguments and lines, quoting, and paths. The number tests
 * compare the fast formatter with the standard library over a wide range of values, and require
 * that the rounded number equals what its text reads back as. The scanning tests work on index
 * positions in short texts, where a search that finds nothing gives the text's length going
 * forward and -1 going backward. Most of the others are tables of inputs and results.
 */
#include "ExpressionCases.h" // PrintTo for QString

#include "language/NumericStart.h"
#include "language/StringHelpers.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

TEST(StringHelpers, NumbersAsText)
{
    struct Case
    {
        double number;
        const char *text;
    };
    // Numbers get at most eight significant digits without trailing zeros. The exponent form
    // starts at 1e8 and below 1e-4, so 123456789 becomes 1.2345679e+08 and 0.0001 stays as it is.
    // The sign of a not-a-number is dropped.
    const Case cases[] = {
        {0.1 + 0.2, "0.3"},
        {1e21, "1e+21"},
        {123456789, "1.2345679e+08"},
        {1.0 / 3, "0.33333333"},
        {-2.5, "-2.5"},
        {0.0001, "0.0001"},
        {0.00001, "1e-05"},
        {std::numeric_limits<double>::quiet_NaN(), "nan"},
        {-std::numeric_limits<double>::quiet_NaN(), "nan"},
        {std::numeric_limits<double>::infinity(), "inf"},
        {-std::numeric_limits<double>::infinity(), "-inf"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(zvq_DbleToString(c.number), QString::fromUtf8(c.text)) << c.text;
        // Begins with a longer text to show that none of it is left behind the number.
        QString reused = QStringLiteral("a longer text that is replaced");
        zvq_setDouble(reused, c.number);
        EXPECT_EQ(reused, QString::fromUtf8(c.text)) << c.text;
    }
}

TEST(StringHelpers, NumberTextAgreesWithPrintfEverywhere)
{
    // The formatter decides most roundings itself; compare it with the C library's "%.8g"
    // (std::to_chars is specified as printf in the C locale) over ties, powers of ten and
    // random values of every magnitude.
    std::vector<double> values = {1.00000005,  1.000000050000001, 12345678.5, 1234567.85, 0.125, 2.5e-5,
                                  99999999.5,  9.99999995e-5,     1e-4,       1e8,        1e22, 1e29,
                                  1e30,        1e-15,             5e-324,     1.7976931348623157e308,
                                  0.1 + 0.2,   1.0 / 3,           2.0 / 3,    123456789,  -7.25,
                                  4294967296.0, 1, -1, 7, 100, 12345678, 99999999, -99999999, 100000000,
                                  10000000, -10000001, 65536, 3e7};
    // The fixed seed makes the engine give the same sequence on each run, so a failing value can
    // be found again.
    std::mt19937_64 random(20240611);
    std::uniform_real_distribution<double> unit(1.0, 10.0);
    std::uniform_int_distribution<int> exponent(-40, 40);
    for (int k = 0; k < 20000; ++k)
        values.push_back(unit(random) * std::pow(10.0, exponent(random)) * (k % 2 ? -1 : 1));
    for (int k = 0; k < 2000; ++k) // exact eight-digit ties and their neighbours
        values.push_back(std::nextafter((double(random() % 90000000 + 10000000) + 0.5) / 1e4, k % 3 - 1.0));
    for (const double value : values) {
        char reference[64];
        // to_chars writes no terminating zero; the text ends at end.ptr, which the string and the
        // read back below both rely on.
        const auto end = std::to_chars(reference, reference + sizeof reference, value, std::chars_format::general, 8);
        const std::string expected(reference, end.ptr);
        ASSERT_EQ(zvq_DbleToString(value).toStdString(), expected) << "value " << value;
        double readBack = 0;
        std::from_chars(reference, end.ptr, readBack);
        // This gives the number without going through text: 0.1 + 0.2 must give exactly the double
        // that "0.3" reads as.
        ASSERT_EQ(zvq_roundedAsText(value), readBack) << "value " << value;
        // worked out once for both: the same text, and the number that text reads back as
        const zvq_RoundedDouble rounded = zvq_roundDouble(value);
        char written[32];
        // The formatter returns the length it wrote, and the string is built from that length
        // rather than from a terminator.
        ASSERT_EQ(std::string(written, size_t(zvq_formatRounded(rounded, written))), expected) << "value " << value;
        ASSERT_EQ(rounded.readBack, readBack) << "value " << value;
    }
}

TEST(StringHelpers, RoundingAtTheEdgesOfEachDecimalExponent)
{
    // The decimal exponent is told from the binary one and one comparison with a power of ten,
    // so the numbers at and beside every power, and those that round up into the next one,
    // are where it would go wrong.
    std::vector<double> values;
    for (int e = -17; e <= 32; ++e) {
        const double power = std::stod("1e" + std::to_string(e));
        // For 1e3 the edges are 1000, 999.999995 and 999.99999: the power itself, the halfway
        // point where eight digits round up to it, and the largest eight-digit number below it.
        // Each is tried with its nearest double on both sides.
        for (const double edge : {power, 9.99999995 * power / 10, 9.9999999 * power / 10})
            values.insert(values.end(), {std::nextafter(edge, 0.0), edge, std::nextafter(edge, 1e308)});
    }
    // The binary exponent steps at the powers of two, so these check the other half of the
    // estimate; 2^-60 to 2^110 spans about the same range as the powers of ten above.
    for (int b = -60; b <= 110; ++b)
        values.push_back(std::ldexp(1.0, b));
    for (const double value : values) {
        for (const double signedValue : {value, -value}) {
            char reference[64];
            const auto end =
                std::to_chars(reference, reference + sizeof reference, signedValue, std::chars_format::general, 8);
            ASSERT_EQ(zvq_DbleToString(signedValue).toStdString(), std::string(reference, end.ptr)) << signedValue;
            double readBack = 0;
            std::from_chars(reference, end.ptr, readBack);
            ASSERT_EQ(zvq_roundedAsText(signedValue), readBack) << signedValue;
            ASSERT_EQ(zvq_roundDouble(signedValue).readBack, readBack) << signedValue;
        }
    }
}

TEST(StringHelpers, RoundingOfNumbersWithoutDigits)
{
    // Zeros, infinities and not-a-numbers have no leading digit to round; the smallest and largest
    // doubles are added as the far ends of the ordinary path.
    const double values[] = {0.0, -0.0, std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN(),
                             -std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::denorm_min(),
                             std::numeric_limits<double>::max(), -std::numeric_limits<double>::min()};
    for (const double value : values) {
        const QString text = zvq_DbleToString(value);
        const zvq_RoundedDouble rounded = zvq_roundDouble(value);
        QString written;
        zvq_setRounded(written, rounded);
        EXPECT_EQ(written, text) << "value " << value;
        // The comparison below is made on bits because == calls 0.0 and -0.0 equal and a
        // not-a-number unequal to itself.
        double readBack = 0;
        ASSERT_TRUE(zvq_numericStart(text, &readBack)) << text.toStdString();
        // bit for bit: the sign of a zero, a not-a-number read back as the positive one
        EXPECT_EQ(std::bit_cast<std::uint64_t>(rounded.readBack), std::bit_cast<std::uint64_t>(readBack))
            << text.toStdString();
    }
}

TEST(StringHelpers, WhiteSpaceScanning)
{
    // The positions are space 0, tab 1, "ab" 2 and 3, space 4, CR 5 and LF 6, with length 7.
    const QString text = QStringLiteral(" \tab \r\n");
    EXPECT_EQ(zvq_firstNotWhite(text), 2);
    EXPECT_EQ(zvq_lastNotWhite(text), 3);
    EXPECT_EQ(zvq_notWhiteFrom(text, 4), 7);
    // A start beyond the end comes back unchanged instead of being pulled back to the length; the
    // backward search does the same with -3 below.
    EXPECT_EQ(zvq_notWhiteFrom(text, 9), 9);
    EXPECT_EQ(zvq_whiteFrom(text, 2), 4);
    EXPECT_EQ(zvq_whiteFrom(u"ab", 0), 2);
    // Backward searches include the position they start at and move towards 0.
    EXPECT_EQ(zvq_notWhiteBefore(text, 6), 3);
    EXPECT_EQ(zvq_notWhiteBefore(text, -3), -3);
    EXPECT_EQ(zvq_notWhiteBefore(u"  ", 1), -1);
    EXPECT_EQ(zvq_whiteBefore(text, 3), 1);
    EXPECT_EQ(zvq_whiteBefore(u"ab", 1), -1);
    EXPECT_EQ(zvq_notWhiteRange(text), (TextRange{2, 2}));
    EXPECT_EQ(zvq_notWhiteRange(u" \n"), (TextRange{TextRange::NotFound, 0}));
    EXPECT_TRUE(zvq_isAllWhite(u""));
    EXPECT_TRUE(zvq_isAllWhite(u" \t\r\n"));
    EXPECT_FALSE(zvq_isAllWhite(u"\u00a0")) << "a no-break space is not white here";
    EXPECT_EQ(zvq_removeWhiteTail(QStringLiteral("ab \t\n")), QStringLiteral("ab"));
    // A text of nothing but white space is left whole, not emptied.
    EXPECT_EQ(zvq_removeWhiteTail(QStringLiteral("   ")), QStringLiteral("   "));
    EXPECT_EQ(zvq_removeWhiteTail(QStringLiteral("ab")), QStringLiteral("ab"));
}

TEST(StringHelpers, Words)
{
    struct Case
    {
        const char *text;
        const char *first;
        const char *last;
        const char *withoutFirst;
        const char *withoutLast;
    };
    // Removing a word also takes the white space on both sides of it, while the spacing between
    // the remaining words is kept. With only one word, removing either the first or the last
    // leaves an empty text.
    const Case cases[] = {
        {"  one two  three ", "one", "three", "two  three ", "  one two"},
        {"\tb", "b", "b", "", ""},
        {"single", "single", "single", "", ""},
        {"", "", "", "", ""},
        {" \n ", "", "", "", ""},
    };
    for (const Case &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(zvq_getFirstWord(text), QString::fromUtf8(c.first)) << c.text;
        EXPECT_EQ(zvq_getLastWord(text), QString::fromUtf8(c.last)) << c.text;
        EXPECT_EQ(zvq_deleteFirstWord(text), QString::fromUtf8(c.withoutFirst)) << c.text;
        EXPECT_EQ(zvq_deleteLastWord(text), QString::fromUtf8(c.withoutLast)) << c.text;
    }
}

TEST(StringHelpers, ArgumentLists)
{
    struct Case
    {
        const char *text;
        QStringList args;
    };
    // Spaces around a comma belong to that one separator, but two commas enclose an empty
    // argument. A leading comma or tab gives an empty first argument, while a trailing comma adds
    // none. A tab separates by itself, so "a" tab comma "b" has an empty argument in the middle.
    // Quotes hold separators together and are removed.
    const Case cases[] = {
        {"a b,c", {"a", "b", "c"}},
        {"a , b", {"a", "b"}},
        {"a,,b", {"a", "", "b"}},
        {"\"x y\",z", {"x y", "z"}},
        {"'say \"hi\"' next", {"say \"hi\"", "next"}},
        {",a", {"", "a"}},
        {"\ta", {"", "a"}},
        {"a,", {"a"}},
        {"a\t,b", {"a", "", "b"}},
        {"  a   b  ", {"a", "b"}},
        {"", {}},
        {"\"unclosed b", {"\"unclosed b"}}, // an unclosed quote runs to the end
    };
    for (const Case &c : cases)
        EXPECT_EQ(zvq_notWhiteArgs(QString::fromUtf8(c.text)), c.args) << c.text;
    // The given delimiters replace the usual ones: without a space among them, "b c" stays one
    // argument.
    EXPECT_EQ(zvq_notWhiteArgsWithDelims(u"a;b c", u";"), QStringList({"a", "b c"}));
    EXPECT_EQ(zvq_notWhiteArgsWithDelims(u"a ;b", u" ;"), QStringList({"a", "b"}));

    QChar c;
    // The space at index 4 is inside quotes and is passed over; the one at 7 is the first real
    // separator.
    EXPECT_EQ(zvq_argSeparatorFrom_onChar(u"ab\"c d\" e", 0, &c), 7);
    EXPECT_EQ(c, QChar(u' '));
    // With no separator left the result is the length, and the character is set to a question
    // mark.
    EXPECT_EQ(zvq_argSeparatorFrom_onChar(u"abc", 1, &c), 3);
    EXPECT_EQ(c, QChar(u'?'));
    // Only spaces are skipped here, so the tab stops the search. At the end of the text the
    // character is reported as a space, which replaces the tab left from this call.
    EXPECT_EQ(zvq_notSpaceFrom(u"  \tx", 0, &c), 2);
    EXPECT_EQ(c, QChar(u'\t'));
    EXPECT_EQ(zvq_notSpaceFrom(u"   ", 1, &c), 3);
    EXPECT_EQ(c, QChar(u' '));
}

TEST(StringHelpers, QuotesArgumentsAndComments)
{
    struct Unquote
    {
        const char *text;
        const char *result;
    };
    // White space goes first, then matching pairs of quotes from the outside in, so '"a"' loses
    // both pairs. A single quote character or two different ones are no pair and stay.
    const Unquote unquotes[] = {
        {"  '\"a\"' ", "a"},
        {"\"", "\""},
        {"\"it'\"", "it'"},
        {"'a\"", "'a\""},
        {" \t ", ""},
    };
    for (const Unquote &c : unquotes)
        EXPECT_EQ(zvq_unquote(QString::fromUtf8(c.text)), QString::fromUtf8(c.result)) << c.text;

    struct MakeArg
    {
        const char *text;
        const char *result;
    };
    // A text gets double quotes if it has a space, and single ones if it holds double quotes
    // itself. When it holds both kinds, its inner double quotes are turned into single ones, so
    // that text does not come back unchanged.
    const MakeArg args[] = {
        {"plain", "plain"},
        {"a b", "\"a b\""},
        {"say\"hi\"", "'say\"hi\"'"},
        {"it's \"x\"", "\"it's 'x'\""},
    };
    for (const MakeArg &c : args)
        EXPECT_EQ(zvq_makeArg(QString::fromUtf8(c.text)), QString::fromUtf8(c.result)) << c.text;

    // The first exclamation mark outside quotes starts the comment; the space before it stays.
    EXPECT_EQ(zvq_deleteComment(QStringLiteral("a \"b!c\" 'd!' ! e ! f")), QStringLiteral("a \"b!c\" 'd!' "));
    EXPECT_EQ(zvq_deleteComment(QStringLiteral("no comment")), QStringLiteral("no comment"));
    EXPECT_EQ(zvq_replaceOccurrencesOfString(QStringLiteral("aXbxX"), QStringLiteral("X"), QStringLiteral("%@")),
              QStringLiteral("a%@bx%@"));
    // An empty search text matches nothing, so the text comes back as it was.
    EXPECT_EQ(zvq_replaceOccurrencesOfString(QStringLiteral("ab"), QString(), QStringLiteral("z")), QStringLiteral("ab"));
}

TEST(StringHelpers, LinesOfAText)
{
    struct Case
    {
        const char *text;
        QStringList lines;
        bool oneLine;
    };
    // LF, CR and CR LF each end one line, and a line end at the very end starts no further line.
    // An empty text has no lines, yet it passes as one line.
    const Case cases[] = {
        {"a\n\nb", {"a", "", "b"}, false},
        {"a\r\n", {"a"}, true},
        {"a\rb\r\nc\n", {"a", "b", "c"}, false},
        {"", {}, true},
        {"x", {"x"}, true},
    };
    for (const Case &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(zvq_linesToArray(text), c.lines) << c.text;
        EXPECT_EQ(zvq_isOneLine(text), c.oneLine) << c.text;
    }
    EXPECT_EQ(zvq_linesToArray(u"a\u2028b\u2029c"), QStringList({"a", "b", "c"}));

    bool more = false;
    EXPECT_EQ(zvq_getFirstLine(u"first\r\nsecond", &more), QStringLiteral("first"));
    EXPECT_TRUE(more);
    // A line end with nothing after it does not count as more text.
    EXPECT_EQ(zvq_getFirstLine(u"only\n", &more), QStringLiteral("only"));
    EXPECT_FALSE(more);

    // Empty lines at the end are passed over, so the last line with content is returned; with no
    // such line the result is empty.
    EXPECT_EQ(getLastLine(u"x\ny\r\n\n"), QStringLiteral("y"));
    EXPECT_EQ(getLastLine(u"x\nbar"), QStringLiteral("bar"));
    EXPECT_EQ(getLastLine(u""), QStringLiteral(""));
    EXPECT_EQ(getLastLine(u"\n\r\n"), QStringLiteral(""));
}

TEST(StringHelpers, LineByNumberAndLocation)
{
    // "one" covers 0 to 2 with CR LF at 3 and 4, "two" 5 to 7 with LF at 8, and "three" 9 to 13;
    // the length is 14.
    const QString text = QStringLiteral("one\r\ntwo\nthree");
    struct Case
    {
        int n;
        int from;
        const char *line;
        int next;
        int index;
    };
    // n counts lines onward from the line that holds the from position, so 1 from 6 goes from
    // "two" to "three". The next value is where the following line starts, or the length after the
    // last line. Going past the last line gives an empty text at 14, while a position beyond the
    // end is taken as being in the last line.
    const Case cases[] = {
        {0, 0, "one", 5, 0},
        {0, 2, "one", 5, 0},
        {0, 4, "one", 5, 0}, // the LF of CR LF belongs to the line it ends
        {1, 0, "two", 9, 5},
        {0, 6, "two", 9, 5},
        {1, 6, "three", 14, 9},
        {2, 0, "three", 14, 9},
        {3, 0, "", 14, 14},
        {0, 99, "three", 14, 9},
    };
    for (const Case &c : cases) {
        int next = -1;
        EXPECT_EQ(getLine(text, c.n, c.from, &next), QString::fromUtf8(c.line)) << c.n << " from " << c.from;
        EXPECT_EQ(next, c.next) << c.n << " from " << c.from;
        EXPECT_EQ(getLineIndex(text, c.n, c.from), c.index) << c.n << " from " << c.from;
    }
    // Position 2 is after the final line end, where the line is empty rather than "a".
    EXPECT_EQ(getLine(u"a\n", 0, 2), QStringLiteral(""));

    struct RangeCase
    {
        int n;
        TextRange range;
        bool last;
    };
    const RangeCase ranges[] = {
        {1, {0, 3}, false},
        {2, {5, 3}, false},
        {3, {9, 5}, false},
        {5, {9, 5}, true},
        {0, {9, 5}, true},
    };
    for (const RangeCase &c : ranges) {
        bool last = false;
        EXPECT_EQ(rangeOfLine(text, c.n, &last), c.range) << c.n;
        EXPECT_EQ(last, c.last) << c.n;
    }
    bool last = false;
    EXPECT_EQ(rangeOfLine(u"", 1, &last), (TextRange{0, 0}));
    EXPECT_TRUE(last);

    // The result is where the matching line starts. From 6, inside "two", that line is no longer
    // considered and the search goes on to "three" at 9.
    EXPECT_EQ(findLineWith(text, u"t", 0), 5);
    EXPECT_EQ(findLineWith(text, u"t", 6), 9);
    EXPECT_EQ(findLineWith(text, u"zz", 0), TextRange::NotFound);
}

TEST(StringHelpers, ColonPathsBecomeFileSystemPaths)
{
    // Without a leading colon the first part is a volume name and goes under /Volumes; with one
    // the path is relative. A path with slashes is passed through.
    EXPECT_EQ(zvq_macPathToUnix(QStringLiteral("Disk:Users:file")), QStringLiteral("/Volumes/Disk/Users/file"));
    EXPECT_EQ(zvq_macPathToUnix(QStringLiteral(":a:b")), QStringLiteral("a/b"));
    EXPECT_EQ(zvq_macPathToUnix(QStringLiteral("/already/unix")), QStringLiteral("/already/unix"));
}

TEST(StringHelpers, PathsLoseTheLastExtensionOfTheFileNameOnly)
{
    // Only the last dot of the file name counts, so "run.1.mpm" keeps ".1" and the dot in the
    // folder "a.b" is ignored. A name that begins with its only dot has no extension to lose.
    const std::pair<const char *, const char *> cases[] = {
        {"/a/run.mpm", "/a/run"},   {"/a/run.1.mpm", "/a/run.1"}, {"/a.b/run", "/a.b/run"},
        {"/a/.hidden", "/a/.hidden"}, {"run.fea", "run"},          {"run", "run"},
    };
    for (const auto &[path, expected] : cases)
        EXPECT_EQ(zvq_pathWithoutExtension(QString::fromUtf8(path)), QString::fromUtf8(expected)) << path;
}
