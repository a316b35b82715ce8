/*
 * Chooses a test mode by name and shapes the output and ending of a run to match.
 * modeFromEnvironment() supplies the mode that the constructor stores; write() and finish() then
 * consult it. Text goes through write() first and finish() comes last, because it adds the
 * completion line and flushes standard output.
 */
#include "standins/common/StandinRun.h"

#include "standins/writer/ResultsTextWriter.h"

#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace standin {

namespace {

struct ModeName {
    const char *name;
    RunMode mode;
};

// This table serves both the lookup and the printed list of modes, so a new row is accepted and
// listed at once. Its ending still has to be given in finish().
constexpr ModeName kModes[] = {
    {"normal", RunMode::Normal},         {"nocompletion", RunMode::NoCompletion},
    {"fullstop", RunMode::FullStop},     {"stderr", RunMode::StandardError},
    {"empty", RunMode::EmptyOutput},     {"hang", RunMode::Hang},
};

constexpr unsigned kHangSeconds = 600;

} // namespace

std::optional<RunMode> StandinRun::modeFromEnvironment(QString *error)
{
    // Spaces around the name and its case do not matter: " Hang " selects the hang mode, and a
    // value of spaces alone counts as unset.
    const QString wanted = qEnvironmentVariable(ModeVariable).trimmed().toLower();
    if (wanted.isEmpty())
        return RunMode::Normal;
    for (const ModeName &m : kModes) {
        if (wanted == QLatin1String(m.name))
            return m.mode;
    }
    *error = QStringLiteral("%1 names no mode: %2 (the modes are %3)")
                 .arg(QLatin1String(ModeVariable), wanted, modeNames());
    return std::nullopt;
}

QString StandinRun::modeNames()
{
    QStringList names;
    for (const ModeName &m : kModes)
        names.append(QLatin1String(m.name));
    return names.join(QStringLiteral(", "));
}

QString StandinRun::usage(const QString &program, const QString &synopsis, const QStringList &details)
{
    QStringList text;
    text << QStringLiteral("usage: %1 %2").arg(program, synopsis) << QString()
         << QStringLiteral("%1 here is a stand-in of Corvanta for tests and demonstrations: it computes no "
                           "mechanics. Real results need the real program.")
                .arg(program)
         << QString() << details << QString()
         << QStringLiteral("Test modes, chosen by the environment variable %1: %2.")
                .arg(QLatin1String(ModeVariable), modeNames());
    return text.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

StandinRun::StandinRun(const QString &program, RunMode mode) : m_program(program), m_mode(mode) {}

void StandinRun::write(const QByteArray &text)
{
    if (m_mode != RunMode::EmptyOutput)
        std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
}

void StandinRun::error(const QString &message)
{
    const QByteArray text = message.toLocal8Bit() + '\n';
    std::fwrite(text.constData(), 1, size_t(text.size()), stderr);
    std::fflush(stderr);
}

int StandinRun::finish()
{
    ResultsTextWriter end;
    switch (m_mode) {
    case RunMode::Normal: end.completion(m_program); break;
    case RunMode::FullStop: end.completion(m_program, QStringLiteral(".")); break;
    // The extra line is sent to standard error at once, while the completion line still waits in
    // end and is written after the switch.
    case RunMode::StandardError:
        end.completion(m_program);
        error(QStringLiteral("%1: a line on standard error, as %2 asked").arg(m_program, QLatin1String(ModeVariable)));
        break;
    case RunMode::NoCompletion:
    case RunMode::EmptyOutput:
    case RunMode::Hang: break;
    }
    write(end.take());
    // Flushing before the wait matters: buffered text would otherwise stay unseen while the
    // program sleeps, and be lost when a signal ends it.
    std::fflush(stdout);
    if (m_mode == RunMode::Hang) {
        // sleep() returns the seconds left when a handled signal interrupts it, so the loop
        // carries on with the rest: 200 seconds into the 600, it continues with 400.
        for (unsigned left = kHangSeconds; left > 0;)
            left = ::sleep(left);
        return 3;
    }
    return 0;
}

void restoreDefaultSignals()
{
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
}

} // namespace standin
