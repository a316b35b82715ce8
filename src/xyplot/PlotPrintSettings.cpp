#include "xyplot/PlotPrintSettings.h"

#include "xyplot/PlotArchive.h"

#include <QDataStream>
#include <QIODevice>
#include <QMarginsF>
#include <QSizeF>

#include <cmath>

namespace {

constexpr quint32 kMagic = 0x43565053; // "CVPS"
constexpr quint16 kVersion = 1;
// Page and printer names are short; a longer text is not one we wrote.
constexpr quint32 kMaxTextBytes = 2048;
// About 35 m: larger sides are no page, and Qt rounds sides to whole points in an int.
constexpr double kMaxPagePoints = 1e5;

/// The printer settings kept, with the kind of value each holds.
struct PrinterField
{
    const char *key;
    QMetaType::Type type;
};
constexpr PrinterField kPrinterFields[] = {
    {"printerName", QMetaType::QString}, {"copies", QMetaType::Int}, {"colorMode", QMetaType::Int},
    {"duplex", QMetaType::Int},          {"resolution", QMetaType::Int},
};

/// Reads the archived fields one by one, refusing any length the data cannot hold, so that
/// damaged or foreign bytes cost no more than their own size.
class SettingsReader
{
public:
    explicit SettingsReader(const QByteArray &data)
        : m_in(data)
    {
        m_in.setVersion(QDataStream::Qt_6_0);
    }

    bool ok() const { return m_in.status() == QDataStream::Ok; }
    bool atEnd() const { return m_in.atEnd(); }

    template <class T>
    T number()
    {
        T value{};
        m_in >> value;
        return value;
    }

    /// A text as QDataStream writes it: its length in bytes (all ones for a null text), then
    /// UTF-16 in the stream's byte order.
    QString text()
    {
        const quint32 bytes = number<quint32>();
        if (!ok() || bytes == 0xFFFFFFFFu)
            return QString();
        if (bytes % 2 != 0 || bytes > kMaxTextBytes) {
            m_in.setStatus(QDataStream::ReadCorruptData);
            return QString();
        }
        QByteArray raw(qsizetype(bytes), Qt::Uninitialized);
        if (m_in.readRawData(raw.data(), int(bytes)) != int(bytes)) {
            m_in.setStatus(QDataStream::ReadPastEnd);
            return QString();
        }
        QString result(qsizetype(bytes / 2), Qt::Uninitialized);
        for (qsizetype i = 0; i < result.size(); ++i)
            result[i] = QChar(char16_t((uchar(raw[2 * i]) << 8) | uchar(raw[2 * i + 1])));
        return result;
    }

    /// The printer settings as a QVariantMap was written: the number of entries, then each key
    /// and its value (type id, null flag, value). Only the fields kept, with their kind of value.
    std::optional<QVariantMap> printer()
    {
        const quint32 count = number<quint32>();
        QVariantMap map;
        // Every entry takes bytes, so a false count ends at the end of the data.
        for (quint32 i = 0; ok() && i < count; ++i) {
            const QString key = text();
            const quint32 typeId = number<quint32>();
            number<qint8>(); // the null flag: the value follows either way
            const PrinterField *field = nullptr;
            for (const PrinterField &f : kPrinterFields) {
                if (key == QLatin1String(f.key))
                    field = &f;
            }
            if (!ok() || !field || typeId != quint32(field->type))
                return std::nullopt;
            if (field->type == QMetaType::QString)
                map.insert(key, text());
            else
                map.insert(key, number<qint32>());
        }
        if (!ok())
            return std::nullopt;
        return map;
    }

private:
    QDataStream m_in;
};

bool finiteMargins(const QMarginsF &m)
{
    return std::isfinite(m.left()) && std::isfinite(m.top()) && std::isfinite(m.right()) && std::isfinite(m.bottom());
}

} // namespace

QByteArray PlotPrintSettings::archive() const
{
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    const QPageSize size = pageLayout.pageSize();
    out << kMagic << kVersion << qint32(size.id()) << size.size(QPageSize::Point) << size.name()
        << qint32(pageLayout.orientation()) << pageLayout.margins(QPageLayout::Point) << printer;
    return out.status() == QDataStream::Ok ? data : QByteArray();
}

std::optional<PlotPrintSettings> PlotPrintSettings::unarchive(const QByteArray &data)
{
    // Older plot documents and settings hold print settings as a keyed archive.
    if (std::optional<PlotPrintSettings> keyed = PlotArchive::printSettings(data))
        return keyed;
    SettingsReader in(data);
    const quint32 magic = in.number<quint32>();
    const quint16 version = in.number<quint16>();
    if (!in.ok() || magic != kMagic || version != kVersion)
        return std::nullopt;
    const qint32 id = in.number<qint32>();
    const double width = in.number<double>();
    const double height = in.number<double>();
    const QString name = in.text();
    const qint32 orientation = in.number<qint32>();
    const double left = in.number<double>();
    const double top = in.number<double>();
    const double right = in.number<double>();
    const double bottom = in.number<double>();
    const QMarginsF margins(left, top, right, bottom);
    const std::optional<QVariantMap> printer = in.printer();
    // Written as "not above 0" so that a side that is not a number is refused too.
    if (!in.ok() || !in.atEnd() || !printer || !(width > 0 && width <= kMaxPagePoints)
        || !(height > 0 && height <= kMaxPagePoints) || !finiteMargins(margins))
        return std::nullopt;
    QPageSize size;
    if (id == QPageSize::Custom || id < 0 || id > QPageSize::LastPageSize) {
        size = QPageSize(QSizeF(width, height), QPageSize::Point, name);
        // A size that matches a standard one is that page, with its own name, as it is read
        // when written again.
        if (size.id() != QPageSize::Custom)
            size = QPageSize(size.id());
    } else {
        size = QPageSize(QPageSize::PageSizeId(id));
    }
    if (!size.isValid())
        return std::nullopt;
    PlotPrintSettings settings;
    settings.pageLayout = QPageLayout(size, orientation == QPageLayout::Landscape ? QPageLayout::Landscape
                                                                                 : QPageLayout::Portrait,
                                      margins, QPageLayout::Point);
    settings.printer = *printer;
    return settings;
}
