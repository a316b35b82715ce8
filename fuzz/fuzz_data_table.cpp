// A data table text of any content imported into a new plot (as file import, paste, drop and
// scripts do), then Export Data, the plot drawn into an image, and the same text re-read by
// the data editor into the first data set (PlotHeader::changeArray) and drawn again.
#include "FuzzPlotSupport.h"

#include "xyplot/PlotArray.h"
#include "xyplot/PlotDataExport.h"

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
    QVariantMap info;
    if (!plot.readTable(bytes, &info))
        return 0;
    (void)PlotDataExport::exportData(plot);
    FuzzPlotSupport::draw(plot);
    const std::vector<PlotArray *> sets = plot.dataSets();
    if (!sets.empty()) {
        (void)plot.changeArray(sets.front(), QString::fromUtf8(bytes));
        FuzzPlotSupport::draw(plot);
    }
    return 0;
}
