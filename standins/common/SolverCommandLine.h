// The command line of the two solvers: optional "-v", "-np" and a count, "-a", then the input.
#pragma once

#include <QString>
#include <QStringList>

namespace standin {

struct SolverCommandLine {
    enum class Action { Run, Versions, Usage, BadUsage };

    Action action = Action::Run;
    /// "-v": the input asks to be validated against its DTD (the stand-ins do not validate).
    bool validate = false;
    /// "-np N": processors asked for; 0 when not given.
    int processors = 0;
    /// "-a": a check run, which writes the model without archives.
    bool checkRun = false;
    QString inputPath;
    /// Why the command line is bad usage.
    QString problem;

    /// The arguments after the program name. None asks for the version lines, "-h" or
    /// "--help" for the usage text.
    static SolverCommandLine parse(const QStringList &arguments);
};

} // namespace standin
