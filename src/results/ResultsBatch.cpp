#include "results/ResultsBatch.h"

#include "results/ResultsDocument.h"

#include <QFileInfo>
#include <QTextStream>

namespace {
/// The display length unit moves at most twice (to μm, then to nm), so a parse asking for more
/// than that many repeats is not settling.
constexpr int MaxRescaleParses = 3;
} // namespace

bool ResultsBatch::isResultsFile(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("mpm") || suffix == QLatin1String("fea");
}

int ResultsBatch::listSections(const QString &path, QTextStream &out, QTextStream &err)
{
    const bool mpm = QFileInfo(path).suffix().toLower() == QLatin1String("mpm");
    ResultsDocument document;
    QString message = document.readFromFile(path, mpm ? ResultsDocument::MPMResultsType : ResultsDocument::FEAResultsType);
    if (message.isNull()) {
        message = document.decodeResults(true);
        for (int parse = 1; message == QLatin1String("rescale") && parse <= MaxRescaleParses; ++parse)
            message = document.decodeResults(true);
    }
    if (!message.isNull()) {
        err << path << ": " << message << '\n';
        err.flush();
        return 1;
    }
    for (const ResultSection &section : document.resultParts())
        out << section.name() << '\n';
    out.flush();
    return 0;
}
