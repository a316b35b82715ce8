#include "app/TaskWrapper.h"

#include "app/TaskWrapperController.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QPointer>
#include <QProcess>
#include <QProcessEnvironment>

#include <algorithm>
#include <memory>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace {

const char *const kNoArguments = "No launch path or arguments provided.";

// How long a child that was asked to terminate, then killed, gets to be reaped.
constexpr int kTerminateWaitMs = 500;
constexpr int kKillWaitMs = 2000;

// A solver writes tens of megabytes of results text: a pipe this large lets it run on while the
// window draws, and each wake-up of the window reads a large piece rather than 64 kB.
constexpr int kPipeBytes = 1 << 20;

bool isPlainWordCharacter(QChar c)
{
    const char16_t u = c.unicode();
    if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9'))
        return true;
    switch (u) {
    case '-': case '_': case '.': case '/': case ',': case ':': case '+': case '=':
        return true;
    default:
        return false;
    }
}

bool isRedirectionCharacter(QChar c)
{
    const char16_t u = c.unicode();
    return u == '<' || u == '>' || u == '&' || u == '|';
}

template <typename Predicate>
bool allOf(const QString &word, Predicate predicate)
{
    for (QChar c : word)
        if (!predicate(c))
            return false;
    return true;
}

} // namespace

TaskWrapper::TaskWrapper(TaskWrapperController *controller, QObject *parent)
    : QObject(parent)
    , m_controller(controller)
{
    m_deliveryTimer.setSingleShot(true);
    connect(&m_deliveryTimer, &QTimer::timeout, this, [this] { deliverPending(); });
}

TaskWrapper::~TaskWrapper()
{
    // The owner is usually being destroyed itself (it holds the runner), so it must hear
    // nothing more: the child is ended quietly.
    m_controller = nullptr;
    stopProcess(false);
}

void TaskWrapper::setArguments(const QStringList &arguments)
{
    m_arguments = arguments;
}

QString TaskWrapper::shellQuoted(const QString &word)
{
    // An empty word would vanish from the line and shift every later argument.
    if (word.isEmpty())
        return QStringLiteral("''");
    if (allOf(word, isPlainWordCharacter) || allOf(word, isRedirectionCharacter))
        return word;
    // Inside single quotes the C shell still substitutes history at "!" and ends the command
    // at a line end; a backslash before either makes it literal, so the word reaches the
    // program as it stands. A single quote closes the quotes, is escaped and reopens them.
    QString quoted;
    quoted.reserve(word.size() + 8);
    quoted += QLatin1Char('\'');
    for (QChar c : word) {
        switch (c.unicode()) {
        case '\'': quoted += QStringLiteral("'\\''"); break;
        case '!': quoted += QStringLiteral("\\!"); break;
        case '\n': quoted += QStringLiteral("\\\n"); break;
        default: quoted += c; break;
        }
    }
    quoted += QLatin1Char('\'');
    return quoted;
}

void TaskWrapper::setShellArguments(const QStringList &words, bool background, bool handleSpaces)
{
    QStringList parts;
    parts.reserve(words.size());
    for (const QString &w : words)
        parts << (handleSpaces ? shellQuoted(w) : w);
    QString line = parts.join(QLatin1Char(' '));
    if (background)
        line += QStringLiteral(" &");
    m_arguments = {QStringLiteral("/bin/csh"), QStringLiteral("-c"), line};
    m_submitTaskAndExit = background;
}

QProcess *TaskWrapper::makeProcess(const QString &directory, const TaskEnvironment &environment) const
{
    auto *task = new QProcess;
    // No child may sit waiting for input that nobody will ever type.
    task->setStandardInputFile(QProcess::nullDevice());
    if (!directory.isEmpty())
        task->setWorkingDirectory(directory);
    if (environment) {
        QProcessEnvironment env;
        for (auto it = environment->begin(); it != environment->end(); ++it)
            env.insert(it.key(), it.value());
        task->setProcessEnvironment(env);
    }
    task->setProgram(m_arguments.first());
    task->setArguments(m_arguments.mid(1));
    return task;
}

void TaskWrapper::startProcess(const QString &directory, const TaskEnvironment &environment)
{
    if (m_task)
        stopProcess(false);
    QPointer<TaskWrapper> self(this);
    if (m_controller)
        m_controller->processStarted();
    if (!self)
        return;
    if (m_arguments.isEmpty()) {
        qCritical("TaskWrapper: %s", kNoArguments);
        launchFailed(QCoreApplication::translate("TaskWrapper", kNoArguments));
        return;
    }

    m_task = makeProcess(directory, environment);
    // Runs in the child between fork and exec, so only calls that are safe there. A system that
    // refuses the size keeps its own, which only costs speed.
    m_task->setChildProcessModifier([] {
        ::fcntl(STDOUT_FILENO, F_SETPIPE_SZ, kPipeBytes);
        ::fcntl(STDERR_FILENO, F_SETPIPE_SZ, kPipeBytes);
    });
    m_stdoutDecoder = QStringDecoder(QStringDecoder::Utf8);
    m_stderrDecoder = QStringDecoder(QStringDecoder::Utf8);

    // Every notice is queued, so the owner always hears of a run after startProcess returned,
    // in the order the pieces arrived, and never while QProcess itself is on the stack (the
    // handlers may end and delete it). Notices of an earlier run still in the queue carry an
    // older serial and are dropped.
    QProcess *task = m_task;
    const quint64 serial = ++m_serial;
    connect(task, &QProcess::readyReadStandardOutput, this, [this, serial] {
        if (serial == m_serial)
            getData(false);
    }, Qt::QueuedConnection);
    connect(task, &QProcess::readyReadStandardError, this, [this, serial] {
        if (serial == m_serial)
            getData(true);
    }, Qt::QueuedConnection);
    connect(task, &QProcess::finished, this, [this, serial] {
        if (serial == m_serial)
            processDone();
    }, Qt::QueuedConnection);
    connect(task, &QProcess::errorOccurred, this, [this, serial](QProcess::ProcessError error) {
        if (serial == m_serial && m_task && error == QProcess::FailedToStart)
            launchFailed(QCoreApplication::translate("TaskWrapper", "The program %1 could not be started: %2")
                             .arg(m_task->program(), m_task->errorString()));
    }, Qt::QueuedConnection);
    task->start();
}

void TaskWrapper::launchFailed(const QString &message)
{
    // Reported from the event loop like any other finish, so an owner that waits for
    // processFinished always gets it, after startProcess has returned.
    releaseTask();
    const quint64 serial = ++m_serial;
    QPointer<TaskWrapper> self(this);
    QMetaObject::invokeMethod(this, [self, serial, message] {
        if (!self || serial != self->m_serial || !self->m_controller)
            return;
        self->m_controller->appendError(message + QLatin1Char('\n'));
        if (self && self->m_controller)
            self->m_controller->processFinished(launchFailedStatus);
    }, Qt::QueuedConnection);
}

bool TaskWrapper::deliver(bool fromStandardError, const QByteArray &data)
{
    if (data.isEmpty() || !m_controller)
        return true;
    QStringDecoder &decoder = fromStandardError ? m_stderrDecoder : m_stdoutDecoder;
    const QString text = decoder.decode(data);
    if (text.isEmpty())
        return true;
    QPointer<TaskWrapper> self(this);
    if (fromStandardError)
        m_controller->appendError(text);
    else
        m_controller->appendOutput(text);
    return !self.isNull();
}

bool TaskWrapper::deliverAvailable(QProcess *task, bool fromStandardError)
{
    return deliver(fromStandardError, fromStandardError ? task->readAllStandardError() : task->readAllStandardOutput());
}

bool TaskWrapper::deliverPending()
{
    m_deliveryTimer.stop();
    m_sinceDelivery.start();
    // One piece leaves the list before it is handed over: an owner that stops the runner from
    // its callback gets the rest from the stop, still in order and before the finish.
    while (!m_pending.empty()) {
        Pending piece = std::move(m_pending.front());
        m_pending.erase(m_pending.begin());
        if (!deliver(piece.fromStandardError, piece.data))
            return false;
    }
    return true;
}

void TaskWrapper::getData(bool fromStandardError)
{
    if (!m_task)
        return;
    QByteArray data = fromStandardError ? m_task->readAllStandardError() : m_task->readAllStandardOutput();
    if (data.isEmpty())
        return;
    if (!m_pending.empty() && m_pending.back().fromStandardError == fromStandardError)
        m_pending.back().data += data;
    else
        m_pending.push_back({fromStandardError, std::move(data)});
    // A window that takes each read of a fast writer draws for every one of them, and the
    // writer waits on its full pipe meanwhile: what comes in a burst goes over at intervals.
    // After a quiet spell the first piece goes over at once, so a slow writer's lines show live.
    if (m_deliveryTimer.isActive())
        return;
    const qint64 since = m_sinceDelivery.isValid() ? m_sinceDelivery.elapsed() : qint64(deliveryIntervalMs);
    if (since >= deliveryIntervalMs)
        deliverPending();
    else
        m_deliveryTimer.start(int(deliveryIntervalMs - since));
}

void TaskWrapper::processDone()
{
    // QProcess announces the end once the child is reaped and its pipes are read; what is
    // still buffered is handed over by the stop, standard output first.
    stopProcess(true);
}

void TaskWrapper::stopProcess(bool report)
{
    if (!m_task)
        return;
    // The handle leaves the runner first: the owner may stop or restart the runner from the
    // callbacks below, and must then find it idle.
    std::unique_ptr<QProcess> task(m_task);
    m_task = nullptr;
    ++m_serial;
    disconnect(task.get(), nullptr, this, nullptr);
    if (task->state() != QProcess::NotRunning) {
        task->terminate();
        if (!task->waitForFinished(kTerminateWaitMs)) {
            // A child that ignores the request to terminate would otherwise keep running
            // unseen, holding its output file and its processors.
            task->kill();
            task->waitForFinished(kKillWaitMs);
        }
    }
    const bool ended = task->state() == QProcess::NotRunning && task->error() != QProcess::FailedToStart;
    const int status = ended ? task->exitCode() : launchFailedStatus;

    // What was read already was part of the live output, of a background run's too.
    if (!deliverPending())
        return;
    if (!m_submitTaskAndExit) {
        if (!deliverAvailable(task.get(), false) || !deliverAvailable(task.get(), true))
            return;
    }
    task.reset();
    if (report && m_controller)
        m_controller->processFinished(status);
}

void TaskWrapper::releaseTask()
{
    if (!m_task)
        return;
    QProcess *task = m_task;
    m_task = nullptr;
    disconnect(task, nullptr, this, nullptr);
    delete task;
    m_pending.clear();
    m_deliveryTimer.stop();
}

bool TaskWrapper::findRunning() const
{
    return m_task && m_task->state() != QProcess::NotRunning;
}

QString TaskWrapper::runAndGetTaskData(const QString &directory, const TaskEnvironment &environment)
{
    return runAndGetTaskData(-1, directory, environment);
}

QString TaskWrapper::runAndGetTaskData(int waitMs, const QString &directory, const TaskEnvironment &environment)
{
    if (m_arguments.isEmpty()) {
        qCritical("TaskWrapper: %s", kNoArguments);
        return {};
    }
    std::unique_ptr<QProcess> task(makeProcess(directory, environment));
    task->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const bool limited = waitMs >= 0;
    // A group of its own, so that a shell's child goes with the shell when time runs out.
    if (limited)
        task->setChildProcessModifier([] { ::setpgid(0, 0); });
    const QDeadlineTimer deadline = limited ? QDeadlineTimer(waitMs) : QDeadlineTimer(QDeadlineTimer::Forever);
    task->start();
    if (!task->waitForStarted(limited ? int(std::max<qint64>(deadline.remainingTime(), 1)) : -1)) {
        qWarning("TaskWrapper: %s could not be started: %s", qPrintable(task->program()),
                 qPrintable(task->errorString()));
        return {};
    }
    QByteArray output;
    while (task->waitForReadyRead(int(deadline.remainingTime())))
        output += task->readAllStandardOutput();
    task->waitForFinished(int(deadline.remainingTime()));
    if (task->state() != QProcess::NotRunning) {
        ::kill(-pid_t(task->processId()), SIGKILL);
        task->waitForFinished(kKillWaitMs);
        return {};
    }
    output += task->readAllStandardOutput();
    QString text = QString::fromUtf8(output);
    return text.isNull() ? QStringLiteral("") : text;
}
