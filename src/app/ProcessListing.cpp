/*
 * Builds ps and kill commands, runs them through the caller's TaskWrapper and turns the output
 * into dictionaries or display text. listSolvers feeds the output of listingCommand to
 * parseListing; a "PID" from there can go to processArguments or killProcess, which both check it
 * with isProcessNumber before running anything. The text from processArguments is in turn what
 * resultsPathForArguments expects, label included. Nothing is kept between calls, but each run
 * replaces the command set in the runner.
 */
#include "app/ProcessListing.h"

#include "app/TaskWrapper.h"
#include "language/LocalizedMessage.h"
#include "language/StringHelpers.h"

#include <algorithm>

namespace {

// Ties a dictionary key to the word it is read from, counting from 0: the user name is word 0 and
// therefore the PID word 1.
struct Column
{
    const char *key;
    int word;
    bool megabytes; ///< listed in KB, shown in MB
};

// Word positions in a line of the user-oriented ps format.
constexpr Column kColumns[] = {
    {"PID", 1, false},     {"%CPU", 2, false}, {"VSZ", 4, true},      {"RSS", 5, true},
    {"STARTED", 8, false}, {"TIME", 9, false}, {"COMMAND", 10, false},
};

// "2048" gives "2.00 MB"; a word that is no number counts as 0 and gives "0.00 MB".
QString megabytes(const QString &kilobytes)
{
    return QString::asprintf("%.2lf MB", kilobytes.toDouble() / 1024.0);
}

} // namespace

namespace ProcessListing {

QString listingCommand()
{
    // The pattern admits the other combinations of the letters as well; the "$" keeps other
    // programs whose names merely start like a solver's out.
    return QStringLiteral("/bin/ps uxc | grep 'Tarvek[MF][PE][MA]$'");
}

QList<QVariantMap> parseListing(QStringView text)
{
    QList<QVariantMap> processes;
    for (QStringView line : text.split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList words = zvq_notWhiteArgs(line);
        if (words.isEmpty())
            continue;
        QVariantMap process;
        for (const Column &c : kColumns) {
            // A short line loses the keys it has no words for instead of being read past its end.
            if (c.word < words.size())
                process.insert(QLatin1String(c.key), c.megabytes ? megabytes(words[c.word]) : words[c.word]);
        }
        processes.append(process);
    }
    // Compared as numbers, because as text "1200" would come before "900". An entry without a PID
    // counts as 0 and sorts first.
    std::sort(processes.begin(), processes.end(), [](const QVariantMap &a, const QVariantMap &b) {
        return a.value(QStringLiteral("PID")).toString().toLongLong() <
               b.value(QStringLiteral("PID")).toString().toLongLong();
    });
    return processes;
}

// The pipe in the listing needs a shell. The calls for a single process pass separate arguments
// instead, so their PID is not parsed by one.
QList<QVariantMap> listSolvers(TaskWrapper &runner)
{
    runner.setShellArguments({listingCommand()}, false, false);
    return parseListing(runner.runAndGetTaskData());
}

bool isProcessNumber(const QString &pid)
{
    // Any number of 18 digits fits in 64 bits, so the conversion below cannot overflow.
    if (pid.isEmpty() || pid.size() > 18)
        return false;
    // The plain range admits ASCII digits only, and so also turns away signs and blanks.
    for (QChar c : pid)
        if (c < u'0' || c > u'9')
            return false;
    return pid.toLongLong() > 0;
}

// For "/opt/Tool -v /a/b" and the command "Tool" the match is "/Tool ", which leaves "-v /a/b".
// The closing blank is part of the match, so a program started without arguments is reported as
// not found. An empty command is excluded because it would match any "/ ".
QString argumentsText(const QString &commandLine, const QString &command)
{
    const QString match = QLatin1Char('/') + command + QLatin1Char(' ');
    const qsizetype at = command.isEmpty() ? -1 : commandLine.indexOf(match);
    if (at < 0)
        return LocalizedMessage("Command arguments not found");
    const qsizetype start = at + match.size();
    qsizetype end = commandLine.indexOf(QLatin1Char('\n'), start);
    if (end < 0)
        end = commandLine.size();
    return LocalizedMessage("Arguments: %@", {commandLine.mid(start, end - start)});
}

QString processArguments(TaskWrapper &runner, const QString &pid, const QString &command)
{
    // The empty command line yields the usual "not found" text without running ps.
    if (!isProcessNumber(pid))
        return argumentsText(QString(), command);
    // Only the arguments, without a heading line; this ps prints the whole command line only
    // when asked for it by name.
    runner.setArguments({QStringLiteral("/bin/ps"), QStringLiteral("-ww"), QStringLiteral("-o"),
                         QStringLiteral("args="), QStringLiteral("-p"), pid});
    return argumentsText(runner.runAndGetTaskData(), command);
}

bool killProcess(TaskWrapper &runner, const QString &pid)
{
    if (!isProcessNumber(pid))
        return false;
    runner.setArguments({QStringLiteral("/bin/kill"), pid});
    // The output is dropped, so true means that kill was run, not that the process has ended.
    runner.runAndGetTaskData();
    return true;
}

QString resultsPathForArguments(const QString &fieldText)
{
    QStringList words = zvq_notWhiteArgs(fieldText);
    if (words.isEmpty())
        return QString();
    words.removeFirst(); // the "Arguments:" label
    const auto first = std::find_if(words.cbegin(), words.cend(), [](const QString &w) { return w.startsWith(u'/'); });
    if (first == words.cend())
        return QString();
    // Everything from the first "/" word on is taken as the path, so a name with a blank survives:
    // "Arguments: -v /a/my job.dat" gives "/a/my job.dat" and finally "/a/my job.mpm". With
    // "/a/job-XML.dat" the cut comes before "-XML", giving "/a/job.mpm".
    QString path = QStringList(first, words.cend()).join(QLatin1Char(' '));
    const qsizetype xml = path.indexOf(QLatin1String("-XML"));
    if (xml >= 0)
        path.truncate(xml);
    else if (path.size() > 4)
        path.chop(4);
    else
        return QString();
    return path + QStringLiteral(".mpm");
}

} // namespace ProcessListing
