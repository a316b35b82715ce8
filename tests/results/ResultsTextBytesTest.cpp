// A results file is kept as its UTF-8 bytes: the check of those bytes against Qt's UTF-8
// decoder, and the sections read from a file against those cut from the text a decoder gives.
#include "ResultsFixtures.h"

#include "results/ResultsDocument.h"
#include "results/Utf8Bytes.h"

#include "support/TestEnvironment.h"

#include <QRandomGenerator>
#include <QStringDecoder>

#include <gtest/gtest.h>

namespace {

/// What Qt's decoder makes of the bytes: the text, or null when they are not valid UTF-8.
QString decoded(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(bytes);
    return decoder.hasError() ? QString() : text;
}

/// What the byte check makes of them, decoded: the same text or null.
QString checked(const QByteArray &bytes)
{
    qsizetype begin = 0, end = 0;
    if (!Utf8Bytes::textRange(bytes, &begin, &end))
        return QString();
    return Utf8Bytes::decode(QByteArrayView(bytes.constData() + begin, end - begin));
}

using Sections = std::vector<std::pair<QString, QString>>;

Sections sectionsOf(const ResultsDocument &document)
{
    Sections sections;
    for (const ResultSection &s : document.resultParts())
        sections.emplace_back(s.name(), s.content());
    return sections;
}

} // namespace

TEST(ResultsTextBytes, TheByteCheckAgreesWithTheDecoder)
{
    const QByteArray cases[] = {
        "", "plain ASCII text of more than eight bytes", "\xEF\xBB\xBF" "after a byte-order mark",
        "\xEF\xBB\xBF\xEF\xBB\xBF" "two marks", "\xEF\xBB", "Units: \xCE\xBCm-g-s", "cut \xE2\x80",
        "cut \xF0\x9F\x98", "cut \xC3", "bad lead \x80", "bad \xC0\x80 overlong", "bad \xC1\xBF",
        "\xE0\x80\x80 overlong", "\xE0\x9F\xBF", "\xE0\xA0\x80 ok", "\xED\x9F\xBF ok", "\xED\xA0\x80 surrogate",
        "\xF0\x8F\xBF\xBF", "\xF0\x90\x80\x80 ok", "\xF4\x8F\xBF\xBF ok", "\xF4\x90\x80\x80", "\xF5\x80\x80\x80",
        "\xFF", "a\xC3(b", "line\xE2\x80\xA8separator", "\xEF\xBF\xBF noncharacter", "cut \xE0\x80",
        "cut \xED\xA0", "cut \xF4\x90",
    };
    for (const QByteArray &bytes : cases) {
        EXPECT_EQ(checked(bytes).isNull(), decoded(bytes).isNull()) << bytes.toHex().constData();
        EXPECT_EQ(checked(bytes), decoded(bytes)) << bytes.toHex().constData();
    }
    // Random bytes, mostly ASCII with high bytes here and there, at every alignment.
    QRandomGenerator random(25);
    for (int round = 0; round < 3000; ++round) {
        QByteArray bytes(qsizetype(random.bounded(0, 40)), '\0');
        for (char &b : bytes)
            b = char(random.bounded(8) == 0 ? random.bounded(128, 256) : random.bounded(32, 128));
        if (round % 3 == 0)
            bytes.prepend("\xEF\xBB\xBF");
        ASSERT_EQ(checked(bytes), decoded(bytes)) << bytes.toHex().constData();
    }
}

TEST(ResultsTextBytes, SectionsFromAFileAreThoseOfItsDecodedText)
{
    const QString mesh = ResultsFixture::feaMesh(0).text();
    const QByteArray cases[] = {
        mesh.toUtf8(),
        "\xEF\xBB\xBF" + mesh.toUtf8(),
        QString(mesh).replace(u'\n', QStringLiteral("\r\n")).toUtf8(),
        QString(mesh).replace(u'\n', QChar(0x2028)).toUtf8(),
        QString(mesh).replace(QStringLiteral("\n*****"), QString(QChar(0x2029)) + QStringLiteral("*****")).toUtf8(),
        QStringLiteral("\u00b5 banner\n***** 1. ANALYSIS \u00e9 DESCRIPTION (in \u03bcm)\n\nTitle: \u00e9t\u00e9 \n\n"
                       "***** 2. X\n a\u2028*****\n***** ")
            .toUtf8(),
        "Units: \xCE\xBCm\n***** 1. END\ntext cut in a character \xE2\x80",
        "head\n***** TarvekFEA RUN COMPLETED\ntrailing standard error",
        "\xEF\xBB\xBF\xEF\xBB\xBF***** 1. A\n\xEF\xBB\xBF",
        "*****",
        "",
        "bad \xFF bytes\n***** 1. X\n",
    };
    const QString folder = TestEnvironment::makeTempFolder();
    for (const QByteArray &bytes : cases) {
        const QString path = ResultsFixtures::writeFile(folder, QStringLiteral("case.fea"), bytes);
        ResultsDocument fromFile;
        ASSERT_TRUE(fromFile.readFromFile(path, ResultsDocument::FEAResultsType).isNull());
        ResultsDocument fromText;
        fromText.setResults(decoded(bytes));
        EXPECT_EQ(sectionsOf(fromFile), sectionsOf(fromText)) << bytes.left(60).constData();
        EXPECT_EQ(fromFile.resultsUtf8(), fromText.results().toUtf8()) << bytes.left(60).constData();
        EXPECT_EQ(fromFile.results(), fromText.results());
        if (!fromFile.resultParts().empty()) {
            // The content is made once and then handed out as it is.
            const ResultSection &first = fromFile.resultParts().front();
            EXPECT_EQ(&first.content(), &first.content());
            EXPECT_EQ(first.contentOnce(), first.content());
        }
    }
}
