/*
 * Drives the property list reader and writer with XML text, with files and with malformed input.
 * Values travel as QVariant: a dict becomes a map, an array a list, data a byte array and a date a
 * UTC date-time. A failed read gives an invalid variant and fills the error string, while a write
 * answers with a null string on success and a message on failure.
 */
#include "platform/PropertyList.h"

#include "support/TestEnvironment.h"

#include <QDateTime>
#include <QFile>

#include <gtest/gtest.h>

TEST(PropertyList, ReadsAHandWrittenList)
{
    const QByteArray text = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
	<key>Official</key>
	<array>
		<real>2.5</real>
		<date>2024-03-01T12:00:00Z</date>
	</array>
	<key>Pressure</key>
	<string>-(#sxx+#syy+#szz)/3 &amp; "µ²"</string>
	<key>count</key>
	<integer>-42</integer>
	<key>on</key>
	<true/>
	<key>off</key>
	<false/>
	<key>blob</key>
	<data>
	AAEC
	/w==
	</data>
	<key>empty</key>
	<dict/>
</dict>
</plist>
)";
    QString error;
    const QVariantMap map = PropertyList::read(text, &error).toMap();
    // toMap() turns a failed read into an empty map, so the error is asserted first and its text
    // ends the test.
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(map.value("Pressure").toString(), QString::fromUtf8("-(#sxx+#syy+#szz)/3 & \"µ²\""));
    EXPECT_EQ(map.value("count").toLongLong(), -42);
    EXPECT_EQ(map.value("on"), QVariant(true));
    EXPECT_EQ(map.value("off"), QVariant(false));
    // The base64 text is spread over two indented lines, so its white space must not count as
    // data. The length 4 is given because the first byte is zero, where a C string would end.
    EXPECT_EQ(map.value("blob").toByteArray(), QByteArray("\x00\x01\x02\xff", 4));
    // The type is checked because toMap() would look just as empty for a missing value.
    EXPECT_EQ(map.value("empty").typeId(), QMetaType::QVariantMap);
    const QVariantList official = map.value("Official").toList();
    ASSERT_EQ(official.size(), 2);
    EXPECT_DOUBLE_EQ(official[0].toDouble(), 2.5);
    EXPECT_EQ(official[1].toDateTime(), QDateTime(QDate(2024, 3, 1), QTime(12, 0), Qt::UTC));
}

TEST(PropertyList, WritesWhatItReadsBack)
{
    QVariantMap nested{{"x", 0.1}, {"list", QVariantList{1, "two", false}}};
    // The entries are ones that text easily damages: characters XML must escape, a fraction with
    // no exact decimal form, an integer beyond 32 bits and bytes that start with zero.
    const QVariantMap value{{"name", QString::fromUtf8("Mises <σ>")},
                            {"third", 1.0 / 3.0},
                            {"big", qlonglong(1) << 40},
                            {"nested", nested},
                            {"data", QByteArray("\0bin", 4)},
                            {"when", QDateTime(QDate(2023, 1, 2), QTime(3, 4, 5), Qt::UTC)}};
    const QString path = TestEnvironment::makeTempFolder() + "/Expressions.plist";
    ASSERT_TRUE(PropertyList::writeFile(path, value).isNull());
    QString error;
    const QVariantMap back = PropertyList::readFile(path, &error).toMap();
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(back.value("name").toString(), value.value("name").toString());
    // The comparison is exact, so enough digits must be written to restore the same double and not
    // just a near one.
    EXPECT_EQ(back.value("third").toDouble(), 1.0 / 3.0);
    EXPECT_EQ(back.value("big").toLongLong(), qlonglong(1) << 40);
    EXPECT_EQ(back.value("data").toByteArray(), QByteArray("\0bin", 4));
    EXPECT_EQ(back.value("when").toDateTime(), value.value("when").toDateTime());
    const QVariantMap n = back.value("nested").toMap();
    EXPECT_EQ(n.value("x").toDouble(), 0.1);
    EXPECT_EQ(n.value("list").toList(), QVariantList({qlonglong(1), "two", false}));
}

TEST(PropertyList, RefusesWhatIsNoList)
{
    struct Case
    {
        const char *name;
        QByteArray text;
    };
    // A thousand opened arrays, never closed: the reader has to answer with an error and not
    // exhaust the stack.
    QByteArray deep = "<plist>";
    for (int i = 0; i < 1000; ++i)
        deep += "<array>";
    const Case cases[] = {
        {"not XML", "this is text"},
        {"cut off", "<plist><dict><key>a</key><string>b</string>"},
        {"key without value", "<plist><dict><key>a</key></dict></plist>"},
        {"value without key", "<plist><dict><string>b</string></dict></plist>"},
        {"bad integer", "<plist><integer>12x</integer></plist>"},
        {"unknown element", "<plist><thing/></plist>"},
        {"bad data", "<plist><data>***</data></plist>"},
        {"empty plist", "<plist></plist>"},
        {"nested too deeply", deep},
    };
    for (const Case &c : cases) {
        // Declared anew for each case, so a message from an earlier one cannot satisfy the check.
        QString error;
        EXPECT_FALSE(PropertyList::read(c.text, &error).isValid()) << c.name;
        EXPECT_FALSE(error.isEmpty()) << c.name;
    }
    QString error;
    EXPECT_FALSE(PropertyList::readFile("/nonexistent/Expressions.plist", &error).isValid());
    EXPECT_TRUE(error.contains("/nonexistent/Expressions.plist"));
    EXPECT_FALSE(PropertyList::writeFile("/nonexistent/folder/x.plist", QVariantMap()).isNull());
}
