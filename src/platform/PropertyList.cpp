/*
 * Turns XML property-list text into a QVariant tree and back. Reading goes through a Reader: run
 * finds the first value and hands it to readValue, which recurses through readDict and readArray
 * for nested ones. An invalid QVariant passed back up means failure, its reason held in the Reader
 * or its XML stream until run makes one message of it. Writing is the recursive writeValue, which
 * goes by the stored type, inside the fixed frame that write puts around it. The file functions
 * add opening, saving and their own messages.
 */
#include "platform/PropertyList.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

// Property lists come from files and from the update server; a nesting this deep is no list
// anyone wrote, and refusing it keeps a hostile file from exhausting the stack.
constexpr int kMaximumDepth = 256;

// Nothing in this file belongs to a QObject class, so there is no inherited tr and the translation
// context is named here.
QString tr(const char *text)
{
    return QCoreApplication::translate("PropertyList", text);
}

// One Reader parses one text once, since its stream only moves forward. On success each read
// method leaves the stream on the end element of the value it was called for; the loops in
// readDict and readArray depend on that to find the next sibling.
class Reader
{
public:
    explicit Reader(const QByteArray &data)
        : m_xml(data)
    {
    }

    QVariant run(QString *error)
    {
        QVariant result;
        bool inPlist = false;
        while (!m_xml.atEnd()) {
            m_xml.readNext();
            if (!m_xml.isStartElement())
                continue;
            // The plist wrapper is optional: a dict element gives the same map with or without it.
            // It is skipped once, so a plist inside a plist reaches readValue and is refused as
            // unknown.
            if (!inPlist && m_xml.name() == QLatin1String("plist")) {
                inPlist = true;
                continue;
            }
            // Only the first value is answered; elements after it are checked for form, not for
            // meaning.
            result = readValue(0);
            break;
        }
        // The rest must still be well formed: a cut-off file is not a list.
        while (result.isValid() && !m_xml.atEnd())
            m_xml.readNext();
        // A message from fail goes before the parser's own. An empty plist element sets neither,
        // so it gets the text below.
        if (m_message.isEmpty() && m_xml.hasError())
            m_message = m_xml.errorString();
        if (m_message.isEmpty() && !result.isValid())
            m_message = tr("The text holds no property list value.");
        if (!m_message.isEmpty()) {
            if (error)
                *error = tr("Line %1: %2").arg(m_xml.lineNumber()).arg(m_message);
            return {};
        }
        return result;
    }

private:
    QXmlStreamReader m_xml;
    QString m_message;

    bool fail(const QString &message)
    {
        // Keeps the first message, so that a later one cannot hide the original cause.
        if (m_message.isEmpty())
            m_message = message;
        return false;
    }

    // Reads the value whose start element the reader stands on, up to its end element.
    QVariant readValue(int depth)
    {
        // The outermost value has depth 0: a value inside 256 containers is still read, one inside
        // 257 is refused.
        if (depth > kMaximumDepth) {
            fail(tr("The property list is nested too deeply."));
            return {};
        }
        const QStringView name = m_xml.name();
        if (name == QLatin1String("dict"))
            return readDict(depth);
        if (name == QLatin1String("array"))
            return readArray(depth);
        if (name == QLatin1String("true") || name == QLatin1String("false")) {
            // Compared before the skip, because name is a view into the stream's data and does not
            // outlive the next move.
            const bool value = name == QLatin1String("true");
            m_xml.skipCurrentElement();
            return value;
        }
        // Copied for the same reason: readElementText moves the stream, and the tag is still
        // needed below. A child element inside a plain value is an XML error there, which run
        // reports in the parser's words.
        const QString tag = name.toString();
        const QString text = m_xml.readElementText();
        if (m_xml.hasError())
            return {};
        if (tag == QLatin1String("string"))
            return text;
        if (tag == QLatin1String("integer")) {
            bool ok = false;
            // Decimal and signed 64-bit: 9223372036854775807 is read, while one more, 1.5 or an
            // empty element fails.
            const qlonglong v = text.trimmed().toLongLong(&ok);
            if (!ok)
                fail(tr("'%1' is not an integer.").arg(text));
            return ok ? QVariant(v) : QVariant();
        }
        if (tag == QLatin1String("real")) {
            bool ok = false;
            const double v = text.trimmed().toDouble(&ok);
            if (!ok)
                fail(tr("'%1' is not a number.").arg(text));
            return ok ? QVariant(v) : QVariant();
        }
        if (tag == QLatin1String("date")) {
            // A time with an offset is converted, so 12:00+02:00 comes out as 10:00 UTC.
            QDateTime date = QDateTime::fromString(text.trimmed(), Qt::ISODate);
            if (!date.isValid())
                fail(tr("'%1' is not a date.").arg(text));
            return date.isValid() ? QVariant(date.toUTC()) : QVariant();
        }
        if (tag == QLatin1String("data")) {
            // Long data is usually broken into indented lines, and the strict decoding below would
            // abort on that white space. QUJD and REVG on two lines become QUJDREVG, which decodes
            // to ABCDEF. An empty element is a valid, empty byte array.
            QByteArray compact = text.toLatin1();
            compact.replace(' ', QByteArray()).replace('\n', QByteArray()).replace('\t', QByteArray()).replace('\r', QByteArray());
            auto decoded = QByteArray::fromBase64Encoding(compact, QByteArray::AbortOnBase64DecodingErrors);
            if (!decoded)
                fail(tr("The data element is not base 64 text."));
            return decoded ? QVariant(*decoded) : QVariant();
        }
        fail(tr("Unknown element <%1>.").arg(tag));
        return {};
    }

    QVariant readDict(int depth)
    {
        QVariantMap map;
        QString key;
        bool haveKey = false;
        // Keys and values alternate as siblings; haveKey tells which of the two must come next.
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == QLatin1String("key")) {
                if (haveKey) {
                    fail(tr("The key '%1' has no value.").arg(key));
                    return {};
                }
                key = m_xml.readElementText();
                haveKey = true;
                continue;
            }
            if (!haveKey) {
                fail(tr("A dictionary value has no key."));
                return {};
            }
            const QVariant value = readValue(depth + 1);
            // The reason is already recorded, so the failure is just passed up; one bad value
            // refuses the whole list.
            if (!value.isValid())
                return {};
            // A key given twice keeps its last value.
            map.insert(key, value);
            haveKey = false;
        }
        // Catches a key that is the last child, which the test inside the loop cannot see.
        if (haveKey) {
            fail(tr("The key '%1' has no value.").arg(key));
            return {};
        }
        // The loop ends on an XML error just as it does at the closing tag; without this test a
        // cut-off dictionary would pass as a shorter one. readArray ends the same way.
        return m_xml.hasError() ? QVariant() : QVariant(map);
    }

    QVariant readArray(int depth)
    {
        QVariantList list;
        while (m_xml.readNextStartElement()) {
            const QVariant value = readValue(depth + 1);
            if (!value.isValid())
                return {};
            list.append(value);
        }
        return m_xml.hasError() ? QVariant() : QVariant(list);
    }
};

// Writes exactly one element for any value. The stored type decides, so some types change on a
// round trip: an int comes back as qlonglong, a QStringList as QVariantList and a hash as a map.
void writeValue(QXmlStreamWriter &xml, const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QVariantMap: {
        const QVariantMap map = value.toMap();
        xml.writeStartElement(QStringLiteral("dict"));
        for (auto it = map.begin(); it != map.end(); ++it) {
            xml.writeTextElement(QStringLiteral("key"), it.key());
            writeValue(xml, it.value());
        }
        xml.writeEndElement();
        break;
    }
    case QMetaType::QVariantHash: {
        // Written in key order, like a map, so the same value always gives the same text.
        const QVariantHash hash = value.toHash();
        QVariantMap map;
        for (auto it = hash.begin(); it != hash.end(); ++it)
            map.insert(it.key(), it.value());
        writeValue(xml, map);
        break;
    }
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        xml.writeStartElement(QStringLiteral("array"));
        for (const QVariant &item : value.toList())
            writeValue(xml, item);
        xml.writeEndElement();
        break;
    }
    case QMetaType::Bool:
        xml.writeEmptyElement(value.toBool() ? QStringLiteral("true") : QStringLiteral("false"));
        break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        xml.writeTextElement(QStringLiteral("integer"), QString::number(value.toLongLong()));
        break;
    // Kept apart from the signed types, because values above 9223372036854775807 would turn
    // negative through toLongLong.
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        xml.writeTextElement(QStringLiteral("integer"), QString::number(value.toULongLong()));
        break;
    // asprintf ignores the locale, so the decimal sign is always a point; 0.1 is written as
    // 0.10000000000000001.
    case QMetaType::Double:
    case QMetaType::Float:
        // Seventeen digits, so that a real read back is the same double.
        xml.writeTextElement(QStringLiteral("real"), QString::asprintf("%.17g", value.toDouble()));
        break;
    case QMetaType::QDateTime:
        // This format has whole seconds only, so milliseconds are dropped.
        xml.writeTextElement(QStringLiteral("date"), value.toDateTime().toUTC().toString(Qt::ISODate));
        break;
    case QMetaType::QByteArray:
        xml.writeTextElement(QStringLiteral("data"), QString::fromLatin1(value.toByteArray().toBase64()));
        break;
    // An invalid QVariant also lands here and becomes an empty string element.
    default:
        xml.writeTextElement(QStringLiteral("string"), value.toString());
        break;
    }
}

} // namespace

QVariant PropertyList::read(const QByteArray &data, QString *error)
{
    Reader reader(data);
    return reader.run(error);
}

QVariant PropertyList::readFile(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // The two-argument arg fills both places at once, so a path that contains %2 stays as it
        // is.
        if (error)
            *error = tr("The file %1 could not be opened: %2").arg(path, file.errorString());
        return {};
    }
    // A parse failure gives the line in the text but not the path, unlike the message above.
    return read(file.readAll(), error);
}

QByteArray PropertyList::write(const QVariant &value)
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(-1); // one tab per level
    xml.writeStartDocument();
    xml.writeDTD(QStringLiteral("<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                                "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">"));
    xml.writeStartElement(QStringLiteral("plist"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
    // One value only, since run reads no more than the first.
    writeValue(xml, value);
    xml.writeEndElement();
    xml.writeEndDocument();
    return out;
}

QString PropertyList::writeFile(const QString &path, const QVariant &value)
{
    const QByteArray data = write(value);
    QSaveFile file(path);
    // The order matters: commit alone replaces the old file, and it is reached only after a
    // complete write. On an earlier failure the QSaveFile discards its temporary file and the old
    // one stays untouched.
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit())
        return tr("The file %1 could not be written: %2").arg(path, file.errorString());
    return {};
}
