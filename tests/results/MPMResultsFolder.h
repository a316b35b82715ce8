// An MPM results set on disk for the archive tests: the results text (the mesh of
// ResultsFixture with the run-data sections and the archive list) in a fresh folder, and the
// archive files of its steps under "data/run." written by the stand-ins' archive writer.
#pragma once

#include "ResultsFixtures.h"

#include "standins/writer/CrackRecord.h"
#include "standins/writer/ParticleRecord.h"

#include <QByteArray>
#include <QList>
#include <QString>

class ResultsDocument;

struct MPMResultsFolder
{
    struct Step
    {
        int step = 0;
        /// In file time units.
        double time = 0.0;
        QList<standin::ParticleRecord> particles;
        QList<standin::CrackRecord> cracks;
        /// False lists the step without writing its file.
        bool written = true;
    };

    explicit MPMResultsFolder(int np = 11);

    /// The mesh and sections of the text; the archive list is added by text().
    ResultsFixture fixture;
    QByteArray mpmOrder = "iYY";
    QByteArray crackOrder = "iY";
    /// Writes the two flag lines into the archive list.
    bool flagLines = true;
    int version = 6;
    /// Sections written before the archive list (mass matrix, custom tasks, global results).
    QString runSections;
    QList<Step> steps;

    /// Two particles of material 1 and, when asked, a crack of two segments, at `time`.
    static Step simpleStep(int step, double time, bool withCrack = false);

    const QString &folder() const { return m_folder; }
    QString resultsPath() const { return m_folder + QStringLiteral("/run.mpm"); }
    /// The archive root followed by `suffix` ("100", "_PtDims.txt", ...).
    QString rootPath(const QString &suffix) const { return m_folder + QStringLiteral("/data/run") + suffix; }
    QString archivePath(int step) const { return rootPath(QStringLiteral(".%1").arg(step)); }

    /// The results text with the archive list of the steps.
    QString text() const;
    /// Writes the archives of the steps (the results file is not needed by the parse).
    void writeArchives() const;
    /// Writes a side file under the archive root.
    void writeSideFile(const QString &suffix, const QByteArray &bytes) const;
    /// Writes the archives and parses the text into `document` as the results file of the
    /// folder; answers the parse's result.
    QString parse(ResultsDocument &document) const;

private:
    QString m_folder;
};
