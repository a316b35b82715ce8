/*
 * Builds, without running anything, the argument lists for two child processes and the quantity
 * text that feeds the second. The names offered and the default request are derived from the block
 * and history flags of an archive format; the request is edited as plain text with one entry per
 * line, then split into options when the extraction command is assembled. Both command lines start
 * with the program itself and pass file names through the same dash guard. The functions keep no
 * state between calls, so the caller must run the packing in the folder the relative names were
 * computed from.
 */
#include "results/ResultsExport.h"

#include "language/LocalizedMessage.h"
#include "results/ArchiveFormat.h"
#include "results/ArchiveOrderIndex.h"

#include <QFileInfo>
#include <QRegularExpression>

const QString ResultsExport::TarPath = QStringLiteral("/usr/bin/tar");

// A bare file name gives ".", so the result can be used as a working folder even when root has no
// directory part.
QString ResultsExport::archiveFolder(const QString &root)
{
    return QFileInfo(root).path();
}

QString ResultsExport::memberName(const QString &path, const QString &folder)
{
    QString name = path;
    // The slash is part of the prefix so that only whole folder names match: with folder "/a/b",
    // "/a/b/run.1" becomes "run.1" while "/a/bc/run.1" stays as it is. A folder already ending in
    // a slash, such as "/", must not get a second one.
    const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    // An empty folder would make the prefix "/" and strip the root slash of an absolute path,
    // hence the first test. A path outside the folder is kept whole.
    if (!folder.isEmpty() && name.startsWith(prefix))
        name.remove(0, prefix.size());
    // File names come from the results file; one that begins with a dash must not become an
    // option of the program it is handed to.
    if (name.startsWith(QLatin1Char('-')))
        name.prepend(QLatin1String("./"));
    return name;
}

QStringList ResultsExport::tarArguments(const QString &output, const QString &root, const QStringList &archives,
                                        const QStringList &moreArchives)
{
    const QString folder = archiveFolder(root);
    // The output path must directly follow -f, which takes the next argument as its value.
    QStringList arguments{TarPath, QStringLiteral("-c"), QStringLiteral("-f"), output, QStringLiteral("-z"),
                          QStringLiteral("-v"), memberName(QFileInfo(root).fileName(), QString())};
    for (const QString &path : moreArchives)
        arguments.append(memberName(path, folder));
    for (const QString &path : archives)
        arguments.append(memberName(path, folder));
    return arguments;
}

namespace {

// Appends one name for each selected bit, with bit 0 standing for number `first`: first 10 and bit
// 2 give "hist12".
void addBits(QStringList &names, char flag, int first, int bits)
{
    if (flag == 'N')
        return;
    for (int bit = 0; bit < bits; ++bit) {
        if (ArchiveFormat::selects(flag, bit))
            names.append(QStringLiteral("hist%1").arg(first + bit));
    }
}

} // namespace

// The order of the appends is the order of the returned list. Mass, material, displacement and
// angz are listed for every format; the rest depend on its flags or on 3D.
QStringList ResultsExport::quantityNames(const ArchiveFormat &format)
{
    using I = ArchiveOrderIndex;
    const auto has = [&](int position) { return format.hasParticleBlock(position); };
    const bool threeD = format.is3D;
    QStringList names{QStringLiteral("mat"), QStringLiteral("mass")};
    if (has(I::ParticleSizePos))
        names << QStringLiteral("meansize");
    if (has(I::VelocityPos))
        names << QStringLiteral("velocity") << QStringLiteral("velx") << QStringLiteral("vely") << QStringLiteral("velz");
    names << QStringLiteral("displacement") << QStringLiteral("dispx") << QStringLiteral("dispy")
          << QStringLiteral("dispz");
    // A tensor and its components; the out-of-plane shears only in 3D.
    const auto tensor = [&](const char *whole, const char *prefix) {
        // The whole tensor comes first, then its components: "stress" in 2D adds sxx, syy, szz and
        // sxy, and 3D adds sxz and syz, seven names in all.
        names << QLatin1String(whole);
        for (const char *component : {"xx", "yy", "zz", "xy"})
            names << QLatin1String(prefix) + QLatin1String(component);
        if (threeD)
            names << QLatin1String(prefix) + QLatin1String("xz") << QLatin1String(prefix) + QLatin1String("yz");
    };
    if (has(I::StressPos))
        tensor("stress", "s");
    if (has(I::StrainPos)) {
        tensor("strain", "e");
        names << QStringLiteral("equivstrain");
    }
    if (has(I::PlasticStrainPos))
        tensor("plasticstrain", "p");
    const std::pair<int, const char *> energies[] = {{I::WorkEnergyPos, "work"},    {I::HeatEnergyPos, "heat"},
                                                     {I::StrainEnergyPos, "strerg"}, {I::PlasticEnergyPos, "plerg"},
                                                     {I::TemperaturePos, "temp"},   {I::ConcentrationPos, "conc"}};
    for (const auto &[position, name] : energies) {
        if (has(position))
            names << QLatin1String(name);
    }
    if (threeD)
        names << QStringLiteral("angx") << QStringLiteral("angy");
    names << QStringLiteral("angz");
    const char first = format.mpmFlag(I::History1to4Pos);
    // For this block 'Y' is a single unnumbered entry, so it must be tested before the flag is
    // read as bits.
    if (first == 'Y')
        names << QStringLiteral("hist");
    else
        addBits(names, first, 1, 4);
    addBits(names, format.mpmFlag(I::History5to9Pos), 5, 5);
    addBits(names, format.mpmFlag(I::History10to14Pos), 10, 5);
    addBits(names, format.mpmFlag(I::History15to19Pos), 15, 5);
    return names;
}

// Each entry ends with a newline, so further lines can be appended directly. Only the first
// history block contributes here, unlike in the list of names.
QString ResultsExport::defaultQuantitySet(const ArchiveFormat &format)
{
    using I = ArchiveOrderIndex;
    const auto has = [&](int position) { return format.hasParticleBlock(position); };
    QString set;
    // The option has a line of its own: run into the next line it would swallow "mat".
    if (has(I::ParticleSizePos) && has(I::StrainPos))
        set += QStringLiteral("-U\n");
    set += QStringLiteral("mat\nmass\ndisplacement\n");
    const std::pair<int, const char *> optional[] = {
        {I::ParticleSizePos, "meansize\n"}, {I::VelocityPos, "velocity\n"},     {I::StressPos, "stress\n"},
        {I::StrainPos, "strain\n"},         {I::PlasticStrainPos, "plasticstrain\n"}, {I::TemperaturePos, "temp\n"},
        {I::ConcentrationPos, "conc\n"}};
    for (const auto &[position, line] : optional) {
        if (has(position))
            set += QLatin1String(line);
    }
    const char histories = format.mpmFlag(I::History1to4Pos);
    // 'Y' requests the first history alone; another flag except 'N' requests each selected one, so
    // bits 0 and 2 give hist1 and hist3.
    if (histories == 'Y') {
        set += QStringLiteral("hist1\n");
    } else if (histories != 'N') {
        for (int bit = 0; bit < 4; ++bit) {
            if (ArchiveFormat::selects(histories, bit))
                set += QStringLiteral("hist%1\n").arg(bit + 1);
        }
    }
    return set;
}

QString ResultsExport::addQuantity(const QString &request, const QString &title)
{
    const qsizetype at = request.indexOf(title);
    if (at >= 0) {
        const qsizetype after = at + title.size();
        // Checking the following character keeps a longer name from counting as a match: "hist1"
        // is not taken as present because of "hist12".
        if (after == request.size() || request[after] == QLatin1Char('\n') || request[after] == QLatin1Char('\r'))
            return request;
    }
    QString text = request;
    // A separator is added only where the last line is still open, so no blank line appears after
    // text that already ends in one.
    if (!text.isEmpty() && !text.endsWith(QLatin1Char('\n')) && !text.endsWith(QLatin1Char('\r')))
        text += QLatin1Char('\n');
    return text + title;
}

QString ResultsExport::extractArguments(const QString &tool, const QString &root, const QString &commands,
                                        const QStringList &archives, QStringList &arguments)
{
    arguments = {tool, QStringLiteral("-VPs"), QStringLiteral("-o"), root};
    static const QRegularExpression lineEnds(QStringLiteral("\r\n|\r|\n"));
    static const QRegularExpression blanks(QStringLiteral("[ \t]+"));
    for (const QString &line : commands.split(lineEnds)) {
        // Text ending in a newline splits into a final empty piece, which would otherwise become a
        // -q with an empty name.
        if (line.isEmpty())
            continue;
        if (!line.startsWith(QLatin1Char('-'))) {
            // The line is passed whole as one argument, blanks included; only dash lines are split
            // into words.
            arguments << QStringLiteral("-q") << line;
            continue;
        }
        const QStringList words = line.split(blanks, Qt::SkipEmptyParts);
        if (words.size() > 2) {
            // Words of earlier lines are already in the list, so it is emptied to leave no partial
            // command beside the message.
            arguments.clear();
            return LocalizedMessage("A dash (-) option has too many words");
        }
        arguments << words;
    }
    // Archives go last, reduced to bare file names, so they resolve only against the process's
    // working folder.
    for (const QString &path : archives)
        arguments << memberName(QFileInfo(path).fileName(), QString());
    return {};
}

// Only the solver's folder is used: "/opt/bin/solver" gives "/opt/bin/Pelliscan". Whether the tool
// exists there is not checked.
QString ResultsExport::extractToolPath(const QString &solverPath)
{
    return QFileInfo(solverPath).path() + QStringLiteral("/Pelliscan");
}
