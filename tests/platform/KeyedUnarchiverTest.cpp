// The keyed-archive reader on archives made by tools/make_plot_archives.py (Python's plistlib)
// and on binary lists assembled byte by byte here.
#include "platform/BinaryPropertyList.h"
#include "platform/KeyedUnarchiver.h"
#include "platform/UserDefaults.h"

#include <QDateTime>
#include <QFile>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

// A file that cannot be opened is reported as a failure but does not stop the test; the caller
// then gets an empty array.
QByteArray fixture(const char *name)
{
    QFile file(QStringLiteral(CORVANTA_TEST_SOURCE_DIR "/archives/") + QLatin1String(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

// A binary list of one-byte offsets and references: the objects' bytes in order, the top
// object's index.
QByteArray assemble(const std::vector<QByteArray> &objects, int top, int count = -1)
{
    // The layout is an 8-byte header, the objects, the offset table and a 32-byte trailer. Offsets
    // take one byte, so the objects and the table's start have to stay below 256.
    QByteArray data("bplist00");
    QByteArray offsets;
    for (const QByteArray &object : objects) {
        // Taken before the object is appended, so it is the object's own start; the first one is
        // at 8, right after the header.
        offsets.append(char(data.size()));
        data.append(object);
    }
    const int table = int(data.size());
    data.append(offsets);
    // The trailer ends in three big-endian numbers of eight bytes: object count, top object and
    // start of the offset table. All are small here, so only the last byte of each is set, at 15,
    // 23 and 31.
    QByteArray trailer(32, '\0');
    // The sizes in bytes of an offset and of an object reference.
    trailer[6] = 1;
    trailer[7] = 1;
    // A count passed in replaces the real one, so that a list can claim more objects than it
    // holds.
    trailer[15] = char(count < 0 ? int(objects.size()) : count);
    trailer[23] = char(top);
    trailer[31] = char(table);
    return data + trailer;
}

// Failures to open and to decode are reported here, with the reader's message; the caller still
// has to check that there is a colour.
std::optional<QColor> rootColor(const char *name)
{
    KeyedUnarchiver archive;
    QString error;
    EXPECT_TRUE(archive.open(fixture(name), &error)) << qPrintable(error);
    std::optional<QColor> color = archive.colorAt(archive.root());
    EXPECT_FALSE(archive.failed()) << qPrintable(archive.error());
    return color;
}

} // namespace

TEST(KeyedUnarchiverTest, ReadsThePlainValuesOfAnArchivedList)
{
    KeyedUnarchiver archive;
    QString error;
    ASSERT_TRUE(archive.open(fixture("values.bplist"), &error)) << qPrintable(error);
    const int root = archive.root();
    EXPECT_EQ(archive.className(root), QStringLiteral("NSArray"));
    EXPECT_TRUE(archive.isKindOf(root, QStringLiteral("NSObject")));
    const std::vector<int> items = archive.arrayElements(root);
    ASSERT_EQ(items.size(), 8u);
    // The reader answers with an optional, and an empty one is unequal to any number, so a missing
    // value fails here without being followed.
    EXPECT_EQ(archive.numberAt(items[0]), 7.0);
    EXPECT_EQ(archive.numberAt(items[1]), -3.0);
    EXPECT_EQ(archive.numberAt(items[2]), 2.5);
    EXPECT_EQ(archive.numberAt(items[3]), 1.0);
    EXPECT_EQ(archive.stringAt(items[4]), QStringLiteral("text"));
    EXPECT_EQ(archive.stringAt(items[5]), QStringLiteral("caf\u00e9 \u2192"));
    // Two to the 40th needs more than 32 bits but is still exact in a double.
    EXPECT_EQ(archive.numberAt(items[7]), double(1LL << 40));
    // Asking a text for a number gives no value, yet it does not count as damage: failed() stays
    // false on the next line.
    EXPECT_FALSE(archive.numberAt(items[4]));
    EXPECT_FALSE(archive.failed());
    EXPECT_EQ(archive.versionForClassName(QStringLiteral("NSArray")), 0);
}

TEST(KeyedUnarchiverTest, ReadsColoursOfEachSpace)
{
    struct Case
    {
        const char *file;
        QColor expected;
    };
    const Case cases[] = {
        {"rgb.bplist", QColor::fromRgbF(0.25f, 0.5f, 0.75f, 0.5f)},
        {"white.bplist", QColor::fromRgbF(0.5f, 0.5f, 0.5f)},
        {"cmyk.bplist", QColor::fromRgbF(1, 0, 0)},
        {"named.bplist", QColor::fromRgbF(0, 0, 0)},
    };
    for (const Case &c : cases) {
        const std::optional<QColor> color = rootColor(c.file);
        ASSERT_TRUE(color) << c.file;
        // rgba() rounds to 8 bits a channel, so tiny differences from the conversion between
        // colour spaces do not matter, nor does the way QColor stores the value.
        EXPECT_EQ(color->rgba(), c.expected.rgba()) << c.file;
    }
}

TEST(KeyedUnarchiverTest, ReadsFontsFromBothForms)
{
    for (const char *name : {"font.bplist", "font.xml"}) {
        KeyedUnarchiver archive;
        QString error;
        ASSERT_TRUE(archive.open(fixture(name), &error)) << qPrintable(error);
        const std::optional<QFont> font = archive.fontAt(archive.root());
        ASSERT_TRUE(font) << name;
        // The view compares the characters; comparing the two pointers would not tell the names
        // apart reliably.
        if (QByteArrayView(name) == "font.bplist") {
            EXPECT_EQ(font->family(), QStringLiteral("Helvetica"));
            EXPECT_TRUE(font->bold());
            EXPECT_TRUE(font->italic());
            EXPECT_DOUBLE_EQ(font->pointSizeF(), 24.5);
        } else {
            EXPECT_EQ(font->family(), QStringLiteral("Courier"));
            EXPECT_FALSE(font->bold());
            EXPECT_DOUBLE_EQ(font->pointSizeF(), 11);
        }
    }
}

TEST(KeyedUnarchiverTest, BinaryListsAssembledByHand)
{
    // An array of an integer, a real, a date, data and a UTF-16 text.
    const QByteArray list = assemble({QByteArray("\xA5\x01\x02\x03\x04\x05", 6), QByteArray("\x11\x01\x00", 3),
                                      QByteArray("\x23\x3F\xF8\x00\x00\x00\x00\x00\x00", 9),
                                      QByteArray("\x33\x41\xC0\x00\x00\x00\x00\x00\x00", 9),
                                      QByteArray("\x42\xAB\xCD", 3), QByteArray("\x61\x22\x60", 3)},
                                     0);
    QString error;
    const QVariantList values = BinaryPropertyList::read(list, &error).toList();
    ASSERT_EQ(values.size(), 5) << qPrintable(error);
    // The integer's two bytes, 01 00, are read with the high byte first: 1 * 256 + 0.
    EXPECT_EQ(values[0].toLongLong(), 256);
    EXPECT_EQ(values[1].toDouble(), 1.5);
    // A date is a real number of seconds counted from the start of 2001 in UTC. The one stored
    // here is 2 to the 29th, or 536,870,912.
    EXPECT_EQ(values[2].toDateTime(), QDateTime(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc()).addSecs(1 << 29));
    EXPECT_EQ(values[3].toByteArray(), QByteArray("\xAB\xCD"));
    EXPECT_EQ(values[4].toString(), QString(QChar(0x2260)));

    struct Bad
    {
        const char *what;
        QByteArray data;
    };
    // Each list breaks one rule and is otherwise well formed, except the last, which has no
    // trailer. The array that holds itself is object 0 with a reference to 0; the long text
    // announces 127 characters (7F) and brings two. The lengths are passed along because a literal
    // holding a zero byte would otherwise end there.
    const Bad bad[] = {
        {"an array that holds itself", assemble({QByteArray("\xA1\x00", 2)}, 0)},
        {"a reference past the end", assemble({QByteArray("\xA1\x05", 2)}, 0)},
        {"a top object past the end", assemble({QByteArray("\x09", 1)}, 3)},
        {"more objects than the offset table holds", assemble({QByteArray("\x09", 1)}, 0, 40)},
        {"a text longer than the data", assemble({QByteArray("\x5F\x10\x7F" "ab", 5)}, 0)},
        {"a dictionary keyed by a number", assemble({QByteArray("\xD1\x01\x01", 3), QByteArray("\x10\x01", 2)}, 0)},
        {"an unknown marker", assemble({QByteArray("\x70", 1)}, 0)},
        {"no trailer", QByteArray("bplist00\xA0")},
    };
    for (const Bad &b : bad) {
        QString message;
        // A refused list gives an invalid QVariant and a message, so a caller can tell it from a
        // list that is merely empty.
        EXPECT_FALSE(BinaryPropertyList::read(b.data, &message).isValid()) << b.what;
        EXPECT_FALSE(message.isEmpty()) << b.what;
    }
    // An offset that points into the offset table itself.
    QByteArray offset = assemble({QByteArray("\x09", 1)}, 0);
    // Byte 9 is the table's only entry: the header fills 0 to 7 and the object is at 8. The list
    // is 42 bytes long, so 40 lies inside the data but behind the objects, and a check against the
    // length alone would let it pass.
    offset[9] = char(40);
    EXPECT_FALSE(BinaryPropertyList::read(offset).isValid());
}

TEST(KeyedUnarchiverTest, DamagedArchivesFailWithAMessage)
{
    // Cut anywhere, the list loses its trailer or its closing elements.
    for (const char *name : {"values.bplist", "font.xml", "named.bplist"}) {
        const QByteArray whole = fixture(name);
        // Starts with no data at all and stops short of the full size, so the whole archive, which
        // would open, is not among the cuts.
        for (qsizetype cut = 0; cut < whole.size(); cut += 10) {
            KeyedUnarchiver archive;
            QString error;
            EXPECT_FALSE(archive.open(whole.left(cut), &error)) << name << " cut at " << cut;
            EXPECT_FALSE(error.isEmpty());
        }
    }
    struct Case
    {
        const char *what;
        QByteArray data;
        const char *message;
    };
    // The two messages belong to two steps: the data has to be a property list first, and that
    // list has to be a keyed archive second.
    const Case cases[] = {
        {"text", "just some text", "The data is not a property list."},
        {"a list that is no archive",
         "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>a</key><integer>1</integer></dict></plist>",
         "The property list is not a keyed archive."},
    };
    for (const Case &c : cases) {
        KeyedUnarchiver archive;
        QString error;
        EXPECT_FALSE(archive.open(c.data, &error)) << c.what;
        EXPECT_EQ(error, QString::fromLatin1(c.message)) << c.what;
    }
}

TEST(KeyedUnarchiverTest, ReferencesOutOfRangeAndCyclesAreTheArchivesError)
{
    // A named colour whose carried colour is itself, and a font whose name is past the end.
    const QByteArray xml = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
                           "<key>$archiver</key><string>NSKeyedArchiver</string>"
                           "<key>$top</key><dict><key>root</key><dict><key>CF$UID</key><integer>1</integer></dict></dict>"
                           "<key>$objects</key><array><string>$null</string>"
                           "<dict><key>NSColorSpace</key><integer>6</integer>"
                           "<key>NSColor</key><dict><key>CF$UID</key><integer>1</integer></dict>"
                           "<key>NSFont</key><dict><key>CF$UID</key><integer>2</integer></dict></dict>"
                           "<dict><key>NSName</key><dict><key>CF$UID</key><integer>99</integer></dict></dict>"
                           "</array></dict></plist>";
    KeyedUnarchiver archive;
    QString error;
    // Opening succeeds although both references are bad, as they are found only when a value is
    // read through them.
    ASSERT_TRUE(archive.open(xml, &error)) << qPrintable(error);
    // The root is object 1, and its NSColor entry refers to object 1 again, so following it would
    // not end.
    EXPECT_FALSE(archive.colorAt(archive.root()));
    EXPECT_EQ(archive.error(), QStringLiteral("The archive refers to itself in a cycle."));

    // A second reader on the same data, so that the error checked below comes from the font and
    // not from the colour read before.
    KeyedUnarchiver again;
    ASSERT_TRUE(again.open(xml, &error));
    // NSFont leads to object 2, whose NSName refers to 99, while the list holds only objects 0 to
    // 2.
    EXPECT_FALSE(again.font(again.root(), QStringLiteral("NSFont")));
    EXPECT_EQ(again.error(), QStringLiteral("The archive refers to an object that does not exist."));
}

TEST(KeyedUnarchiverTest, SettingsReadArchivedColoursAndFonts)
{
    UserDefaults &defaults = UserDefaults::standard();
    defaults.setValue(QStringLiteral("Archived colour"), fixture("white.bplist"));
    defaults.setValue(QStringLiteral("Archived font"), fixture("font.bplist"));
    // The first 60 bytes keep the header but lose the trailer, so the archive cannot be opened.
    defaults.setValue(QStringLiteral("Damaged colour"), fixture("white.bplist").left(60));
    EXPECT_EQ(defaults.colorForKey(QStringLiteral("Archived colour")), QColor::fromRgbF(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(defaults.fontForKey(QStringLiteral("Archived font")).family(), QStringLiteral("Helvetica"));
    // The settings report damage as an invalid colour; there is no message to ask for here.
    EXPECT_FALSE(defaults.colorForKey(QStringLiteral("Damaged colour")).isValid());
    // The defaults are shared with other tests, so the keys are taken out again.
    for (const char *key : {"Archived colour", "Archived font", "Damaged colour"})
        defaults.removeValue(QString::fromLatin1(key));
}
