/*
 * Reads the arguments from left to right in one pass and turns them into a single action with its
 * settings. A help request or a mistake ends the pass at once, so arguments after it are not
 * looked at.
 */
#include "standins/common/SolverCommandLine.h"

namespace standin {

SolverCommandLine SolverCommandLine::parse(const QStringList &arguments)
{
    SolverCommandLine line;
    if (arguments.isEmpty()) {
        line.action = Action::Versions;
        return line;
    }
    auto bad = [&line](const QString &problem) {
        line.action = Action::BadUsage;
        line.problem = problem;
        return line;
    };
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &a = arguments.at(i);
        if (a == QLatin1String("-h") || a == QLatin1String("--help")) {
            line.action = Action::Usage;
            return line;
        }
        if (a == QLatin1String("-v")) {
            line.validate = true;
        } else if (a == QLatin1String("-a")) {
            line.checkRun = true;
        } else if (a == QLatin1String("-np")) {
            bool ok = false;
            // A "-np" at the end of the list leaves ok false, so it is refused just like "-np x"
            // or "-np 0".
            line.processors = i + 1 < arguments.size() ? arguments.at(i + 1).toInt(&ok) : 0;
            if (!ok || line.processors < 1)
                return bad(QStringLiteral("-np needs a processor count of 1 or more"));
            // Steps over the count, which would otherwise be taken for the input path.
            ++i;
        } else if (a.startsWith(QLatin1Char('-'))) {
            return bad(QStringLiteral("unknown option %1").arg(a));
        } else if (line.inputPath.isEmpty()) {
            line.inputPath = a;
        } else {
            return bad(QStringLiteral("only one input file is read"));
        }
    }
    if (line.inputPath.isEmpty())
        return bad(QStringLiteral("the input file is missing"));
    return line;
}

} // namespace standin
