// Older plot documents ("wzplt"), which were object archives: the root list of print settings
// and plot objects read back through each plot class's archived keys. They are read, never
// written; a plot read from one is saved as plot document text.
#pragma once

#include "xyplot/PlotPrintSettings.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class PlotHeader;
class PlotObject;

namespace PlotArchive {

/// The print settings and the plot objects of an archived plot, in list order.
struct Contents
{
    std::optional<PlotPrintSettings> printSettings;
    std::vector<std::shared_ptr<PlotObject>> objects;
};

/// True when the bytes of a "wzplt" file are an archive rather than plot document text.
bool isArchive(const QByteArray &data);

/// Reads an archived plot document whole; none with the reason in `error` when it is not one,
/// is damaged, or holds a class of a newer version. Nothing of a failed read remains.
std::optional<Contents> read(const QByteArray &data, QString *error);

/// Replaces the objects of a display list with those read (ids given afresh) and hands the
/// frame's archived comments to the list.
void install(PlotHeader &plot, const Contents &contents);

/// Print settings archived as a keyed archive (the older print settings of plot document text
/// and of the user defaults); none when the data is not such an archive.
std::optional<PlotPrintSettings> printSettings(const QByteArray &data);

} // namespace PlotArchive
