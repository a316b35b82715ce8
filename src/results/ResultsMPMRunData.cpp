// The run data of MPM results: the background grid and point count, the custom-task flags, the
// global results file, the archive list with its record flag strings, and the particle sizes
// of the point-size side files.
#include "results/ResultsDocument.h"

#include "language/LocalizedMessage.h"
#include "language/NumericStart.h"
#include "language/StringHelpers.h"
#include "results/AsciiLineReader.h"
#include "results/ResultsLineWords.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QtDebug>

#include <algorithm>
#include <cmath>
#include <limits>

// The count of archive files found is a diagnostic, off unless asked for.
Q_LOGGING_CATEGORY(lcArchiveList, "corvanta.archivelist", QtWarningMsg)

namespace {

bool readableFile(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    return info.isFile() && info.isReadable();
}

/// The first word of a text as a real number; 0 when it is none.
double firstWordNumber(QStringView text)
{
    return zvq_numericStartOrZero(zvq_getFirstWord(text));
}

/// Reads the lines of a point-size side file after its three header lines, handing the fields
/// n, a, b and c of each to `line` (a, b and c are NaN when the line holds n alone). A file
/// shorter than 11 characters holds nothing. False, after logging why, when reading failed.
template <class LineHandler>
bool readSizeLines(const QString &path, LineHandler &&line)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qInfo("%s", qUtf8Printable(LocalizedMessage("Error reading point sizes file: %@", {file.errorString()})));
        return false;
    }
    if (file.size() < 11)
        return true;
    AsciiLineReader reader(file);
    QByteArrayView text;
    for (int header = 0; header < 3 && reader.nextLine(text); ++header) {
    }
    while (reader.nextLine(text)) {
        AsciiLineReader::Fields fields(text);
        qint64 n = 0;
        double a = NAN, b = NAN, c = NAN;
        if (!fields.readInt(&n))
            continue;
        if (!fields.readDouble(&a) || !fields.readDouble(&b) || !fields.readDouble(&c))
            a = b = c = NAN;
        line(n, a, b, c);
    }
    if (reader.failed()) {
        qInfo("%s", qUtf8Printable(LocalizedMessage("Error reading point sizes file: %@", {reader.errorString()})));
        return false;
    }
    return true;
}

} // namespace

QString ResultsDocument::readMPMRunData()
{
    const double lengthScale = m_units.lengthScale();
    qint64 pointCount = 0;
    const QString mass = resultsSection(u"FULL MASS MATRIX");
    if (!mass.isEmpty()) {
        pointCount = std::max(0, zvq_integerStart(zvq_getLastWord(getLine(mass, 2, 0))));
        const QString gridLine = getLine(mass, 3, 0);
        const QStringView kind = word(wordsOf(gridLine), 1);
        if (kind == u"Orthogonal" || kind == u"Structured" || kind == u"Unstructured") {
            const QList<QStringView> parts = QStringView(gridLine).split(u':');
            if (parts.size() >= 2) {
                const double x = firstWordNumber(parts[1]);
                const double y = parts.size() > 2 ? firstWordNumber(parts[2]) : x;
                const double z = parts.size() > 3 ? firstWordNumber(parts[3]) : std::min(x, y);
                const double m = std::min({x, y, z});
                // A side that reads as 0 (or as no number) gives no cell size rather than ratios
                // of infinity.
                if (m > 0.0 && std::isfinite(x) && std::isfinite(y) && std::isfinite(z))
                    m_grid = {m * lengthScale, x / m, y / m, z / m};
            }
        }

        m_hasPorePressure = false;
        m_arch.has3DSurfaces = false;
        const QString tasks = resultsSection(u"SCHEDULED CUSTOM TASKS");
        for (const QString &line : zvq_linesToArray(tasks)) {
            const QList<QStringView> words = wordsOf(line);
            if (word(words, 1) == u"Coupled" && word(words, 2) == u"pore")
                m_hasPorePressure = true;
            if (word(words, 1) == u"Archive" && word(words, 2) == u"3D" && word(words, 3) == u"crack")
                m_arch.has3DSurfaces = true;
        }
    }

    const QString global = resultsSection(u"ARCHIVED GLOBAL RESULTS");
    if (!global.isEmpty()) {
        const QString name = word(wordsOf(getLine(global, 2, 0)), 4).toString();
        const QString path = name.isEmpty() ? QString() : rootPath(name);
        if (!path.isNull()) {
            m_globalPath = path;
            addMoreArchives(path);
        }
    }

    if (resultsSection(u"ARCHIVED ANALYSIS RESULTS").isEmpty())
        return {};
    if (const QString failure = readArchiveList(); !failure.isNull())
        return failure;
    readPointSizes(pointCount);
    return {};
}

QString ResultsDocument::readArchiveList()
{
    const QString section = resultsSection(u"ARCHIVED ANALYSIS RESULTS");
    const QString root = word(wordsOf(getLine(section, 2, 0)), 4).toString();
    const QString rootFile = rootPath(root);
    m_archPath = rootFile.isEmpty() ? QString() : rootFile.chopped(1);
    const QString folder = rootFile.left(std::max<qsizetype>(0, rootFile.lastIndexOf(u'/')));

    const QString commands = rootPath(root + QStringLiteral("kvcmd"));
    if (readableFile(commands))
        addMoreArchives(commands);

    m_arch.setMpmOrder("nOYYYYYYYYY");
    m_arch.setCrackOrder("nO");
    const QString unsupported = LocalizedMessage("Archive format includes data not supported by this version of Corvanta");
    const QString flagLine = getLine(section, 3, 0);
    int firstRow = 6;
    if (!flagLine.isEmpty() && flagLine.front() == u'A') {
        const QByteArray mpmOrder = word(wordsOf(flagLine), 3).toLatin1();
        const QByteArray crackOrder = word(wordsOf(getLine(section, 4, 0)), 4).toLatin1();
        // A flag word longer than its field announces more than this reader knows.
        if (!m_arch.setMpmOrder(mpmOrder) || !m_arch.setCrackOrder(crackOrder))
            return unsupported;
        firstRow = 8;
    }
    MPMArchive::getArchiveSize(m_arch);
    if (m_arch.recSize == 0)
        return unsupported;

    m_archives.clear();
    const double timeScale = m_units.altTimeScale();
    int next = getLineIndex(section, firstRow, 0);
    while (next < section.size()) {
        const QString row = getLine(section, 0, next, &next);
        if (row.isEmpty() || !(row.front() == u' ' || row.front().isDigit()))
            continue;
        const QList<QStringView> words = wordsOf(row);
        bool stepRead = false;
        const int step = words.size() >= 3 ? words[0].toInt(&stepRead) : 0;
        double time = 0.0;
        qsizetype used = 0;
        if (!stepRead || !zvq_numericStart(words[1], &time, &used) || used != words[1].size())
            continue;
        const QString path = folder + u'/' + words[2].toString();
        if (readableFile(path))
            m_archives.push_back(MPMArchive::objectForStep(step, time * timeScale, path));
        else
            qInfo("%s", qUtf8Printable(LocalizedMessage("MPM archive file missing: %@", {path})));
    }
    if (m_archives.empty())
        return LocalizedMessage("None of the archived MPM files could be found.");
    qCInfo(lcArchiveList, "%s",
           qUtf8Printable(LocalizedMessage("Found %d readable MPM archive files", {qint64(m_archives.size())})));
    return {};
}

void ResultsDocument::readPointSizes(qint64 pointCount)
{
    m_pointDims.clear();
    const double h = 0.5 * m_units.lengthScale();
    // The side files and the point count only claim how many particles there are; a particle
    // the first archive cannot hold gets no list of its own, so a damaged file or count cannot
    // make the lists grow beyond what the archives take on disk.
    qint64 archived = std::numeric_limits<qint64>::max();
    if (!m_archives.empty() && m_arch.recSize > 0)
        archived = QFileInfo(m_archives.front()->filename()).size() / m_arch.recSize;
    auto notArchived = [](qint64 particle) {
        qInfo("%s", qUtf8Printable(LocalizedMessage("Error reading point sizes file: %@",
            {LocalizedMessage("particle %d is not in the archives", {particle})})));
    };

    // Without an archive root (results not yet in a file) there are no side files to read.
    const QString dimsPath = m_archPath.isEmpty() ? QString() : m_archPath + QStringLiteral("_PtDims.txt");
    if (readableFile(dimsPath)) {
        addMoreArchives(dimsPath);
        // Entries in line order while n is not negative; then groups: a negative n opens
        // group -n, and later lines add that group's sizes to the entry they name.
        bool entries = true;
        bool beyond = false;
        double group = 0.0;
        const bool read = readSizeLines(dimsPath, [&](qint64 n, double a, double b, double c) {
            if (n < 0) {
                entries = false;
                group = double(-n);
                return;
            }
            if (std::isnan(a))
                return;
            if (!entries) {
                if (n >= 1 && n <= m_pointDims.size())
                    m_pointDims.addGroup(n, group, a * h, b * h, c * h);
            } else if (m_pointDims.size() < archived) {
                m_pointDims.append(a * h, b * h, c * h);
            } else if (!beyond) {
                notArchived(archived + 1);
                beyond = true;
            }
        });
        if (!read)
            m_pointDims.clear();
    }
    if (!m_pointDims.isEmpty())
        return;

    // One quarter of the cell sides, or 1 without a cell size.
    double d[3] = {1.0, 1.0, 1.0};
    if (m_grid[0] > 0.0) {
        for (int i = 0; i < 3; ++i)
            d[i] = 0.25 * m_grid[0] * m_grid[i + 1];
    }
    m_pointDims.setDefault(pointCount, d[0], d[1], d[2]);

    const QString sizesPath = m_archPath.isEmpty() ? QString() : m_archPath + QStringLiteral("_PtSizes.txt");
    if (readableFile(sizesPath)) {
        addMoreArchives(sizesPath);
        bool beyond = false;
        // Sizes as fractions of the cell sides, for the particles a line names.
        const bool read = readSizeLines(sizesPath, [&](qint64 n, double a, double b, double c) {
            if (n < 1 || n > pointCount || std::isnan(a))
                return;
            if (n > archived) {
                if (!beyond)
                    notArchived(n);
                beyond = true;
                return;
            }
            m_pointDims.replace(n, a * 2.0 * d[0], b * 2.0 * d[1], c * 2.0 * d[2]);
        });
        if (!read) {
            m_pointDims.clear();
            m_pointDims.setDefault(pointCount, d[0], d[1], d[2]);
        }
    }
}
