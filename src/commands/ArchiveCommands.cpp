// The archiving commands: where and when an MPM analysis saves its archives, which particle and
// crack quantities each archive record holds (the flag strings, which the results reader takes
// back from the results file to decode the records), the global results, and the result tables
// of an FEA analysis.
#include "commands/RunServer.h"

#include "language/LocalizedMessage.h"
#include "language/NumericStart.h"

namespace {

/// Which flag string a ToArchive word sets, at which position, and which bit of a bit-set
/// position (0 for a plain Y/N position).
struct ArchiveWord
{
    const char *word;
    bool crack;
    int position;
    int bit;
};

constexpr ArchiveWord archiveWords[] = {
    {"velocity", false, 2, 0},
    {"stress", false, 3, 0},
    {"strain", false, 4, 0},
    {"plasticstrain", false, 5, 0},
    {"externalwork", false, 7, 0},
    {"workenergy", false, 7, 0},
    {"temperature", false, 8, 0},
    {"plasticenergy", false, 9, 0},
    {"shearcomponents", false, 11, 0},
    {"strainenergy", false, 12, 0},
    {"history1", false, 13, 1},
    {"history2", false, 13, 2},
    {"history3", false, 13, 4},
    {"history4", false, 13, 8},
    {"concentration", false, 14, 0},
    {"porepressure", false, 14, 0},
    {"heatenergy", false, 15, 0},
    {"elementcrossings", false, 16, 0},
    {"rotstrain", false, 17, 0},
    {"damagenormal", false, 18, 0},
    {"lp", false, 19, 0},
    {"wp", false, 20, 0},
    {"history5", false, 21, 1},
    {"history6", false, 21, 2},
    {"history7", false, 21, 4},
    {"history8", false, 21, 8},
    {"history9", false, 21, 16},
    {"history10", false, 22, 1},
    {"history11", false, 22, 2},
    {"history12", false, 22, 4},
    {"history13", false, 22, 8},
    {"history14", false, 22, 16},
    {"history15", false, 23, 1},
    {"history16", false, 23, 2},
    {"history17", false, 23, 4},
    {"history18", false, 23, 8},
    {"history19", false, 23, 16},
    {"size", false, 24, 0},
    {"jintegral", true, 2, 0},
    {"stressintensity", true, 3, 0},
    {"czmdisp", true, 4, 0},
    {"traction1", true, 5, 1},
    {"traction2", true, 5, 2},
    {"traction3", true, 5, 4},
    {"traction4", true, 5, 8},
    {"traction5", true, 5, 16},
    {"traction6", true, 6, 1},
    {"traction7", true, 6, 2},
    {"traction8", true, 6, 4},
    {"traction9", true, 6, 8},
    {"traction10", true, 6, 16},
};

/// A bit-set position of a flag string: the set lives in the low bits of its character, counted
/// from the base character ("0" with four bits, the blank with five).
struct BitSet
{
    bool crack;
    int position;
    char16_t base;
    int value = 0; ///< the character code holding the set
    bool changed = false;
};

/// The set's character code: "N" the base alone, "Y" the base with bit 1, any other character
/// its own code (whose low bits carry the set).
int readBitSet(QChar c, char16_t base)
{
    if (c == u'N')
        return base;
    if (c == u'Y')
        return base + 1;
    return c.unicode();
}

/// The character written back for a set.
QChar writeBitSet(int value, char16_t base)
{
    if (value == base)
        return u'N';
    if (value == base + 1)
        return u'Y';
    return RunServer::xmlSafe(QChar(char16_t(value)));
}

const char *const outputQuantities[] = {"displacements", "forces", "elementstresses", "nodalstresses", "reactivities",
                                        "energy"};

} // namespace

QChar RunServer::xmlSafe(QChar c)
{
    if (c == u'&' || c == u'<' || c == u'>')
        return QChar(char16_t(c.unicode() + 64));
    return c;
}

void RunServer::doArchive(QStringList &command)
{
    if (!mustBeMPMFor(QStringLiteral("'Archive' command"), &command))
        return;
    QString path;
    if (!m_read.string(&path))
        return;
    if (path.isEmpty())
        path = QStringLiteral("results/data.");
    else if (!path.endsWith(u'.'))
        path += u'.';
    m_run.mpmArchPath = path;
    m_run.makeUnique = false;
    if (m_read.more())
        doArchivetime(command);
}

void RunServer::doArchiveunique(QStringList &command)
{
    doArchive(command);
    if (m_control.load() == RunRunning)
        m_run.makeUnique = true;
}

void RunServer::doArchivetime(QStringList &command)
{
    if (!mustBeMPMFor(QStringLiteral("'ArchiveTime' command"), &command))
        return;
    // Times are typed in ms in legacy units and written in s.
    const double scale = legacyUnitScaling(1000.0);
    ArchiveBlock block;
    double time = 0;
    if (!readDouble(&time, &block.timeEntity, &command))
        return;
    if (block.timeEntity.isEmpty())
        block.time = qMax(time, 0.0) / scale;
    if (m_read.more()) {
        double first = 0;
        if (!readDouble(&first, &block.firstEntity, &command))
            return;
        if (block.firstEntity.isEmpty())
            block.firstTime = first / scale;
    }
    if (m_read.more() && !m_read.intValue(&block.maxProps))
        return;
    m_run.archBlocks.append(block);
}

void RunServer::doGlobalarchivetime(QStringList &command)
{
    if (!mustBeMPMFor(QStringLiteral("'GlobalArchiveTime' command"), &command))
        return;
    double time = 0;
    QString entity;
    if (!readDouble(&time, &entity, &command))
        return;
    m_run.globArchTimeEntity = entity;
    m_run.globArchTime = entity.isEmpty() ? time : -1;
}

void RunServer::doGlobalarchive(QStringList &command)
{
    if (!mustBeMPMFor(QStringLiteral("'GlobalArchive' command"), &command))
        return;
    GlobalArchiveRequest request;
    if (!m_read.string(&request.type))
        return;

    if (m_read.remaining() == 1) {
        // A material, or for the reaction and heat quantities a boundary ID (negative).
        QString word;
        m_read.string(&word);
        const int material = readMatID(word);
        const bool byBoundary = (request.type.size() == 9 && request.type.startsWith(QLatin1StringView("reaction")))
            || request.type == QLatin1StringView("heatWatts");
        const int boundary = zvq_integerStart(word);
        if (material > 0) {
            request.code = material;
        } else if (byBoundary && boundary < 0) {
            request.code = boundary;
        } else {
            outputError(LocalizedMessage("Undefined material in 'GlobalArchive' command."), &command);
            return;
        }
    } else if (m_read.more()) {
        // A tracer particle at a point.
        double x = 0;
        double y = 0;
        double z = 0;
        bool valid = false;
        m_read.doubleValue_isValid(&x, &valid);
        if (!valid) {
            outputError(LocalizedMessage("Invalid tracer particle position in 'GlobalArchive' command."), &command);
            return;
        }
        m_read.doubleValue(&y);
        const bool threeD = m_read.more();
        if (threeD)
            m_read.doubleValue(&z);
        request.code = -10000;
        request.point = threeD ? QString::asprintf("%g,%g,%g", x, y, z) : QString::asprintf("%g,%g", x, y);
    }
    m_run.globArchive.append(request);
    if (m_read.more())
        doGlobalarchivetime(command);
}

void RunServer::doToarchive(QStringList &command)
{
    if (!mustBeMPMFor(QStringLiteral("'ToArchive' command"), &command))
        return;
    // The first ToArchive drops the default archiving: the commands list everything wanted.
    if (!m_run.toArchive) {
        m_run.toArchive = true;
        m_run.mpmOrder = QStringLiteral("iY") + QString(23, u'N');
        m_run.crackOrder = QStringLiteral("iY") + QString(5, u'N');
    }
    QString &particles = m_run.mpmOrder;
    QString &cracks = m_run.crackOrder;

    BitSet sets[] = {{false, 13, u'0'}, {false, 21, u' '}, {false, 22, u' '}, {false, 23, u' '},
                     {true, 5, u' '},   {true, 6, u' '}};
    for (BitSet &set : sets)
        set.value = readBitSet((set.crack ? cracks : particles)[set.position], set.base);

    while (m_read.more()) {
        QString word;
        m_read.string(&word);
        const QString lower = word.toLower();
        const ArchiveWord *found = nullptr;
        for (const ArchiveWord &entry : archiveWords) {
            if (lower == QLatin1StringView(entry.word)) {
                found = &entry;
                break;
            }
        }
        if (!found) {
            outputError(LocalizedMessage("Unknown option for MPM archiving (%@).", {word}), &command);
            return;
        }
        if (found->bit == 0) {
            (found->crack ? cracks : particles)[found->position] = u'Y';
            continue;
        }
        for (BitSet &set : sets) {
            if (set.crack == found->crack && set.position == found->position) {
                set.value |= found->bit;
                set.changed = true;
            }
        }
    }
    for (const BitSet &set : sets) {
        if (set.changed)
            (set.crack ? cracks : particles)[set.position] = writeBitSet(set.value, set.base);
    }
}

void RunServer::doOutput(QStringList &command)
{
    if (!mustBeFEAFor(QStringLiteral("'Output' command"), &command))
        return;
    if (m_run.outFlags.isNull())
        m_run.outFlags = QStringLiteral("YYYYNY");
    while (m_read.more()) {
        QString quantity;
        QString option;
        if (!m_read.string(&quantity) || !m_read.string(&option))
            return;
        option = option.toLower();
        QChar flag;
        if (option == QLatin1StringView("yes"))
            flag = u'Y';
        else if (option == QLatin1StringView("no"))
            flag = u'N';
        else if (option == QLatin1StringView("selected"))
            flag = u'C';
        else {
            outputError(LocalizedMessage("'Output' option must be 'yes', 'no', or 'selected'."), &command);
            return;
        }
        const QString lower = quantity.toLower();
        qsizetype position = -1;
        for (qsizetype i = 0; i < qsizetype(std::size(outputQuantities)); ++i) {
            if (lower == QLatin1StringView(outputQuantities[i]))
                position = i;
        }
        if (position < 0) {
            outputError(LocalizedMessage("Unrecognized 'Output' option."), &command);
            return;
        }
        m_run.outFlags[position] = flag;
    }
}
