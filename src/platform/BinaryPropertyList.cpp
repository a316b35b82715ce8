#include "platform/BinaryPropertyList.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QHash>
#include <QTimeZone>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

// The format, as this reader takes it. All numbers are big-endian.
//
//   "bplist00"                       8 bytes of magic
//   objects                          each begins with a marker byte: high nibble the kind,
//                                    low nibble a size or a count
//   offset table                     one offset per object, `offsetSize` bytes each, counted
//                                    from the start of the file
//   trailer (last 32 bytes)          6 unused bytes, `offsetSize` (1 byte), `refSize` (1 byte),
//                                    object count, top object, offset table's offset (8 bytes each)
//
// Markers: 0x00 null, 0x08 false, 0x09 true, 0x0F fill; 0x1n integer of 2^n bytes (1, 2 and 4
// bytes unsigned, 8 signed, 16 a 128-bit number of which we take values that fit 64 bits);
// 0x2n real of 2^n bytes (4 float, 8 double); 0x33 date, a double of seconds since 2001-01-01
// UTC; 0x4n data, 0x5n ASCII text, 0x6n UTF-16 text (n in 16-bit units); 0x8n UID of n + 1
// bytes; 0xAn array and 0xCn set of n object references (`refSize` bytes each); 0xDn dictionary
// of n key references followed by n value references. A count of 15 says that the true count
// follows as an integer object.
//
// An object may be referred to from several places (the reader decodes a container once and
// shares the value), but never from inside itself: a cycle is a damaged file.

namespace {

constexpr int kTrailerSize = 32;
constexpr int kHeaderSize = 8;
// Deeper nesting than this is no list anyone wrote; refusing it keeps a hostile file from
// exhausting the stack.
constexpr int kMaximumDepth = 512;

QString tr(const char *text)
{
    return QCoreApplication::translate("BinaryPropertyList", text);
}

class Reader
{
public:
    explicit Reader(const QByteArray &data)
        : m_data(reinterpret_cast<const uchar *>(data.constData()))
        , m_size(quint64(data.size()))
    {
    }

    QVariant run(QString *error)
    {
        QVariant result;
        if (readTrailer())
            result = object(m_top, 0);
        if (!m_message.isEmpty()) {
            if (error)
                *error = m_message;
            return {};
        }
        return result;
    }

private:
    const uchar *m_data;
    quint64 m_size;
    int m_offsetSize = 0;
    int m_refSize = 0;
    quint64 m_count = 0;
    quint64 m_top = 0;
    quint64 m_tableOffset = 0;
    // 0 not seen, 1 being read (a reference back to it is a cycle), 2 read.
    std::vector<uchar> m_state;
    QHash<quint64, QVariant> m_containers;
    QString m_message;

    QVariant fail(const QString &message)
    {
        if (m_message.isEmpty())
            m_message = message;
        return {};
    }

    quint64 bigEndian(quint64 at, int bytes) const
    {
        quint64 v = 0;
        for (int i = 0; i < bytes; ++i)
            v = (v << 8) | m_data[at + quint64(i)];
        return v;
    }

    static bool validWidth(int bytes) { return bytes == 1 || bytes == 2 || bytes == 4 || bytes == 8; }

    bool readTrailer()
    {
        if (m_size < quint64(kHeaderSize + kTrailerSize) || std::memcmp(m_data, "bplist00", kHeaderSize) != 0) {
            fail(tr("The data is not a binary property list."));
            return false;
        }
        const quint64 t = m_size - kTrailerSize;
        m_offsetSize = m_data[t + 6];
        m_refSize = m_data[t + 7];
        m_count = bigEndian(t + 8, 8);
        m_top = bigEndian(t + 16, 8);
        m_tableOffset = bigEndian(t + 24, 8);
        if (!validWidth(m_offsetSize) || !validWidth(m_refSize) || m_count == 0 || m_top >= m_count
            || m_tableOffset < kHeaderSize || m_tableOffset > t
            || m_count > (t - m_tableOffset) / quint64(m_offsetSize)) {
            fail(tr("The binary property list's offset table is damaged."));
            return false;
        }
        m_state.assign(m_count, 0);
        return true;
    }

    // The position of an object's marker, or 0 when its offset lies outside the objects.
    quint64 offsetOf(quint64 ref)
    {
        const quint64 at = bigEndian(m_tableOffset + ref * quint64(m_offsetSize), m_offsetSize);
        if (at < kHeaderSize || at >= m_tableOffset) {
            fail(tr("An object of the binary property list lies outside its data."));
            return 0;
        }
        return at;
    }

    // `bytes` more bytes from `at` lie before the offset table.
    bool fits(quint64 at, quint64 bytes)
    {
        if (at > m_tableOffset || bytes > m_tableOffset - at) {
            fail(tr("The binary property list is cut short."));
            return false;
        }
        return true;
    }

    // The count of a marker's low nibble; `at` moves past what was read.
    bool count(uchar info, quint64 &at, quint64 &n)
    {
        if (info != 0x0F) {
            n = info;
            return true;
        }
        if (!fits(at, 1))
            return false;
        const uchar marker = m_data[at++];
        const int bytes = 1 << (marker & 0x0F);
        if ((marker & 0xF0) != 0x10 || bytes > 8 || !fits(at, quint64(bytes))) {
            fail(tr("A length in the binary property list is damaged."));
            return false;
        }
        n = bigEndian(at, bytes);
        at += quint64(bytes);
        return true;
    }

    QVariant object(quint64 ref, int depth)
    {
        if (ref >= m_count)
            return fail(tr("The binary property list refers to an object that does not exist."));
        if (m_state[ref] == 1)
            return fail(tr("The binary property list refers to itself in a cycle."));
        if (depth > kMaximumDepth)
            return fail(tr("The binary property list is nested too deeply."));
        if (m_state[ref] == 2) {
            const auto it = m_containers.constFind(ref);
            if (it != m_containers.constEnd())
                return *it;
        }
        quint64 at = offsetOf(ref);
        if (!at)
            return {};
        m_state[ref] = 1;
        QVariant value = decode(ref, at, depth);
        m_state[ref] = 2;
        if (!m_message.isEmpty())
            return {};
        return value;
    }

    QVariant decode(quint64 ref, quint64 at, int depth)
    {
        const uchar marker = m_data[at++];
        const uchar info = marker & 0x0F;
        switch (marker >> 4) {
        case 0x0:
            if (marker == 0x08 || marker == 0x09)
                return marker == 0x09;
            // Null and fill stand for no value; an XML list has no element for them.
            return fail(tr("The binary property list holds a value of no kind."));
        case 0x1: {
            const int bytes = 1 << info;
            if (bytes > 16 || !fits(at, quint64(bytes)))
                return fail(tr("The binary property list is cut short."));
            if (bytes == 16) {
                if (bigEndian(at, 8) != 0 || bigEndian(at + 8, 8) > quint64(std::numeric_limits<qint64>::max()))
                    return fail(tr("An integer of the binary property list is too large."));
                return qlonglong(bigEndian(at + 8, 8));
            }
            return qlonglong(bigEndian(at, bytes));
        }
        case 0x2: {
            const int bytes = 1 << info;
            if ((bytes != 4 && bytes != 8) || !fits(at, quint64(bytes)))
                return fail(tr("A real of the binary property list is damaged."));
            if (bytes == 4) {
                const quint32 bits = quint32(bigEndian(at, 4));
                float f;
                std::memcpy(&f, &bits, 4);
                return double(f);
            }
            const quint64 bits = bigEndian(at, 8);
            double d;
            std::memcpy(&d, &bits, 8);
            return d;
        }
        case 0x3: {
            if (marker != 0x33 || !fits(at, 8))
                return fail(tr("A date of the binary property list is damaged."));
            const quint64 bits = bigEndian(at, 8);
            double seconds;
            std::memcpy(&seconds, &bits, 8);
            // Beyond some ten thousand years either way a date is damage, not a date.
            if (!(std::abs(seconds) < 3.0e11))
                return fail(tr("A date of the binary property list is damaged."));
            static const QDateTime epoch(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc());
            return epoch.addMSecs(qint64(seconds * 1000.0));
        }
        case 0x4: {
            quint64 n = 0;
            if (!count(info, at, n) || !fits(at, n))
                return {};
            return QByteArray(reinterpret_cast<const char *>(m_data + at), qsizetype(n));
        }
        case 0x5: {
            quint64 n = 0;
            if (!count(info, at, n) || !fits(at, n))
                return {};
            return QString::fromLatin1(reinterpret_cast<const char *>(m_data + at), qsizetype(n));
        }
        case 0x6: {
            quint64 n = 0;
            if (!count(info, at, n) || n > m_size / 2 || !fits(at, 2 * n))
                return {};
            QString text(qsizetype(n), Qt::Uninitialized);
            QChar *out = text.data();
            for (quint64 i = 0; i < n; ++i)
                out[i] = QChar(char16_t(bigEndian(at + 2 * i, 2)));
            return text;
        }
        case 0x8: {
            if (!fits(at, quint64(info) + 1) || info > 7)
                return fail(tr("A UID of the binary property list is damaged."));
            return QVariant::fromValue(PropertyListUid{bigEndian(at, info + 1)});
        }
        case 0xA:
        case 0xC: {
            quint64 n = 0;
            if (!count(info, at, n) || n > m_size || !fits(at, n * quint64(m_refSize)))
                return {};
            QVariantList list;
            list.reserve(qsizetype(n));
            for (quint64 i = 0; i < n; ++i) {
                QVariant item = object(bigEndian(at + i * quint64(m_refSize), m_refSize), depth + 1);
                if (!m_message.isEmpty())
                    return {};
                list.append(std::move(item));
            }
            m_containers.insert(ref, list);
            return list;
        }
        case 0xD: {
            quint64 n = 0;
            if (!count(info, at, n) || n > m_size || !fits(at, 2 * n * quint64(m_refSize)))
                return {};
            QVariantMap map;
            for (quint64 i = 0; i < n; ++i) {
                const QVariant key = object(bigEndian(at + i * quint64(m_refSize), m_refSize), depth + 1);
                if (!m_message.isEmpty())
                    return {};
                if (key.typeId() != QMetaType::QString)
                    return fail(tr("A dictionary key of the binary property list is not a text."));
                QVariant value = object(bigEndian(at + (n + i) * quint64(m_refSize), m_refSize), depth + 1);
                if (!m_message.isEmpty())
                    return {};
                map.insert(key.toString(), std::move(value));
            }
            m_containers.insert(ref, map);
            return map;
        }
        default:
            return fail(tr("The binary property list holds an object of an unknown kind."));
        }
    }

};

} // namespace

bool BinaryPropertyList::isBinary(const QByteArray &data)
{
    return data.startsWith("bplist00");
}

QVariant BinaryPropertyList::read(const QByteArray &data, QString *error)
{
    Reader reader(data);
    return reader.run(error);
}
