// The analysis setup commands: what kind of analysis the commands describe (analysis and
// element type), its units, and what its solver input says about itself (title, user name,
// comments), plus the processor count of the solver run.
#include "commands/RunServer.h"

#include "language/LocalizedMessage.h"
#include "mesh/Element.h"

namespace {

constexpr RunServer::CodeWord analysisWords[] = {
    {QLatin1StringView("plane strain"), 0},
    {QLatin1StringView("plane strain fea"), 0},
    {QLatin1StringView("plane stress"), 1},
    {QLatin1StringView("plane stress fea"), 1},
    {QLatin1StringView("axisymmetric"), 2},
    {QLatin1StringView("axisymmetric fea"), 2},
    {QLatin1StringView("plane strain mpm"), 10},
    {QLatin1StringView("plane stress mpm"), 11},
    {QLatin1StringView("3d mpm"), 12},
    {QLatin1StringView("axisymmetric mpm"), 13},
    {QLatin1StringView("plane strain mpm+ps"), 110},
    {QLatin1StringView("plane stress mpm+ps"), 111},
    {QLatin1StringView("3d mpm+ps"), 112},
};

/// The codes the Analysis command takes as numbers; 113, the spin form of axisymmetric MPM, has
/// no word of its own.
bool isAnalysisCode(int code)
{
    return (code >= 0 && code <= 2) || (code >= 10 && code <= 13) || (code >= 110 && code <= 113);
}

constexpr RunServer::CodeWord elementWords[] = {
    {QLatin1StringView("3 node triangle"), 1},
    {QLatin1StringView("4 node quadrilateral"), 2},
    {QLatin1StringView("8 node quadrilateral"), 3},
    {QLatin1StringView("6 node triangle"), 4},
    {QLatin1StringView("4 node interface"), 5},
    {QLatin1StringView("6 node interface"), 6},
    {QLatin1StringView("8 node brick"), 7},
    {QLatin1StringView("9 node lagrange"), 8},
};

bool isOneOf(const QString &word, std::initializer_list<const char *> names)
{
    for (const char *name : names) {
        if (word == QLatin1StringView(name))
            return true;
    }
    return false;
}

} // namespace

void RunServer::doAnalysis(QStringList &command)
{
    if (m_run.npLocked) {
        outputError(LocalizedMessage("'Analysis' command not allowed. It must come earlier and there can only be one."),
                    &command);
        return;
    }
    QString word;
    if (!m_read.string(&word))
        return;
    // Any integer is read, and then held to the codes, because 113 has no word in the table.
    const int code = getCodeFor(word, analysisWords, true);
    if (code == CodeNotFound || !isAnalysisCode(code)) {
        outputError(LocalizedMessage("Analysis type (1st parameter) not recognized."), &command);
        return;
    }
    m_run.trackSpin = code >= 100;
    m_run.np = m_run.trackSpin ? code - 100 : code;

    // Without an element, MPM takes the one element its grid allows: the 4-node quadrilateral,
    // or in 3D the 8-node brick (the quadrilateral there would refuse a later Element command
    // naming the brick as incompatible).
    if (m_read.more())
        doElement(command);
    else if (m_run.np > 9 && m_run.lnameEl == 0)
        m_run.lnameEl = isThreeD() ? 7 : 2;
}

void RunServer::doElement(QStringList &command)
{
    QString word;
    if (!m_read.string(&word))
        return;
    const int code = getCodeFor(word, elementWords, false);
    if (code == CodeNotFound) {
        outputError(LocalizedMessage("Element type (2nd parameter) is not valid."), &command);
        return;
    }
    m_run.npLocked = true;
    const bool allowed = Element::allowedForType(code, m_run.np, m_run.lnameEl);
    m_run.lnameEl = code;
    if (!allowed)
        outputError(LocalizedMessage("Element type not allowed or incompatible with other elements."), &command);
}

void RunServer::doConsistentunits(QStringList &command)
{
    if (m_run.npLocked) {
        outputError(LocalizedMessage("'ConsistentUnits' command should come before analysis command."), &command);
        return;
    }
    if (m_run.hasConsistentUnits) {
        outputError(LocalizedMessage("Only one 'ConsistentUnits' command is allowed."), &command);
        return;
    }
    QString length = QStringLiteral("m");
    QString mass = QStringLiteral("kg");
    QString time = QStringLiteral("s");
    if (m_read.more()) {
        if (m_read.remaining() < 3) {
            outputError(LocalizedMessage("ConsistentUnits command must have 0 or 3 arguments"), &command);
            return;
        }
        m_read.string(&length);
        m_read.string(&mass);
        m_read.string(&time);
        length = length.toLower();
        mass = mass.toLower();
        time = time.toLower();
        if (!isOneOf(length, {"km", "m", "dm", "cm", "mm", "um", "micron", "nm"})) {
            outputError(LocalizedMessage("Length (#1) in ConsistentUnits command must be km, m, dm cm, mm um (or "
                                         "microns), or nm."),
                        &command);
            return;
        }
        if (!isOneOf(mass, {"kg", "g", "mg", "ug"})) {
            outputError(LocalizedMessage("Mass (#1) in ConsistentUnits command must be kg, g, mg, or ug."), &command);
            return;
        }
        if (!isOneOf(time, {"s", "sec", "ms", "msec", "us"})) {
            outputError(LocalizedMessage("Time (#3) in ConsistentUnits command must be s (or sec), ms (or msec), or us."),
                        &command);
            return;
        }
    }
    m_run.hasConsistentUnits = true;
    m_run.lengthU = length;
    m_run.massU = mass;
    m_run.timeU = time;
}

void RunServer::doTitle(QStringList &)
{
    if (m_read.more())
        m_read.string(&m_run.runTitle);
}

void RunServer::doName(QStringList &)
{
    if (m_read.more())
        m_read.string(&m_run.userName);
}

void RunServer::doComment(QStringList &command)
{
    m_read.doneReading();
    if (!m_run.description.isEmpty())
        m_run.description += u'\n';
    m_run.description += QStringLiteral("Comment: ") + command.mid(1).join(QStringLiteral(", "));
}

void RunServer::doProcessors(QStringList &)
{
    int count = 0;
    if (m_read.intValue(&count))
        setNumProcessors(count);
}
