// Colour texts of any content: every colour read has its components within 0 to 1, and the
// text written for it reads back as the same colour (to the four decimals written).
#include "FuzzSupport.h"

#include "xyplot/ColorStrings.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void check(const QColor &color, const QString &input)
{
    float components[4];
    color.getRgbF(&components[0], &components[1], &components[2], &components[3]);
    for (float c : components) {
        if (!(c >= 0 && c <= 1)) {
            fprintf(stderr, "component %g of \"%s\" is outside 0 to 1\n", double(c), qUtf8Printable(input));
            abort();
        }
    }
    const QString written = ColorStrings::colorAsString(color);
    const QColor back = ColorStrings::colorFromString(written);
    if (ColorStrings::colorAsRGBAString(back) != ColorStrings::colorAsRGBAString(color)) {
        fprintf(stderr, "\"%s\" written as %s reads back as %s\n", qUtf8Printable(input), qUtf8Printable(written),
                qUtf8Printable(ColorStrings::colorAsRGBAString(back)));
        abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    check(ColorStrings::colorFromString(text), text);
    check(ColorStrings::colorFromStringWz(text), text);
    return 0;
}
