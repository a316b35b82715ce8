// A plot document text of any content read into a new plot with its print settings block, then
// Export Data, the document written again (with the print settings read) and read into a second
// plot, and both drawn into an image.
#include "FuzzPlotSupport.h"

#include "xyplot/PlotBatch.h"
#include "xyplot/PlotDataExport.h"
#include "xyplot/PlotPrintSettings.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzPlotSupport::initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    PlotHeader plot;
    plot.addBasicObjects();
    QString error;
    QByteArray printArchive;
    if (!PlotBatch::readPlotText(bytes, plot, &error, &printArchive))
        return 0;
    const std::optional<PlotPrintSettings> settings = PlotPrintSettings::unarchive(printArchive);
    (void)PlotDataExport::exportData(plot);
    FuzzPlotSupport::draw(plot);

    const QString text = plot.documentText(settings ? settings->archive() : QByteArray());
    PlotHeader again;
    again.addBasicObjects();
    if (!PlotBatch::readPlotText(text.toUtf8(), again, &error, nullptr))
        return 0;
    FuzzPlotSupport::draw(again);
    return 0;
}
