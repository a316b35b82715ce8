// How a stand-in program ends its run: the test modes, its standard output, the completion line.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace standin {

/// The endings tests ask for through the environment variable CORVANTA_STANDIN_MODE.
enum class RunMode {
    Normal,        ///< "normal" (or unset): the whole output, ending in the completion line
    NoCompletion,  ///< "nocompletion": the output without its completion line
    FullStop,      ///< "fullstop": the completion line followed by a full stop
    StandardError, ///< "stderr": the normal output, and a line on standard error
    EmptyOutput,   ///< "empty": nothing at all on standard output, no files written
    Hang,          ///< "hang": the output without its completion line, then wait to be terminated
};

/// The output side of one run of a stand-in.
class StandinRun {
public:
    static constexpr const char *ModeVariable = "CORVANTA_STANDIN_MODE";

    /// The mode the environment asks for; none with an error text for an unknown name.
    static std::optional<RunMode> modeFromEnvironment(QString *error);
    /// The names of the modes, for usage texts.
    static QString modeNames();

    /// The usage text: the synopsis, the stand-in notice and the modes.
    static QString usage(const QString &program, const QString &synopsis, const QStringList &details);

    StandinRun(const QString &program, RunMode mode);

    RunMode mode() const { return m_mode; }
    /// Whether the run writes anything (files included); not in the empty-output mode.
    bool writesOutput() const { return m_mode != RunMode::EmptyOutput; }

    /// Standard output, in the order given; nothing in the empty-output mode.
    void write(const QByteArray &text);
    /// Ends the run as the mode says and returns the exit status. In the hang mode this only
    /// returns after ten minutes, so that a forgotten stand-in does not stay for ever; a
    /// terminate signal ends it at once.
    int finish();

    /// Writes a line to standard error.
    static void error(const QString &message);

private:
    QString m_program;
    RunMode m_mode;
};

/// Lets a terminate or interrupt signal end the program at once even when the parent had
/// them ignored (ignored signals are inherited by a child).
void restoreDefaultSignals();

} // namespace standin
