// Runs tar for a results window's packing sheet and writes its transcript into the sheet.
#pragma once

#include "app/TaskWrapperController.h"

#include <QPointer>
#include <QStringList>

#include <memory>

class QPlainTextEdit;
class ResultsController;
class TaskWrapper;

class ArchiveController : public TaskWrapperController
{
public:
    /// `owner` hears the end of the run (closeArchive).
    explicit ArchiveController(ResultsController *owner);
    ~ArchiveController() override;

    /// The transcript view (not owned).
    void setArchiveOutput(QPlainTextEdit *view) { m_archiveOutput = view; }
    /// Packs the results file `root`, its extra files and its archive files into `path`, run
    /// in the results folder.
    void startArchiving(const QString &path, const QString &root, const QStringList &archives,
                        const QStringList &moreArchives);
    /// Stops a running tar and removes the archive it was writing; the owner hears the end as
    /// if tar had ended.
    void stopArchiveTask();
    TaskWrapper *task() const { return m_myTask.get(); }

    /// Appends to a transcript in Courier 12 and the system text colour, and scrolls to its end
    /// after a zero delay.
    static void appendTranscript(QPlainTextEdit *view, const QString &text);

    void appendOutput(const QString &text) override;
    void appendError(const QString &text) override;
    void processStarted() override {}
    void processFinished(int status) override;

private:
    QPointer<QPlainTextEdit> m_archiveOutput;
    ResultsController *m_owner;
    std::unique_ptr<TaskWrapper> m_myTask;
    /// The archive being written.
    QString m_output;
};
