#include "results/ResultsDocument.h"

#include "language/LocalizedMessage.h"
#include "language/StringHelpers.h"
#include "platform/UndoManager.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStringDecoder>
#include <QtDebug>

#include <algorithm>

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
    return readFromData(file.readAll(), type, error);
}

bool ResultsDocument::readFromData(const QByteArray &data, const QString &type, QString *error)
{
    if (const QString refused = refusedTypeMessage(type); !refused.isNull()) {
        *error = refused;
        return false;
    }
    undoManager()->disableUndoRegistration();
    // Text that is not valid UTF-8 is no results text: it reads as empty, hence no sections.
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder.decode(data);
    if (decoder.hasError())
        text.clear();
    setResults(text);
    undoManager()->enableUndoRegistration();
    return true;
}

// ---- sections

namespace {

/// The next "*****" at or after `from`, or -1. A single-character search runs on the fast
/// vectorised path, and asterisks are rare in results texts outside the headings.
qsizetype nextHeadingMark(QStringView text, qsizetype from)
{
    static constexpr char16_t Mark[] = u"*****";
    for (qsizetype p = text.indexOf(u'*', from); p >= 0; p = text.indexOf(u'*', p + 1)) {
        if (text.mid(p, 5) == QStringView(Mark))
            return p;
    }
    return -1;
}

} // namespace

void ResultsDocument::setResults(const QString &text)
{
    std::vector<ResultSection> parts;
    const QStringView all(text);
    const qsizetype length = all.size();
    QString pending = QStringLiteral("HEADER");
    qsizetype start = 0;
    qsizetype search = 0;
    while (length > 0) {
        const qsizetype p = nextHeadingMark(all, search);
        if (p < 0) {
            parts.emplace_back(pending, all.mid(start));
            break;
        }
        parts.emplace_back(pending, all.mid(start, p - start));

        // The heading names the section that starts at p: the name follows the first point
        // (after one more character), unless a program's letter comes first, which marks the
        // line that ends a run.
        const QString line = getLine(all, 0, int(p));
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
        if (search >= length)
            break;
    }
    m_resultParts = std::move(parts);
}

QString ResultsDocument::resultsSection(QStringView key) const
{
    for (const ResultSection &section : m_resultParts) {
        if (section.name().startsWith(key))
            return section.content();
    }
    return QLatin1String("");
}

QString ResultsDocument::results() const
{
    qsizetype size = 0;
    for (const ResultSection &section : m_resultParts)
        size += section.content().size() + 2;
    QString text;
    text.reserve(size);
    for (const ResultSection &section : m_resultParts) {
        text += section.content();
        text += QLatin1String("\n\n");
    }
    return text;
}

// ---- the model

void ResultsDocument::clearResults()
{
    m_analTitle = QString();
    m_analUser = QString();
    // The glyphs and the particles go before the mesh they were made from.
    m_bcList = BCList();
    m_mpmPoints = MaterialPointList();
    m_mpmCracks = CrackList();
    m_materials = MaterialList();
    m_nodes = NodeList();
    m_elements = ElementList();
    m_archives.clear();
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
