// What the running-solver monitor knows of the system's processes: the listing of the
// current user's solver processes, the command line of one of them, stopping one, and the
// results file a solver is writing, read back from its command line.
#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <QVariantMap>

class TaskWrapper;

namespace ProcessListing {

/// The shell pipeline that lists the current user's solver processes, one line each, in the
/// user-oriented format of ps (words: user, PID, %CPU, %MEM, VSZ, RSS, TTY, STAT, START,
/// TIME, command name).
QString listingCommand();

/// One dictionary per line of a listing, keyed "PID", "%CPU", "VSZ", "RSS", "STARTED", "TIME"
/// and "COMMAND" (a key only when the line has that word), sorted by process number.
QList<QVariantMap> parseListing(QStringView text);
/// Runs the listing through `runner` and parses it.
QList<QVariantMap> listSolvers(TaskWrapper &runner);

/// True for a process number that names one process: decimal digits only, above 0. The
/// numbers go to ps and kill as arguments, where "0" or "-1" would mean whole groups of
/// processes.
bool isProcessNumber(const QString &pid);

/// The text of the arguments field for a process whose command line is `commandLine` and whose
/// program name is `command`: "Arguments: " and what follows "/" + command + " " on that line,
/// else "Command arguments not found".
QString argumentsText(const QString &commandLine, const QString &command);
/// Reads the command line of process `pid` and answers the arguments field's text for it.
QString processArguments(TaskWrapper &runner, const QString &pid, const QString &command);

/// Sends process `pid` the terminate signal; false (and nothing run) for a number that is not
/// a process number. A process that has already ended is not reported.
bool killProcess(TaskWrapper &runner, const QString &pid);

/// The results file of the solver whose arguments field reads `fieldText`: the input path (from
/// the first word starting with "/"), cut before its "-XML" or else without its last four
/// characters, followed by ".mpm". Null when the text names no such path.
QString resultsPathForArguments(const QString &fieldText);

} // namespace ProcessListing
