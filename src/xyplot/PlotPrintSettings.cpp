#include "xyplot/PlotPrintSettings.h"

#include "xyplot/PlotArchive.h"

#include <QDataStream>
#include <QIODevice>
#include <QMarginsF>
#include <QSizeF>

namespace {

constexpr quint32 kMagic = 0x43565053; // "CVPS"
constexpr quint16 kVersion = 1;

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
    QDataStream in(data);
    in.setVersion(QDataStream::Qt_6_0);
    quint32 magic = 0;
    quint16 version = 0;
    in >> magic >> version;
    if (in.status() != QDataStream::Ok || magic != kMagic || version != kVersion)
        return std::nullopt;
    qint32 id = 0;
    QSizeF points;
    QString name;
    qint32 orientation = 0;
    QMarginsF margins;
    QVariantMap printer;
    in >> id >> points >> name >> orientation >> margins >> printer;
    if (in.status() != QDataStream::Ok || !in.atEnd() || points.width() <= 0 || points.height() <= 0)
        return std::nullopt;
    const QPageSize size = id == QPageSize::Custom || id < 0 || id > QPageSize::LastPageSize
                               ? QPageSize(points, QPageSize::Point, name)
                               : QPageSize(QPageSize::PageSizeId(id));
    PlotPrintSettings settings;
    settings.pageLayout = QPageLayout(size, orientation == QPageLayout::Landscape ? QPageLayout::Landscape
                                                                                 : QPageLayout::Portrait,
                                      margins, QPageLayout::Point);
    settings.printer = printer;
    return settings;
}
