// The keyed-archive reader as an older plot document ("wzplt") reaches it: the property list
// forms, the object graph, and the plot classes' archived keys. A plot that reads must install
// into a display list and write its text; the same bytes are also read as an archived colour,
// font and print settings, as the user defaults read them.
#include "FuzzSupport.h"

#include "platform/KeyedUnarchiver.h"
#include "platform/UserDefaults.h"
#include "xyplot/PlotArchive.h"
#include "xyplot/PlotDataExport.h"
#include "xyplot/PlotDefaults.h"
#include "xyplot/PlotHeader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::initialize();
    QVariantMap registration;
    PlotDefaults::setDefaults(registration);
    UserDefaults::standard().registerDefaults(registration);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    QString error;
    if (const std::optional<PlotArchive::Contents> contents = PlotArchive::read(bytes, &error)) {
        PlotHeader plot;
        PlotArchive::install(plot, *contents);
        (void)PlotDataExport::exportData(plot);
        (void)plot.documentText(QByteArray());
    }
    KeyedUnarchiver archive;
    if (archive.open(bytes, nullptr)) {
        const int root = archive.root();
        if (root >= 0) {
            (void)archive.colorAt(root);
            (void)archive.fontAt(root);
        }
    }
    (void)PlotArchive::printSettings(bytes);
    return 0;
}
