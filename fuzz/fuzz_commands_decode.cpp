// The commands-file decoder: any bytes either decode to a text or give none, and a text that
// decodes comes back unchanged when it is saved and decoded again.
#include "FuzzSupport.h"

#include "language/CommandDocument.h"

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
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString text = CommandDocument::decodeCommands(bytes);
    if (text.isNull())
        return 0;
    // What was read must read back the same once saved.
    const QString again = CommandDocument::decodeCommands(CommandDocument::encodeCommands(text));
    if (again != text) {
        fprintf(stderr, "saved text reads back differently (%lld against %lld units)\n", qlonglong(again.size()),
                qlonglong(text.size()));
        abort();
    }
    return 0;
}
