// The archive step load: each input is the file of the first step of the stand-in's results
// set, loaded as the results window loads a step (ResultsDocument::readArchive).
#include "FuzzSupport.h"

#include "results/ResultsDocument.h"

#include <QFile>

#include <cstdio>
#include <cstdlib>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

// Parsed once by the initializer and reused for every input, so only the step load is repeated.
std::unique_ptr<ResultsDocument> document;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzSupport::initialize();
    FuzzSupport::copyStandinArchives((*argv)[0]);
    QFile results(FuzzSupport::standinResults((*argv)[0]) + QStringLiteral("/run.mpm"));
    if (!results.open(QIODevice::ReadOnly)) {
        fprintf(stderr, "no stand-in results at %s (run fuzz/seeds.sh)\n", qUtf8Printable(results.fileName()));
        abort();
    }
    document = std::make_unique<ResultsDocument>();
    // Places the document beside the copied "data/" folder, so that inputs overwrite the copies
    // and not the seeds.
    document->setFilePath(FuzzSupport::workFolder() + QStringLiteral("/run.mpm"));
    document->setResults(QString::fromUtf8(results.readAll()));
    const QString failure = document->decodeResults(false);
    // A null text means the decoding succeeded. The list must also hold an entry, because each
    // input uses archives().front().
    if (!failure.isNull() || document->archives().empty()) {
        fprintf(stderr, "the stand-in results do not parse: %s\n", qUtf8Printable(failure));
        abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Wraps the fuzzer's buffer without copying; it is valid only during this call.
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    // The input replaces the first archive's file on disk, then step 0 is loaded from it. If the
    // write fails, the input is skipped rather than an older file read.
    if (FuzzSupport::writeFile(document->archives().front()->filename(), bytes))
        document->readArchive(0);
    return 0;
}
