/*
 * Gathers version texts by running each solver without arguments and cutting its output into
 * lines. A solver that is missing or does not answer gets a message in place of its version, so
 * the other one is still asked. Both runs share one library text, and the first solver to name a
 * library settles it.
 */
#include "app/AboutInfo.h"

#include "app/AppInfo.h"
#include "app/PreferencesController.h"
#include "app/TaskWrapper.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

// Fills `version` (and `library` when still empty) from the solver at the key's path.
void readSolver(const char *key, const char *notFound, const char *silent, int waitMs, QString *version,
                QString *library)
{
    const QString path = PreferencesController::pathForBinary(QString::fromLatin1(key));
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        *version = QCoreApplication::translate("AppController", notFound);
        return;
    }
    // Solvers print their version when started without an input file; one that does not end
    // must not freeze the application.
    TaskWrapper task(nullptr);
    task.setShellArguments({path}, false, true);
    // Null output means the solver did not answer, while an empty answer is still parsed and gives
    // an empty version.
    const QString output = task.runAndGetTaskData(waitMs);
    if (output.isNull()) {
        *version = QCoreApplication::translate("AppController", silent);
        return;
    }
    QString second;
    // A local receives the library because versionLines resets its argument to null, which would
    // wipe what an earlier solver reported.
    AboutInfo::versionLines(output, version, &second);
    if (library->isNull() && !second.isNull())
        *library = second;
}

} // namespace

void AboutInfo::versionLines(const QString &output, QString *version, QString *library)
{
    const QStringList lines = output.split(QLatin1Char('\n'));
    *version = lines.value(0).trimmed();
    *library = QString();
    // With "Name 3.1" on the second line the library is "3.1". A lone "Name" gives an empty but
    // non-null text, which readSolver still counts as reported.
    if (lines.size() > 1 && !lines.at(1).trimmed().isEmpty()) {
        const QString second = lines.at(1).trimmed();
        const qsizetype blank = second.indexOf(QLatin1Char(' '));
        *library = blank < 0 ? QStringLiteral("") : second.mid(blank + 1).trimmed();
    }
}

AboutInfo AboutInfo::read(int waitMs)
{
    AboutInfo info;
    info.appVersion = QCoreApplication::translate("AppController", "Version %1")
                          .arg(AppInfo::value(QStringLiteral("CFBundleShortVersionString")).toString());
    readSolver("MPM Code Path", "TarvekMPM not found", "TarvekMPM not responding", waitMs, &info.mpmVersion,
               &info.xercesVersion);
    readSolver("FEA Code Path", "TarvekFEA not found", "TarvekFEA not responding", waitMs, &info.feaVersion,
               &info.xercesVersion);
    info.copyright = AppInfo::value(QStringLiteral("NSHumanReadableCopyright")).toString();
    return info;
}
