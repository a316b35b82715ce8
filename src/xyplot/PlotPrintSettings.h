// The print settings a plot document keeps in its file: the page layout and the printer's
// settings (name, copies, colour, duplex, resolution), archived into bytes of our own format.
#pragma once

#include <QByteArray>
#include <QPageLayout>
#include <QVariantMap>

#include <optional>

class PlotPrintSettings
{
public:
    /// The page: size, orientation and margins.
    QPageLayout pageLayout{QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(36, 36, 36, 36)};
    /// The printer's settings by name ("printerName", "copies", "colorMode", "duplex", "resolution").
    QVariantMap printer;

    /// The archived bytes.
    QByteArray archive() const;
    /// The settings of archived bytes; none when they are not ours, are damaged or hold
    /// anything but the page and the printer's settings named above.
    static std::optional<PlotPrintSettings> unarchive(const QByteArray &data);

    friend bool operator==(const PlotPrintSettings &, const PlotPrintSettings &) = default;
};
