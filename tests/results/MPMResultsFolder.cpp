/*
 * Builds the results text and the archive files of a small MPM run in a fresh temporary folder, so
 * that a test can set steps, orders and flags and hand the whole to a document. The text and the
 * archives are made from the same list of steps, which keeps the listed file names and the files
 * on disk in agreement. Parsing writes the archives first, then gives the document its path and
 * text, and only then decodes.
 */
#include "MPMResultsFolder.h"

#include "results/ResultsDocument.h"
#include "standins/writer/ArchiveLayout.h"
#include "standins/writer/ArchiveWriter.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

MPMResultsFolder::MPMResultsFolder(int np)
    : fixture(ResultsFixture::mpmMesh(np))
    , m_folder(TestEnvironment::makeTempFolder())
{
    // The archives go to "data/run.N", the root that text() announces, so the directory has to
    // exist before the first of them is written.
    QDir(m_folder).mkpath(QStringLiteral("data"));
}

MPMResultsFolder::Step MPMResultsFolder::simpleStep(int step, double time, bool withCrack)
{
    Step s;
    s.step = step;
    s.time = time;
    for (int i = 0; i < 2; ++i) {
        standin::ParticleRecord p;
        p.position[0] = 0.5 + i;
        p.position[1] = 0.5;
        p.velocity[0] = time;
        s.particles.append(p);
    }
    if (withCrack) {
        standin::CrackRecord first, second;
        first.startFlag = -1;
        second.startFlag = -2;
        second.position[0] = 1.0;
        s.cracks = {first, second};
    }
    return s;
}

QString MPMResultsFolder::text() const
{
    QString list = QStringLiteral("\n***** 20. ARCHIVED ANALYSIS RESULTS\n\nRoot file name: data/run.\n");
    if (flagLines) {
        list += QStringLiteral("Archive format: %1\nCrack archive format: %2\n")
                    .arg(QString::fromLatin1(mpmOrder), QString::fromLatin1(crackOrder));
    }
    list += QStringLiteral("\n    Step      Time  File\n----------------------\n");
    for (const Step &s : steps)
        list += QStringLiteral("%1  %2  run.%3\n").arg(s.step, 8).arg(s.time, 8).arg(s.step);
    // The list is added to a copy, so repeated calls do not pile up archive lists in the fixture.
    ResultsFixture f = fixture;
    f.moreSections += runSections + list;
    return f.text();
}

void MPMResultsFolder::writeArchives() const
{
    const standin::ArchiveLayout layout(mpmOrder, crackOrder, fixture.np == 12, version);
    for (const Step &s : steps) {
        // A step skipped here is still listed by text(), which gives the parse a name with no file
        // behind it.
        if (!s.written)
            continue;
        const QString error = standin::ArchiveWriter::writeFile(archivePath(s.step), layout, s.particles, s.cracks);
        EXPECT_TRUE(error.isNull()) << error.toStdString();
    }
}

void MPMResultsFolder::writeSideFile(const QString &suffix, const QByteArray &bytes) const
{
    ResultsFixtures::writeFile(m_folder + QStringLiteral("/data"), QStringLiteral("run") + suffix, bytes);
}

QString MPMResultsFolder::parse(ResultsDocument &document) const
{
    writeArchives();
    document.setFilePath(resultsPath());
    document.setResults(text());
    return document.decodeResults(false);
}
