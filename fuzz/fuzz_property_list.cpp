// The XML property-list reader: whatever it reads must be written and read back to the same
// value.
#include "FuzzSupport.h"

#include "platform/PropertyList.h"

#include <cstdio>
#include <cstdlib>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // fromRawData does not copy: the array borrows the caller's buffer, so it must not be kept
    // beyond this call.
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    QString error;
    const QVariant value = PropertyList::read(bytes, &error);
    // Input the reader refuses is an ordinary outcome, not a failed round trip.
    if (!value.isValid())
        return 0;
    const QByteArray written = PropertyList::write(value);
    QString again;
    const QVariant back = PropertyList::read(written, &again);
    // The comparison is between written texts, so the second write must repeat the first byte for
    // byte. `again` explains only a failed second read.
    if (!back.isValid() || PropertyList::write(back) != written) {
        fprintf(stderr, "round trip failed: %s\n%s\n", qUtf8Printable(again), written.constData());
        abort();
    }
    return 0;
}
