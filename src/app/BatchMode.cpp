/*
 * Runs the command line's batch mode and turns the outcome into an exit status. Arguments are
 * sorted into options and files first, so a bad option stops the run before any file is touched.
 * Files are then handled in the order given, each by the first kind that fits: table or plot,
 * commands, results, and last any type the document controller can open. A failure in one file is
 * remembered and the rest still run, whereas an unreadable or unsupported file ends the run at
 * once.
 */
#include "app/BatchMode.h"

#include "app/BatchInterpretController.h"
#include "platform/Document.h"
#include "platform/DocumentController.h"
#include "results/ResultsBatch.h"
#include "xyplot/PlotBatch.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>

bool BatchMode::isRequested(const QStringList &arguments)
{
    // Matches the whole argument at any position, so the option may also follow the file names.
    return arguments.contains(QStringLiteral("--batch"));
}

QString BatchMode::usageText()
{
    return QCoreApplication::translate("BatchMode",
                                       "usage: corvanta [FILE...] [--new TITLE]\n"
                                       "       corvanta --batch FILE...\n"
                                       "       corvanta --batch --table FILE...\n"
                                       "       corvanta --help | --version\n"
                                       "  FILE...          opens commands (.kvcmd), results (.mpm, .fea) and plot files\n"
                                       "                   in windows (needs a display)\n"
                                       "  --new TITLE      opens an untitled document as the New menu's item TITLE does\n"
                                       "  --batch FILE...  works without windows: interprets each commands file and\n"
                                       "                   parses each results file, printing to standard output;\n"
                                       "                   prints the data of each plot file (.wzltj, .wzplt)\n"
                                       "  --table FILE...  imports each file as a data table and prints its data\n"
                                       "  --help           prints this text\n"
                                       "  --version        prints the version\n");
}

int BatchMode::run(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    QStringList files;
    bool tables = false;
    for (const QString &a : arguments) {
        if (a == QLatin1String("--batch"))
            continue;
        if (a == QLatin1String("--table")) {
            // Applies to every file, including those named before the option.
            tables = true;
            continue;
        }
        // Any other argument with a leading dash is taken for an option, so a file whose name
        // begins with one needs a path before it, such as "./-run.kvcmd".
        if (a.startsWith(QLatin1Char('-'))) {
            err << QCoreApplication::translate("BatchMode", "corvanta: unknown option %1").arg(a) << '\n'
                << usageText();
            return Unreadable;
        }
        files << a;
    }
    if (files.isEmpty()) {
        err << usageText();
        return Unreadable;
    }

    // Later successes never set this back: with three files of which only the first fails, the
    // answer is still Failed.
    int status = Success;
    for (const QString &file : files) {
        const QFileInfo info(file);
        // Checked per file as its turn comes, so output of the files before it has already been
        // printed. Given a good file, a missing one and another good one, the third is not
        // reached.
        if (!info.isFile() || !info.isReadable()) {
            err << QCoreApplication::translate("BatchMode", "corvanta: %1: the file cannot be read").arg(file) << '\n';
            err.flush();
            return Unreadable;
        }
        // Tables and plot documents are read into a plot and printed as Export Data writes them.
        if (tables || PlotBatch::isPlotFile(file)) {
            // The table option comes first in the choice, so with it even a plot file is imported
            // as a data table.
            if ((tables ? PlotBatch::printTableFile(file, out, err) : PlotBatch::printPlotFile(file, out, err)) != Success)
                status = Failed;
            out.flush();
            err.flush();
            continue;
        }
        // Commands files are interpreted as the Interpret command does, not opened.
        if (BatchInterpretController::isCommandsFile(file)) {
            const int interpreted = BatchInterpretController::interpretFile(file, out, err);
            // The file passed the check above but may still fail to open; this ends the run just
            // as that check does.
            if (interpreted == Unreadable)
                return Unreadable;
            if (interpreted != Success)
                status = Failed;
            continue;
        }
        // Results files are parsed and their section names listed.
        if (ResultsBatch::isResultsFile(file)) {
            if (ResultsBatch::listSections(file, out, err) != Success)
                status = Failed;
            continue;
        }
        DocumentController &controller = DocumentController::shared();
        // Asked before opening, so that an unsupported type ends the run while a supported file
        // that fails to load only counts as a failure.
        if (!controller.typeForFile(file)) {
            err << QCoreApplication::translate("BatchMode", "corvanta: %1: Corvanta cannot open files of this type")
                       .arg(file)
                << '\n';
            err.flush();
            return Unreadable;
        }
        QString error;
        Document *document = controller.openDocument(file, false, &error);
        if (!document) {
            err << file << ": " << error << '\n';
            status = Failed;
            continue;
        }
        // Opening is the whole test for such a file: nothing is printed, and it is closed before
        // the next file is taken.
        controller.closeDocument(document);
    }
    out.flush();
    err.flush();
    return status;
}
