/*
 * Takes a solver from its raw arguments to a parsed input, or to an exit status. begin() works in
 * a fixed order: signals, test mode, command line, input file, analysis type. Each step either
 * fills its part of the result or returns a status at once. banner() later describes the accepted
 * command line and reads nothing else.
 */
#include "standins/common/SolverStart.h"

#include <QFileInfo>

#include <cstdio>

namespace standin {

namespace {

void print(const QString &text, FILE *stream)
{
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
}

} // namespace

QStringList SolverStart::banner(const QString &program) const
{
    // The path is made absolute against the current directory, so the text depends on where the
    // program runs.
    QStringList lines{
        QStringLiteral("%1 1.0, a stand-in of Corvanta for tests and demonstrations: it computes no mechanics.").arg(program),
        QStringLiteral("Input file: %1").arg(QFileInfo(commandLine.inputPath).absoluteFilePath())};
    if (commandLine.processors > 0)
        lines.append(QStringLiteral("Processors: %1").arg(commandLine.processors));
    if (commandLine.validate)
        lines.append(QStringLiteral("DTD validation was asked for; the stand-in does not validate."));
    if (commandLine.checkRun)
        lines.append(QStringLiteral("Check run: the model without archives."));
    return lines;
}

std::variant<SolverStart, int> SolverStart::begin(const QString &program, bool mpm, const QStringList &usageDetails,
                                                  int argc, char **argv)
{
    restoreDefaultSignals();
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));

    SolverStart start;
    QString problem;
    const std::optional<RunMode> mode = StandinRun::modeFromEnvironment(&problem);
    // The mode is checked before the command line, so with an unknown mode even "-h" ends with
    // status 2.
    if (!mode) {
        StandinRun::error(QStringLiteral("%1: %2").arg(program, problem));
        return 2;
    }
    start.mode = *mode;

    const QString synopsis = QStringLiteral("[-v] [-np processors] [-a] input.xml");
    start.commandLine = SolverCommandLine::parse(arguments);
    switch (start.commandLine.action) {
    case SolverCommandLine::Action::Versions:
        // Two lines, as the about panel reads them: the program, then the XML parser.
        print(QStringLiteral("%1 1.0 (Corvanta stand-in: computes no mechanics)\nParser: Qt %2 QXmlStreamReader\n")
                  .arg(program, QLatin1String(QT_VERSION_STR)),
              stdout);
        return 0;
    case SolverCommandLine::Action::Usage: print(StandinRun::usage(program, synopsis, usageDetails), stdout); return 0;
    case SolverCommandLine::Action::BadUsage:
        print(QStringLiteral("%1: %2\n").arg(program, start.commandLine.problem), stderr);
        print(StandinRun::usage(program, synopsis, usageDetails), stderr);
        return 2;
    case SolverCommandLine::Action::Run: break;
    }

    // Only the Run action gets here, and parse() gives that action only with a non-empty input
    // path.
    std::optional<InputElement> root = InputElement::readFile(start.commandLine.inputPath, &problem);
    if (!root) {
        StandinRun::error(QStringLiteral("%1: %2").arg(program, problem));
        return 1;
    }
    // The tree is moved out of root, so the header has to be read from start.root afterwards.
    start.root = std::move(*root);
    start.header = AnalysisHeader::fromInput(start.root);
    // The message names the kind of input found, which is the opposite of the solver's own: with
    // mpm true, a mismatch is reported as an FEA input.
    if (start.header.isMPM() != mpm) {
        StandinRun::error(QStringLiteral("%1: the input is for an %2 analysis (type %3)")
                              .arg(program, mpm ? QStringLiteral("FEA") : QStringLiteral("MPM"))
                              .arg(start.header.analysisType));
        return 1;
    }
    return start;
}

} // namespace standin
