// TarvekMPM stand-in: reads an MPM solver input and writes a results text and archive files
// in the solver's formats, computing no mechanics (see standins/README.md).
#include "standins/TarvekMPM/MpmArchives.h"
#include "standins/TarvekMPM/MpmModel.h"
#include "standins/common/SolverStart.h"
#include "standins/writer/ResultsTextWriter.h"

using namespace standin;

int main(int argc, char **argv)
{
    const QString program = QStringLiteral("TarvekMPM");
    const QStringList details{
        QStringLiteral("Reads the solver input (-v is accepted but nothing is validated, -np is noted), fills the"),
        QStringLiteral("Body regions with material points and prints the results text on standard output. The"),
        QStringLiteral("archives go beside the input under its archive root: the points move with their initial"),
        QStringLiteral("velocity and gravity, every other quantity is a synthetic field. -a writes no archives.")};
    // The result holds either a start or an exit status; with a status there is nothing to run and
    // main ends with it.
    std::variant<SolverStart, int> started = SolverStart::begin(program, true, details, argc, argv);
    if (const int *status = std::get_if<int>(&started))
        return *status;
    const SolverStart &start = std::get<SolverStart>(started);

    QString problem;
    const std::optional<MpmModel> model = MpmModel::build(start.root, start.header, &problem);
    if (!model) {
        StandinRun::error(QStringLiteral("%1: %2").arg(program, problem));
        return 1;
    }
    MpmArchives archives(*model, start.root, start.commandLine.inputPath);
    // The layout is tested before any results text is written, so a bad one ends the program with
    // status 1 ahead of the output. A check run writes no archives and skips the test.
    if (!start.commandLine.checkRun && !archives.layoutError().isNull()) {
        StandinRun::error(QStringLiteral("%1: %2").arg(program, archives.layoutError()));
        return 1;
    }

    StandinRun run(program, start.mode);
    ResultsTextWriter text;
    text.header(start.banner(program), start.header.units);
    model->writeModel(text, start.root);
    // The model sections go out before the archives are written, so they have already been passed
    // on if archives.write() fails below.
    run.write(text.take());
    if (!start.commandLine.checkRun && run.writesOutput()) {
        // A null string means success; a string that is not null counts as an error, even an empty
        // one.
        problem = archives.write();
        if (!problem.isNull()) {
            StandinRun::error(QStringLiteral("%1: %2").arg(program, problem));
            return 1;
        }
        // The archive sections are made only once write() has succeeded, and they follow the model
        // sections in the output.
        archives.writeSections(text);
        run.write(text.take());
    }
    return run.finish();
}
