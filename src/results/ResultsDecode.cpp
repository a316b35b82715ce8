// The parse entry of the results document: the order of work, the units line, the analysis
// description, the counts and analysis type, the locator of table data and the switch to a
// smaller length unit for tiny meshes. The tables have files of their own.
#include "results/ResultsDocument.h"

#include "language/LocalizedMessage.h"
#include "language/StringHelpers.h"
#include "results/ResultsByteCursor.h"
#include "results/ResultsLineWords.h"
#include "results/Utf8Bytes.h"
#include "results/ResultsTableCursor.h"
#include "results/VKSFileError.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <new>
#include <optional>

namespace {

/// A count of the counts line: 0 when the word is no whole number (the tables then say what
/// they found), none when it is one that no count can be: below 0 or beyond an int.
std::optional<int> countOrZero(QStringView text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (ok)
        return value >= 0 ? std::optional<int>(value) : std::nullopt;
    const qsizetype first = text.startsWith(u'-') || text.startsWith(u'+') ? 1 : 0;
    if (first == text.size())
        return 0;
    for (qsizetype i = first; i < text.size(); ++i) {
        if (text[i] < u'0' || text[i] > u'9')
            return 0;
    }
    return std::nullopt;
}

/// A side-file name from the results names a file in the results folder, never one elsewhere.
bool staysInFolder(const QString &name)
{
    if (name.isEmpty() || QDir::isAbsolutePath(name))
        return false;
    const QStringList parts = name.split(QLatin1Char('/'));
    return !parts.contains(QLatin1String(".."));
}

} // namespace

QString ResultsDocument::decodeResults(bool checkRescale)
{
    if (m_resultParts.empty())
        return LocalizedMessage("These results have no sections to read.");
    try {
        clearResults();
        readUnitsLine();
        readAnalysisDescription();
        m_grid[0] = -1.0;
        if (const QString failure = readCountsAndType(); !failure.isNull())
            return failure;
        m_arch.is3D = is3D();
        if (const QString failure = readNodes(checkRescale); !failure.isNull())
            return failure;
        if (const QString failure = readElements(); !failure.isNull())
            return failure;
        if (const QString failure = readMaterials(); !failure.isNull())
            return failure;
        if (const QString failure = readBoundaryConditions(); !failure.isNull())
            return failure;
        if (isFEAAnalysis()) {
            if (const QString failure = readNodalDisplacements(); !failure.isNull())
                return failure;
            // FEA meshes are judged for the unit switch after the displacements, since those
            // widen the displaced mesh box.
            if (checkRescale && needsMeshRescaling())
                return QStringLiteral("rescale");
        } else if (const QString failure = readMPMRunData(); !failure.isNull()) {
            return failure;
        }
        if (isFEAAnalysis()) {
            if (const QString failure = readElementResults(); !failure.isNull())
                return failure;
            if (const QString failure = readAverageNodalStresses(); !failure.isNull())
                return failure;
        }
        m_totalEnergy = 0.0;
        if (isFEAAnalysis()) {
            if (const QString failure = readStrainEnergies(); !failure.isNull())
                return failure;
        }
    } catch (const VKSFileError &error) {
        return error.message();
    } catch (const std::bad_alloc &) {
        return LocalizedMessage("There is not enough memory to read these results.");
    }
    return {};
}

void ResultsDocument::readUnitsLine()
{
    QString units = QStringLiteral("_none_");
    const QString header = m_resultParts.front().contentOnce();
    ResultsTableCursor cursor(header);
    while (cursor.nextLine()) {
        const QStringView line = cursor.line();
        if (line.size() >= 11 && line.startsWith(u"Units:")) {
            units = line.mid(7).toString();
            break;
        }
    }
    m_units.setOutputUnits(units);
}

void ResultsDocument::readAnalysisDescription()
{
    const QString section = resultsSection(u"ANALYSIS DESCRIPTION");
    const QString title = getLine(section, 2, 0);
    m_analTitle = title.size() < 8 ? QStringLiteral("untitled") : title.mid(7);
    const QString user = getLine(section, 3, 0);
    m_analUser = user.size() < 7 ? QStringLiteral("unknown") : user.mid(6);
}

QString ResultsDocument::readCountsAndType()
{
    const QString section = resultsSection(u"NODES AND ELEMENTS");
    if (getLineIndex(section, 3, 0) >= section.size())
        return LocalizedMessage("Cannot read number of nodes and element");

    const QString countsLine = getLine(section, 2, 0);
    const QList<QStringView> counts = wordsOf(countsLine);
    const std::optional<int> nodes = countOrZero(word(counts, 2));
    const std::optional<int> elements = countOrZero(word(counts, 4));
    m_nnodes = nodes.value_or(0);
    m_nelems = elements.value_or(0);
    if (!nodes)
        return LocalizedMessage("The number of nodes (%@) is out of range.", {word(counts, 2).toString()});
    if (!elements)
        return LocalizedMessage("The number of elements (%@) is out of range.", {word(counts, 4).toString()});

    const QString typeLine = getLine(section, 3, 0);
    const QList<QStringView> words = wordsOf(typeLine);
    bool integer = false;
    (void)word(words, 4).toInt(&integer);
    const QStringView w5 = integer ? word(words, 5) : QStringView();
    const QStringView w6 = integer ? word(words, 6) : QStringView();
    const QStringView w7 = integer ? word(words, 7) : QStringView();
    const QStringView w8 = integer ? word(words, 8) : QStringView();

    if (w7 == u"Strain")
        m_np = w8 == u"MPM" ? 10 : 0;
    else if (w7 == u"Stress")
        m_np = w8 == u"MPM" ? 11 : 1;
    else if (w5 == u"Axisymmetric")
        m_np = w6 == u"MPM" ? 13 : 2;
    else if (w5 == u"3D")
        m_np = 12;
    else
        return LocalizedMessage("These results have an unknown analysis type.");
    return {};
}

QString ResultsDocument::extractDataFrom(const QString &section, QStringView after, QStringView oldAfter)
{
    QString sideFile;
    const QStringView data = locateData(section, after, oldAfter, sideFile);
    return sideFile.isNull() ? data.toString() : sideFile;
}

QByteArray ResultsDocument::readSideFile(QStringView rest)
{
    const QString name = rest.trimmed().toString();
    if (!staysInFolder(name))
        throw VKSFileError(LocalizedMessage(
            "Error reading archived file: %@",
            {LocalizedMessage("the name \"%@\" does not name a file in the folder of the results", {name})}));
    const QString path = rootPath(name);
    if (path.isNull())
        throw VKSFileError(LocalizedMessage(
            "Error reading archived file: %@",
            {LocalizedMessage("the results have no file yet, so \"%@\" has no folder", {name})}));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw VKSFileError(LocalizedMessage("Error reading archived file: %@", {file.errorString()}));
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw VKSFileError(LocalizedMessage("Error reading archived file: %@", {file.errorString()}));
    addMoreArchives(path);
    return bytes;
}

QStringView ResultsDocument::locateData(const QString &section, QStringView after, QStringView oldAfter,
                                        QString &sideFile)
{
    ResultsTableCursor cursor(section);
    if (!cursor.nextLine() || cursor.position() >= section.size())
        return section;
    while (cursor.nextLine()) {
        const QStringView line = cursor.line();
        if (line.startsWith(after) || (!oldAfter.isNull() && line.startsWith(oldAfter))) {
            // The line after the column heading is its underline.
            cursor.nextLine();
            return QStringView(section).mid(cursor.position());
        }
        if (line.size() >= 6 && line.startsWith(u"File:")) {
            sideFile = QString::fromLatin1(readSideFile(line.mid(5)));
            return sideFile;
        }
    }
    return section;
}

namespace {

/// Whether the line's bytes begin with the ASCII text `prefix`.
bool bytesStartWith(QByteArrayView line, QStringView prefix)
{
    if (line.size() < prefix.size())
        return false;
    for (qsizetype i = 0; i < prefix.size(); ++i) {
        if (char16_t(static_cast<unsigned char>(line[i])) != prefix[i].unicode())
            return false;
    }
    return true;
}

} // namespace

QByteArrayView ResultsDocument::locateTable(const ResultSection *section, QStringView after, QStringView oldAfter,
                                            QByteArray &sideFile, bool &utf8)
{
    // The column headings are ASCII: a line's bytes begin with one exactly when its text does.
    utf8 = true;
    const QByteArrayView bytes = section ? section->utf8() : QByteArrayView();
    ResultsByteCursor cursor(bytes, true);
    if (!cursor.nextLine() || cursor.position() >= bytes.size())
        return bytes;
    while (cursor.nextLine()) {
        const QByteArrayView line = cursor.line();
        if (bytesStartWith(line, after) || (!oldAfter.isNull() && bytesStartWith(line, oldAfter))) {
            cursor.nextLine();
            return bytes.sliced(cursor.position());
        }
        if (line.size() >= 6 && line.startsWith("File:")) {
            // At least six characters: five ASCII ones and at least one more byte.
            sideFile = readSideFile(Utf8Bytes::decode(line.sliced(5)));
            utf8 = false;
            return sideFile;
        }
    }
    return bytes;
}

bool ResultsDocument::needsMeshRescaling()
{
    const float largest = float(std::max({m_meshBounds.size.x, m_meshBounds.size.y, m_dispMeshBounds.size.x,
                                          m_dispMeshBounds.size.y}));
    int index;
    if (largest < 0.001f)
        index = 0;
    else if (largest < 1.0f)
        index = 1;
    else
        return false;
    // Only ever towards a smaller unit: a mesh between 1e-9 and 1e-6 mm measures below 1 in nm
    // and below 0.001 in μm, and would otherwise flip between the two on every parse.
    if (index >= m_units.lengthScaleIndex())
        return false;
    return m_units.setLengthScaleIndex(index);
}
