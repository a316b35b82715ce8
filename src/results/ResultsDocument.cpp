#include "results/ResultsDocument.h"

#include "language/LocalizedMessage.h"
#include "language/StringHelpers.h"
#include "mesh/PhysicalCoreCount.h"
#include "platform/UndoManager.h"
#include "platform/WholeFileRead.h"
#include "results/ArchivePrefetch.h"
#include "results/Utf8Bytes.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QtDebug>

#include <algorithm>
#include <cstring>

// Which file a document reads is for whoever looks for it, not for every batch run's standard error.
Q_LOGGING_CATEGORY(lcResultsFile, "corvanta.resultsfile", QtWarningMsg)

const QString ResultsDocument::MPMResultsType = QStringLiteral("VKSMPMResultsDocument");
const QString ResultsDocument::FEAResultsType = QStringLiteral("VKSFEAResultsDocument");
const QString ResultsDocument::MPMPackageType = QStringLiteral("VKSMPMResultsPackage");

ResultsDocument::ResultsDocument(QObject *parent)
    : Document(parent)
{
    m_arch.units = &m_units;
    m_arch.doc = this;
}

ResultsDocument::~ResultsDocument()
{
    clearResults();
}

// ---- reading


QString ResultsDocument::refusedTypeMessage(const QString &type)
{
    if (type == MPMPackageType)
        return LocalizedMessage("Corvanta does not yet support MPM packages.");
    if (type != MPMResultsType && type != FEAResultsType)
        return LocalizedMessage("The selected file has unrecognized file type.");
    return {};
}

bool ResultsDocument::readFromPath(const QString &path, const QString &type, QString *error)
{
    qCInfo(lcResultsFile, "readFromURL:%s", qUtf8Printable(path));
    if (const QString refused = refusedTypeMessage(type); !refused.isNull()) {
        *error = refused;
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = LocalizedMessage("The selected file's output results text could not be read.");
        return false;
    }
    QString failure;
    const QByteArray bytes = WholeFileRead::readAll(file, PhysicalCoreCount.load(), &failure);
    if (bytes.isNull()) {
        *error = LocalizedMessage("The selected file's output results text could not be read.");
        return false;
    }
    return readFromData(bytes, type, error);
}

bool ResultsDocument::readFromData(const QByteArray &data, const QString &type, QString *error)
{
    if (const QString refused = refusedTypeMessage(type); !refused.isNull()) {
        *error = refused;
        return false;
    }
    undoManager()->disableUndoRegistration();
    // Text that is not valid UTF-8 is no results text: it reads as empty, hence no sections.
    // The sections keep the bytes themselves rather than a decoded copy of twice their size.
    qsizetype begin = 0, end = 0;
    if (Utf8Bytes::textRange(data, &begin, &end))
        cutSections(data, begin, end);
    else
        m_resultParts.clear();
    undoManager()->enableUndoRegistration();
    return true;
}

// ---- sections

namespace {

/// The next "*****" in [from, end) of `text`, or -1. The search for single asterisks runs on
/// the fast vectorised path, and asterisks are rare in results texts outside the headings.
qsizetype nextHeadingMark(const char *text, qsizetype from, qsizetype end)
{
    while (from < end) {
        const void *found = std::memchr(text + from, '*', size_t(end - from));
        if (!found)
            return -1;
        const qsizetype p = static_cast<const char *>(found) - text;
        if (end - p >= 5 && std::memcmp(text + p, "*****", 5) == 0)
            return p;
        from = p + 1;
    }
    return -1;
}

/// Whether a line ends right before `at` (LF, CR, U+2028 or U+2029 in UTF-8).
bool lineEndsBefore(const char *text, qsizetype begin, qsizetype at)
{
    const char c = text[at - 1];
    if (c == '\n' || c == '\r')
        return true;
    return at - 3 >= begin && text[at - 3] == '\xE2' && text[at - 2] == '\x80'
           && (c == '\xA8' || c == '\xA9');
}

/// Whether a line ends at `at`.
bool lineEndsAt(const char *text, qsizetype at, qsizetype end)
{
    const char c = text[at];
    if (c == '\n' || c == '\r')
        return true;
    return c == '\xE2' && at + 2 < end && text[at + 1] == '\x80' && (text[at + 2] == '\xA8' || text[at + 2] == '\xA9');
}

} // namespace

void ResultsDocument::setResults(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    cutSections(bytes, 0, bytes.size());
}

void ResultsDocument::cutSections(const QByteArray &bytes, qsizetype begin, qsizetype end)
{
    std::vector<ResultSection> parts;
    const char *text = bytes.constData();
    QString pending = QStringLiteral("HEADER");
    qsizetype start = begin;
    qsizetype search = begin;
    while (end > begin) {
        const qsizetype p = nextHeadingMark(text, search, end);
        if (p < 0) {
            parts.emplace_back(pending, bytes, start, end - start);
            break;
        }
        parts.emplace_back(pending, bytes, start, p - start);

        // The heading names the section that starts at p: the name follows the first point
        // (after one more character), unless a program's letter comes first, which marks the
        // line that ends a run.
        qsizetype lineStart = p;
        while (lineStart > begin && !lineEndsBefore(text, begin, lineStart))
            --lineStart;
        qsizetype lineEnd = p;
        while (lineEnd < end && !lineEndsAt(text, lineEnd, end))
            ++lineEnd;
        const QString line = Utf8Bytes::decode(QByteArrayView(text + lineStart, lineEnd - lineStart));
        QString name;
        bool terminal = false;
        for (qsizetype i = 6; i < line.size(); ++i) {
            const QChar c = line.at(i);
            if (c == u'T' || c == u'D' || c == u'C' || c == u'J') {
                parts.emplace_back(line.mid(i), line);
                terminal = true;
                break;
            }
            if (c == u'.') {
                name = line.mid(i + 2);
                break;
            }
        }
        // Text after a terminal line or a heading without a name belongs to no section.
        if (terminal || name.isEmpty())
            break;
        // "NODAL POINT COORDINATES (in mm)" is the section NODAL POINT COORDINATES. A name that
        // starts with its parenthesis keeps it, having nothing before it to drop.
        const qsizetype paren = name.indexOf(u'(');
        if (paren > 0 && name.endsWith(u')'))
            name.truncate(paren - 1);

        pending = name;
        start = p;
        search = p + 5;
        if (search >= end)
            break;
    }
    m_resultParts = std::move(parts);
}

const ResultSection *ResultsDocument::findSection(QStringView key) const
{
    for (const ResultSection &section : m_resultParts) {
        if (section.name().startsWith(key))
            return &section;
    }
    return nullptr;
}

QString ResultsDocument::resultsSection(QStringView key) const
{
    const ResultSection *section = findSection(key);
    return section ? section->contentOnce() : QLatin1String("");
}

QString ResultsDocument::results() const
{
    return Utf8Bytes::decode(resultsUtf8());
}

QByteArray ResultsDocument::resultsUtf8() const
{
    qsizetype size = 0;
    for (const ResultSection &section : m_resultParts)
        size += section.utf8().size() + 2;
    QByteArray text;
    text.reserve(size);
    for (const ResultSection &section : m_resultParts) {
        text += section.utf8();
        text += "\n\n";
    }
    return text;
}

// ---- the model

void ResultsDocument::addResultsReader(const QObject *owner, std::function<void()> stopAndWait)
{
    removeResultsReader(owner);
    m_readers.emplace_back(owner, std::move(stopAndWait));
}

void ResultsDocument::removeResultsReader(const QObject *owner)
{
    std::erase_if(m_readers, [owner](const auto &reader) { return reader.first == owner; });
}

void ResultsDocument::clearResults()
{
    // An archive read ahead ends before the archive list and units it was read by go.
    dropPrefetch();
    // A reader's stop may serve main-thread calls that unregister readers: run a copy.
    const auto readers = m_readers;
    for (const auto &reader : readers) {
        const bool registered = std::any_of(m_readers.begin(), m_readers.end(),
                                            [&](const auto &r) { return r.first == reader.first; });
        if (registered)
            reader.second();
    }
    m_analTitle = QString();
    m_analUser = QString();
    // The glyphs and the particles go before the mesh they were made from.
    m_bcList = BCList();
    m_step = std::make_shared<LoadedArchiveStep>();
    m_materials = MaterialList();
    m_nodes = NodeList();
    m_elements = ElementList();
    m_archives.clear();
    m_cutShortNoted.clear();
    m_archiveNote = QString();
    m_pointDims.clear();
    m_moreArchives.reset();
    m_nnodes = 0;
    m_nelems = 0;
    m_currentLoaded = -1;
    m_currentStep = -1;
    m_hasPorePressure = false;
    m_totalEnergy = 0.0;
    std::fill(m_arch.feaResults, m_arch.feaResults + 5, 'N');
    m_arch.feaResults[5] = '\0';
}

QString ResultsDocument::rootPath(const QString &name) const
{
    const QString file = myFileName();
    if (file.isEmpty())
        return {};
    return QFileInfo(file).path() + QLatin1Char('/') + name;
}

void ResultsDocument::addMoreArchives(const QString &path)
{
    if (!m_moreArchives)
        m_moreArchives.emplace();
    // Loading a step again notes its side file again; the export takes each file once.
    if (!m_moreArchives->contains(path))
        m_moreArchives->append(path);
}

const Material *ResultsDocument::materialAt(int material) const
{
    return material >= 0 && size_t(material) < m_materials.size() ? m_materials[size_t(material)].get() : nullptr;
}

std::optional<std::array<double, 4>> ResultsDocument::axisRatios() const
{
    if (!(m_grid[0] > 0.0))
        return std::nullopt;
    return m_grid;
}

SideRange ResultsDocument::findSideRange() const
{
    if (!(m_grid[0] > 0.0))
        return Element::findElemSideRange(m_elements);
    const double largest = std::max({m_grid[1], m_grid[2], m_grid[3]}) * m_grid[0];
    return {float(m_grid[0]), float(largest)};
}
