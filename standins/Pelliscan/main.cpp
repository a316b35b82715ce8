// Pelliscan stand-in: extracts particle quantities from archive files into text files.
#include "standins/Pelliscan/ParticleQuantity.h"
#include "standins/common/StandinRun.h"
#include "standins/writer/ArchiveReader.h"
#include "standins/writer/ResultsTextWriter.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cstdio>

using namespace standin;

namespace {

const QString kProgram = QStringLiteral("Pelliscan");

// A null problem marks a usable request. parse stores the text of what is wrong there, and main
// tests it before any archive is opened.
struct Request {
    QString root = QStringLiteral("ParticleData");
    bool verbose = false;
    QStringList quantities;
    QStringList ignoredOptions;
    QStringList archives;
    QString problem;
};

/// "-o" and "-q" take a value. A single dash followed by letters among V, P and s is a set of
/// flags (V lists each file written; P and s change nothing here). Any other option takes the
/// next word as its value when that word is neither an option nor an existing file, so that
/// the archive files that end the line stay archives.
Request parse(const QStringList &args)
{
    Request r;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        // Both options read the word after them, so the check below for a missing word keeps
        // args.at(++i) in range. The value is taken whatever it looks like: "-o -q" makes "-q" the
        // root.
        const bool valued = a == QLatin1String("-o") || a == QLatin1String("-q");
        if (valued && i + 1 >= args.size()) {
            r.problem = QStringLiteral("%1 needs a value").arg(a);
            return r;
        }
        if (a == QLatin1String("-o")) {
            r.root = args.at(++i);
        } else if (a == QLatin1String("-q")) {
            // Repeated -q options add up, and their order becomes the order of the columns in the
            // table.
            r.quantities.append(args.at(++i));
        } else if (a.size() > 1 && a.startsWith(QLatin1Char('-'))) {
            const QString letters = a.mid(1);
            // The word counts as flags only when all its letters are known: "-VP" sets verbose,
            // while "-Vx" falls through to the ignored options, V included. A lone "-" has no
            // letters and ends up among the archives.
            if (std::all_of(letters.begin(), letters.end(), [](QChar c) { return QStringLiteral("VPs").contains(c); })) {
                r.verbose = r.verbose || letters.contains(QLatin1Char('V'));
                continue;
            }
            // With an existing file run.5, "-d 3 run.5" gives the ignored option "-d 3" and the
            // archive run.5, while "-d run.5" gives "-d" alone and keeps the archive. Existence is
            // tested as the path stands, relative to the current folder.
            QString option = a;
            if (i + 1 < args.size() && !args.at(i + 1).startsWith(QLatin1Char('-')) && !QFileInfo::exists(args.at(i + 1)))
                option += QLatin1Char(' ') + args.at(++i);
            r.ignoredOptions.append(option);
        } else {
            r.archives.append(a);
        }
    }
    // The first failing test gives the message, so a missing archive is reported ahead of a
    // missing quantity.
    if (r.archives.isEmpty())
        r.problem = QStringLiteral("no archive files were given");
    else if (r.quantities.isEmpty())
        r.problem = QStringLiteral("no quantities were asked for (-q name)");
    else if (r.root.isEmpty())
        r.problem = QStringLiteral("the output root is empty");
    return r;
}

/// One tab-separated table per archive: a title row, then one row per material point.
QString extract(const Request &request, const QString &archive, StandinRun &run)
{
    // The error must be tested before the layout is dereferenced. A null return from this function
    // means success; other returns carry the message main reports.
    const ArchiveReader reader = ArchiveReader::fromFile(archive);
    if (!reader.error().isNull())
        return QStringLiteral("%1: %2").arg(archive, reader.error());
    const ArchiveLayout &layout = *reader.layout();
    QList<ParticleColumn> columns;
    // All names are resolved before a row is built, so one bad quantity fails the archive without
    // creating an output file. One name can add several columns.
    for (const QString &q : request.quantities) {
        QString problem;
        const QList<ParticleColumn> more = ParticleQuantity::columns(q, layout, &problem);
        if (!problem.isNull())
            return QStringLiteral("%1: %2").arg(archive, problem);
        columns += more;
    }

    QByteArray table = "particle";
    for (const ParticleColumn &c : columns)
        table += '\t' + c.title.toUtf8();
    table += '\n';
    // Particles are read by 0-based index but numbered from 1 in the first column.
    for (qsizetype i = 0; i < reader.particleCount(); ++i) {
        const ParticleRecord record = reader.particle(i);
        table += QByteArray::number(i + 1);
        for (const ParticleColumn &c : columns)
            table += '\t' + ResultsTextWriter::number(c.value(record));
        table += '\n';
    }
    // The archive's folder is dropped and its extension kept: root "out" and archive "runs/a.5"
    // give "out_a.5.txt".
    const QString output = QStringLiteral("%1_%2.txt").arg(request.root, QFileInfo(archive).fileName());
    // QSaveFile writes to a temporary file that commit puts in place, so a failed write leaves an
    // earlier table of that name as it was. The condition relies on short-circuit order: open,
    // write the whole table, then commit.
    QSaveFile file(output);
    if (!file.open(QIODevice::WriteOnly) || file.write(table) != table.size() || !file.commit())
        return QStringLiteral("cannot write %1: %2").arg(output, file.errorString());
    if (request.verbose)
        run.write(QStringLiteral("%1: %2 material points to %3\n").arg(archive).arg(reader.particleCount()).arg(output).toUtf8());
    return {};
}

} // namespace

int main(int argc, char **argv)
{
    restoreDefaultSignals();
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));
    const QString synopsis = QStringLiteral("[-VPs] [-o root] [-q quantity]... [option [value]]... archive...");
    const QStringList details{
        QStringLiteral("Writes, in the current folder, one tab-separated table root_ARCHIVE.txt per archive file"),
        QStringLiteral("with a row per material point and a column per quantity (mat, mass, velocity, velx,"),
        QStringLiteral("displacement, stress, sxx, strain, equivstrain, plasticstrain, work, heat, strerg, plerg,"),
        QStringLiteral("temp, conc, angz, hist1, ...). It reads only archives that the stand-in solver wrote.")};
    // Help is answered before the environment is read, so it works even when the run mode there is
    // invalid.
    if (args.isEmpty() || args.first() == QLatin1String("-h") || args.first() == QLatin1String("--help")) {
        const QByteArray text = StandinRun::usage(kProgram, synopsis, details).toLocal8Bit();
        std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
        return 0;
    }
    QString problem;
    const std::optional<RunMode> mode = StandinRun::modeFromEnvironment(&problem);
    if (!mode) {
        StandinRun::error(QStringLiteral("%1: %2").arg(kProgram, problem));
        return 2;
    }
    const Request request = parse(args);
    if (!request.problem.isNull()) {
        StandinRun::error(QStringLiteral("%1: %2\n%3").arg(kProgram, request.problem, StandinRun::usage(kProgram, synopsis, details)));
        return 2;
    }

    StandinRun run(kProgram, *mode);
    for (const QString &option : request.ignoredOptions)
        run.write(QStringLiteral("Option %1 has no effect in the stand-in\n").arg(option).toUtf8());
    // When the run mode writes no output, the archives are not even opened, and finish alone
    // decides the exit status.
    if (run.writesOutput()) {
        for (const QString &archive : request.archives) {
            problem = extract(request, archive, run);
            if (!problem.isNull()) {
                // Buffered standard output goes out before the error is reported, which keeps the
                // messages in order. The first failing archive ends the run with status 1; tables
                // already written for earlier archives stay.
                std::fflush(stdout);
                StandinRun::error(QStringLiteral("%1: %2").arg(kProgram, problem));
                return 1;
            }
        }
    }
    return run.finish();
}
