// Runs one external program at a time for an owner and hands its output back as text: solver
// runs, tar and the extraction tool, user scripts, version queries and the process listing.
#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringDecoder>
#include <QStringList>
#include <QTimer>

#include <optional>
#include <vector>

class QProcess;
class TaskWrapperController;

/// The whole environment of a child (it replaces the inherited one); none: inherit.
using TaskEnvironment = std::optional<QMap<QString, QString>>;

class TaskWrapper : public QObject
{
    Q_OBJECT
public:
    /// The status reported when the child could not be launched at all.
    static constexpr int launchFailedStatus = -1;
    /// The least time between two handovers of output while a child writes.
    static constexpr int deliveryIntervalMs = 40;

    /// A new idle runner reporting to `controller` (not owned; the owner holds the runner).
    explicit TaskWrapper(TaskWrapperController *controller, QObject *parent = nullptr);
    /// A running child is terminated without a report.
    ~TaskWrapper() override;

    /// [program path, argument, ...]; replaces the previous list.
    void setArguments(const QStringList &arguments);
    const QStringList &arguments() const { return m_arguments; }

    /// Builds one "/bin/csh" "-c" command line from `words`, joined by blanks. With
    /// `handleSpaces` each word is quoted so the shell passes it unchanged (words of plain
    /// path characters and the redirection words made of < > & | stay bare); without, the
    /// words are finished shell text. `background` appends " &" and marks the run as one whose
    /// output is not drained when it stops.
    void setShellArguments(const QStringList &words, bool background, bool handleSpaces);
    /// One word as the shell command line writes it (the quoting of setShellArguments).
    static QString shellQuoted(const QString &word);

    /// Starts the child asynchronously in `directory` (null: the current folder). Output
    /// arrives through the owner's callbacks on the main thread, what came in over a short
    /// while at a time (at most every `deliveryIntervalMs`, at once after a quiet spell), in
    /// the order it was written, and all of it before processFinished; a child that cannot be
    /// launched is reported as an error text and processFinished(launchFailedStatus).
    void startProcess(const QString &directory = QString(), const TaskEnvironment &environment = std::nullopt);
    /// Runs the child to its end and answers its whole standard output (empty when it wrote
    /// nothing, null when it could not be launched). Standard error goes where the
    /// application's goes; the owner hears nothing.
    QString runAndGetTaskData(const QString &directory = QString(), const TaskEnvironment &environment = std::nullopt);
    /// The same with a time limit: a child (with whatever it started) that has not ended within
    /// `waitMs` is killed, and the answer is none (a null text).
    QString runAndGetTaskData(int waitMs, const QString &directory = QString(),
                              const TaskEnvironment &environment = std::nullopt);

    /// Ends a run: a running child is asked to terminate and killed when it has not ended within
    /// half a second; output left in its pipes is delivered (except for a background run);
    /// with `report` the owner gets processFinished. An idle runner does nothing.
    void stopProcess(bool report);
    /// True while a child exists and runs.
    bool findRunning() const;
    /// True when the command line was built for a background run.
    bool submitTaskAndExit() const { return m_submitTaskAndExit; }

private:
    /// Bytes read from one of the child's pipes and not yet handed over.
    struct Pending
    {
        bool fromStandardError;
        QByteArray data;
    };

    TaskWrapperController *m_controller;
    QStringList m_arguments;
    QProcess *m_task = nullptr;
    QStringDecoder m_stdoutDecoder;
    QStringDecoder m_stderrDecoder;
    bool m_submitTaskAndExit = false;
    quint64 m_serial = 0; ///< numbers the runs, so queued notices of an ended one are dropped
    std::vector<Pending> m_pending; ///< in the order the pieces were read
    QTimer m_deliveryTimer;
    QElapsedTimer m_sinceDelivery;

    QProcess *makeProcess(const QString &directory, const TaskEnvironment &environment) const;
    /// Takes in what the child's pipe gave and hands it over now or after the interval.
    void getData(bool fromStandardError);
    void processDone();
    void launchFailed(const QString &message);
    /// Hands what the child's pipe holds now to the owner; false when the runner went away
    /// during the callback.
    bool deliverAvailable(QProcess *task, bool fromStandardError);
    /// Hands over what was taken in, in its order; false when the runner went away.
    bool deliverPending();
    /// Decodes bytes of one stream and gives them to the owner; false when the runner went away.
    bool deliver(bool fromStandardError, const QByteArray &data);
    void releaseTask();
};
