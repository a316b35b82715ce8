// The archived print settings of a plot document alone: bytes of any content read as settings
// or refused, and settings read are written and read back equal.
#include "FuzzSupport.h"

#include "xyplot/PlotPrintSettings.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<PlotPrintSettings> settings = PlotPrintSettings::unarchive(bytes);
    if (!settings)
        return 0;
    const QByteArray written = settings->archive();
    const std::optional<PlotPrintSettings> back = PlotPrintSettings::unarchive(written);
    if (!back || !(*back == *settings) || back->archive() != written) {
        fprintf(stderr, "print settings read back %s: %s\n", back ? "differently" : "not at all",
                written.toHex().constData());
        abort();
    }
    return 0;
}
