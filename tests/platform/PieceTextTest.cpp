// The text of pieces with its line index: the same lines, ranges and matches however the text
// is cut into pieces or appended, on small texts with every kind of line end and on a
// multi-megabyte one.
#include "platform/PieceText.h"

#include <QList>
#include <QString>

#include <gtest/gtest.h>

#include <vector>

using namespace Qt::StringLiterals;

namespace {

/// The line starts of a text counted the plain way, one character after another.
std::vector<qsizetype> plainLineStarts(const QString &text)
{
    std::vector<qsizetype> starts{0};
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            continue; // the line feed ends it
        if (c == u'\n' || c == u'\r' || c == QChar(0x2028) || c == QChar(0x2029))
            starts.push_back(i + 1);
    }
    return starts;
}

std::vector<qsizetype> lineStartsOf(const PieceText &text)
{
    std::vector<qsizetype> starts;
    for (qsizetype line = 0; line < text.lineCount(); ++line)
        starts.push_back(text.lineStart(line));
    return starts;
}

/// The text cut at these positions.
QList<QString> cut(const QString &text, std::vector<qsizetype> at)
{
    QList<QString> pieces;
    qsizetype from = 0;
    at.push_back(text.size());
    for (qsizetype to : at) {
        pieces.append(text.mid(from, to - from));
        from = to;
    }
    return pieces;
}

/// The same pieces as parts of one shared array of UTF-8 bytes.
QList<PieceText::Source> asUtf8(const QList<QString> &pieces)
{
    const QByteArray bytes = pieces.join(QString()).toUtf8();
    QList<PieceText::Source> sources;
    qsizetype from = 0;
    for (const QString &piece : pieces) {
        const qsizetype length = piece.toUtf8().size();
        sources.append(PieceText::Source::ofUtf8(bytes, from, length));
        from += length;
    }
    return sources;
}

const QString kSmall = u"first\r\nsecond\rthird\n\nfifth\u2028sixth\u2029\r\n\tlast\n"_s;

TEST(PieceTextTest, LinesAreTheSameHoweverTheTextIsCut)
{
    const std::vector<qsizetype> expected = plainLineStarts(kSmall);
    // Every cut in two and three pieces, a "\r\n" split among them, as strings and as UTF-8
    // bytes (read in place where they are ASCII, as strings where they are not).
    for (qsizetype a = 0; a <= kSmall.size(); ++a) {
        for (qsizetype b = a; b <= kSmall.size(); b += 3) {
            PieceText strings;
            strings.setPieces(cut(kSmall, {a, b}));
            PieceText bytes;
            bytes.setSources(asUtf8(cut(kSmall, {a, b})));
            for (const PieceText *text : {&strings, &bytes}) {
                ASSERT_EQ(lineStartsOf(*text), expected) << "cut at " << a << ", " << b;
                EXPECT_EQ(text->toString(), kSmall);
                EXPECT_EQ(text->text(a, b), kSmall.mid(a, b - a));
                EXPECT_EQ(text->at(a), a < kSmall.size() ? kSmall.at(a) : QChar());
            }
        }
    }
    // Appended one character at a time, a view of the caller's text, and as one piece.
    PieceText appended;
    for (QChar c : kSmall)
        appended.append(QString(c));
    EXPECT_EQ(lineStartsOf(appended), expected);
    PieceText viewed;
    viewed.setViews({QStringView(kSmall).left(6), QStringView(kSmall).mid(6)});
    EXPECT_EQ(lineStartsOf(viewed), expected);

    PieceText text;
    text.setPieces({kSmall});
    struct Line
    {
        qsizetype line;
        QString contents;
    };
    const Line lines[] = {{0, u"first"_s}, {1, u"second"_s}, {2, u"third"_s}, {3, u""_s},
                          {5, u"sixth"_s}, {6, u""_s},       {7, u"\tlast"_s}, {8, u""_s}};
    QString scratch;
    for (const Line &l : lines) {
        EXPECT_EQ(text.lineView(l.line, scratch).toString(), l.contents) << l.line;
        EXPECT_EQ(text.lineOf(text.lineStart(l.line)), l.line);
    }
    // A line end belongs to the line it ends.
    EXPECT_EQ(text.lineOf(kSmall.indexOf(u'\n')), 0);
    EXPECT_EQ(text.longestLine(), 7); // "second\r"
    EXPECT_EQ(text.lastLine(), u"\tlast"_s);
}

TEST(PieceTextTest, RangeOfLineCountsFromOneAndReportsLinesBeyond)
{
    PieceText text;
    text.setPieces({u"one\n"_s, u"two\r\nthree\n"_s});
    struct Case
    {
        qsizetype n;
        qsizetype start;
        qsizetype length;
        bool beyond;
    };
    const Case cases[] = {{1, 0, 3, false}, {2, 4, 3, false}, {3, 9, 5, false},
                          {4, 9, 5, true},  {0, 9, 5, true},  {-2, 9, 5, true}};
    for (const Case &c : cases) {
        bool beyond = !c.beyond;
        const PieceText::Range range = text.rangeOfLine(c.n, &beyond);
        EXPECT_EQ(range.start, c.start) << c.n;
        EXPECT_EQ(range.length, c.length) << c.n;
        EXPECT_EQ(beyond, c.beyond) << c.n;
    }
    PieceText empty;
    bool beyond = false;
    EXPECT_EQ(empty.rangeOfLine(1, &beyond).length, 0);
    EXPECT_TRUE(beyond);
    EXPECT_EQ(empty.lineCount(), 1);
    EXPECT_EQ(empty.lastLine(), u""_s);
}

TEST(PieceTextTest, FindsMatchesInsideAndAcrossPieces)
{
    // "Node" three times: inside the first piece, across the first cut, across three pieces.
    const QString whole = u"a Node b NO|DE c n|o|d|e d"_s;
    QString plain = whole;
    plain.remove(u'|');
    for (bool utf8 : {false, true}) {
        PieceText text;
        if (utf8)
            text.setSources(asUtf8(whole.split(u'|')));
        else
            text.setPieces(whole.split(u'|'));
        ASSERT_EQ(text.toString(), plain);
        struct Case
        {
            const char *what;
            QString needle;
            qsizetype from;
            bool backward;
            qsizetype found;
        };
        const Case cases[] = {
            {"first, ignoring case", u"node"_s, 0, false, 2},
            {"across one cut", u"node"_s, 3, false, 9},
            {"across three pieces", u"node"_s, 10, false, 16},
            {"none after the last", u"node"_s, 17, false, -1},
            {"backward from the end", u"node"_s, plain.size(), true, 16},
            {"backward before a match across pieces", u"node"_s, 16, true, 9},
            {"backward before the first", u"node"_s, 2, true, -1},
            {"a needle longer than a piece", u"c node d"_s, 0, false, 14},
            {"backward, the same", u"c node d"_s, plain.size(), true, 14},
            {"case matters when asked", u"NODE"_s, 0, false, 9},
        };
        for (const Case &c : cases) {
            const Qt::CaseSensitivity cs = QString(c.what).contains(u"case matters"_s) ? Qt::CaseSensitive : Qt::CaseInsensitive;
            EXPECT_EQ(text.find(c.needle, c.from, c.backward, cs), c.found) << c.what;
            // The same answer as the joined text gives.
            const qsizetype joined = c.backward ? plain.lastIndexOf(c.needle, c.from - 1, cs) : plain.indexOf(c.needle, c.from, cs);
            EXPECT_EQ(c.found, joined) << c.what;
        }
        EXPECT_EQ(text.find(QString(), 0), -1);
    }
}

TEST(PieceTextTest, IndexesAMultiMegabyteText)
{
    // 300,000 lines of 1 to 40 characters (about 6 MB), cut into three pieces off the lines,
    // as strings and as UTF-8 bytes.
    QString whole;
    std::vector<qsizetype> starts{0};
    for (int line = 0; line < 300'000; ++line) {
        whole += QString(1 + line % 40, QChar(u'a' + line % 26));
        whole += u'\n';
        starts.push_back(whole.size());
    }
    const qsizetype third = whole.size() / 3;
    for (bool utf8 : {false, true}) {
        PieceText text;
        if (utf8)
            text.setSources(asUtf8(cut(whole, {third + 7, 2 * third + 3})));
        else
            text.setPieces(cut(whole, {third + 7, 2 * third + 3}));
        ASSERT_EQ(text.lineCount(), 300'001);
        EXPECT_EQ(lineStartsOf(text), starts);
        EXPECT_EQ(text.longestLine(), 41);
        QString scratch;
        for (qsizetype line : {qsizetype(0), qsizetype(123'457), qsizetype(299'999)})
            EXPECT_EQ(text.lineView(line, scratch).toString(), QString(1 + line % 40, QChar(char16_t(u'a' + line % 26)))) << line;
        bool beyond = false;
        EXPECT_EQ(text.rangeOfLine(300'000, &beyond).start, starts[299'999]);
        EXPECT_FALSE(beyond);
        // Line 519 is the first of 40 z's.
        EXPECT_EQ(text.find(u"\n"_s + QString(40, u'z'), 0), starts[519] - 1);

        // Appending more lines indexes only them, with the same result as the whole.
        text.append(u"tail one\ntail two"_s);
        EXPECT_EQ(text.lineCount(), 300'002);
        EXPECT_EQ(text.lastLine(), u"tail two"_s);
    }
}

} // namespace
