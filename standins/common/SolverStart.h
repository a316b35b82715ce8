// What both solver stand-ins do before their own work: signals, test mode, command line,
// version and usage texts, and reading the input.
#pragma once

#include "standins/common/AnalysisHeader.h"
#include "standins/common/InputElement.h"
#include "standins/common/SolverCommandLine.h"
#include "standins/common/StandinRun.h"

#include <QStringList>

#include <variant>

namespace standin {

struct SolverStart {
    RunMode mode = RunMode::Normal;
    SolverCommandLine commandLine;
    InputElement root;
    AnalysisHeader header;

    /// The lines before the units line of the results text.
    QStringList banner(const QString &program) const;

    /// A run that can go on, or the exit status to end with at once: 0 after the version
    /// lines or the usage text, 1 when the input cannot be read or is for the other solver,
    /// 2 for bad usage or an unknown test mode (messages on standard error).
    static std::variant<SolverStart, int> begin(const QString &program, bool mpm, const QStringList &usageDetails,
                                                int argc, char **argv);
};

} // namespace standin
