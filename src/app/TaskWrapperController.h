// What the owner of a TaskWrapper hears of its child process.
#pragma once

#include <QString>

/// The callbacks of a TaskWrapper's owner, all called on the main thread in this order:
/// output and error pieces as they arrive, processStarted before the child is launched, and
/// processFinished once the run is over.
class TaskWrapperController
{
public:
    virtual ~TaskWrapperController() = default;

    /// A piece of the child's standard output, decoded as UTF-8.
    virtual void appendOutput(const QString &text) = 0;
    /// A piece of the child's standard error, decoded as UTF-8.
    virtual void appendError(const QString &text) = 0;
    /// A start is under way; sent before the child is launched.
    virtual void processStarted() = 0;
    /// The run is over; `status` is the child's exit status (the signal number when a signal
    /// ended it, TaskWrapper::launchFailedStatus when it could not be launched).
    virtual void processFinished(int status) = 0;
};
