/*
 * Recognises results files by suffix and lists their sections, passing a read and then a decode
 * through one message that stays null while all goes well.
 */
#include "results/ResultsBatch.h"

#include "results/ResultsDocument.h"

#include <QFileInfo>
#include <QTextStream>

bool ResultsBatch::isResultsFile(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("mpm") || suffix == QLatin1String("fea");
}

int ResultsBatch::listSections(const QString &path, QTextStream &out, QTextStream &err)
{
    // Any suffix but mpm, even none, counts as FEA here, so test the path with isResultsFile
    // first.
    const bool mpm = QFileInfo(path).suffix().toLower() == QLatin1String("mpm");
    ResultsDocument document;
    QString message = document.readFromFile(path, mpm ? ResultsDocument::MPMResultsType : ResultsDocument::FEAResultsType);
    if (message.isNull())
        message = document.decodeResultsSettled();
    if (!message.isNull()) {
        err << path << ": " << message << '\n';
        err.flush();
        return 1;
    }
    // Reached only after both steps succeed, so a failed file writes nothing to `out`.
    for (const ResultSection &section : document.resultParts())
        out << section.name() << '\n';
    out.flush();
    return 0;
}
