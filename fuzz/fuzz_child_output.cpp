// What Corvanta reads from the programs it starts: a solver's version text (its first two
// lines) and the process listing of the running-solver monitor, with the arguments field and
// the results path taken from a command line.
#include "FuzzSupport.h"

#include "app/AboutInfo.h"
#include "app/ProcessListing.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    QString version, library;
    AboutInfo::versionLines(text, &version, &library);
    for (const QVariantMap &process : ProcessListing::parseListing(text)) {
        const QString command = process.value(QStringLiteral("COMMAND")).toString();
        (void)ProcessListing::isProcessNumber(process.value(QStringLiteral("PID")).toString());
        const QString field = ProcessListing::argumentsText(text, command);
        (void)ProcessListing::resultsPathForArguments(field);
    }
    (void)ProcessListing::resultsPathForArguments(text);
    return 0;
}
