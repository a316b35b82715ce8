/*
 * Turns a plot document or a data table file into exported text without a window. Both print
 * functions take the same path: read the whole file, fill a fresh plot that already has its basic
 * objects, then hand it to one shared printing step. The exported table goes to `out` and messages
 * go to `err`, so the output can be piped on its own. The int results serve as exit codes, 0 for
 * printed data and 1 for a failure.
 */
#include "xyplot/PlotBatch.h"

#include "platform/WholeFileRead.h"
#include "xyplot/PlotArchive.h"
#include "xyplot/PlotDataExport.h"
#include "xyplot/PlotHeader.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QTextStream>
#include <QThread>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("PlotBatch", text);
}

bool readAll(const QString &path, QByteArray *bytes, QTextStream &err)
{
    QFile file(path);
    QString error;
    if (file.open(QIODevice::ReadOnly))
        *bytes = WholeFileRead::readAll(file, QThread::idealThreadCount(), &error);
    // A null array counts as a failed read, while an array that is empty but not null passes; what
    // to make of too few bytes is left to the caller.
    if (!file.isOpen() || bytes->isNull()) {
        err << path << ": " << tr("the file cannot be read") << '\n';
        return false;
    }
    return true;
}

int printData(const QString &path, const PlotHeader &plot, QTextStream &out, QTextStream &err)
{
    const QString table = PlotDataExport::exportData(plot);
    // The export is empty only for a plot without data sets, since even a set without points still
    // yields the title lines.
    if (table.isEmpty()) {
        // What the window's Export Data says of a plot without data sets.
        err << path << ": " << PlotHeader::localized(QStringLiteral("Data export error")) << ": "
            << PlotHeader::localized(QStringLiteral("No data are available for exporting.")) << '\n';
        err.flush();
        return 1;
    }
    out << table;
    out.flush();
    return 0;
}

} // namespace

bool PlotBatch::isPlotFile(const QString &path)
{
    // Only the part after the last dot counts: "a.wzplt.txt" gives "txt" and is no plot file.
    const QString suffix = QFileInfo(path).suffix();
    return suffix.compare(u"wzltj", Qt::CaseInsensitive) == 0 || suffix.compare(u"wzplt", Qt::CaseInsensitive) == 0;
}

bool PlotBatch::readPlotText(const QByteArray &bytes, PlotHeader &plot, QString *error, QByteArray *printArchive)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(bytes);
    // Checked before the plot is touched, so a failed decode leaves it as it was.
    if (decoder.hasError()) {
        if (error)
            *error = tr("The file is not a plot document: it is not UTF-8 text.");
        return false;
    }
    const std::optional<QByteArray> archive = plot.loadTextRepresentation(text);
    if (printArchive)
        *printArchive = archive.value_or(QByteArray());
    return true;
}

int PlotBatch::printPlotFile(const QString &path, QTextStream &out, QTextStream &err)
{
    QByteArray bytes;
    if (!readAll(path, &bytes, err))
        return 1;
    PlotHeader plot;
    plot.addBasicObjects();
    QString error;
    const bool older = QFileInfo(path).suffix().compare(u"wzplt", Qt::CaseInsensitive) == 0;
    // The older extension alone does not settle the format: bytes not recognised as an archive go
    // on to the text reader below.
    if (older && bytes.size() >= 4 && PlotArchive::isArchive(bytes)) {
        const std::optional<PlotArchive::Contents> contents = PlotArchive::read(bytes, &error);
        if (contents)
            PlotArchive::install(plot, *contents);
        else
            err << path << ": " << error << '\n';
        return contents ? printData(path, plot, out, err) : 1;
    }
    // For an older file of, say, 3 bytes the first test short-circuits, so `error` stays empty and
    // the message for short files is chosen; a failed decode has already set its own reason.
    if ((older && bytes.size() < 4) || !readPlotText(bytes, plot, &error, nullptr)) {
        if (error.isEmpty())
            error = PlotHeader::localized(QStringLiteral("The file is too short to be a plot document."));
        err << path << ": " << error << '\n';
        return 1;
    }
    return printData(path, plot, out, err);
}

int PlotBatch::printTableFile(const QString &path, QTextStream &out, QTextStream &err)
{
    QByteArray bytes;
    if (!readAll(path, &bytes, err))
        return 1;
    PlotHeader plot;
    plot.addBasicObjects();
    QVariantMap info;
    if (!plot.readTable(bytes, &info)) {
        const QString reason = info.value(QStringLiteral("error")).toString();
        err << path << ": " << PlotHeader::localized(QStringLiteral("The selected file does not have a valid Brixholt table."));
        if (!reason.isEmpty())
            err << ' ' << reason;
        err << '\n';
        err.flush();
        return 1;
    }
    // A warning does not stop the import: it goes to `err`, and the result still depends on
    // whether there is data to print.
    if (info.contains(QStringLiteral("warning")))
        err << path << ": " << info.value(QStringLiteral("warning")).toString() << '\n';
    return printData(path, plot, out, err);
}
