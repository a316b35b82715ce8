/*
 * Runs one tar process for a packing sheet and copies its output into the sheet's transcript view.
 * startArchiving notes the archive's path before the process starts, because both stopArchiveTask
 * and the destructor delete that file when tar is cut short. The end of a run goes through
 * processFinished to the owner, which then updates the sheet.
 */
#include "results/window/ArchiveController.h"

#include "app/TaskWrapper.h"
#include "results/ResultsExport.h"
#include "results/window/ResultsController.h"

#include <QCoreApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCharFormat>
#include <QTimer>

ArchiveController::ArchiveController(ResultsController *owner)
    : m_owner(owner)
{
}

ArchiveController::~ArchiveController()
{
    // The sheet or the window went with tar still writing: no truncated archive stays behind.
    if (m_myTask && m_myTask->findRunning()) {
        m_myTask->stopProcess(false);
        QFile::remove(m_output);
    }
}

void ArchiveController::startArchiving(const QString &path, const QString &root, const QStringList &archives,
                                       const QStringList &moreArchives)
{
    m_output = path;
    m_myTask = std::make_unique<TaskWrapper>(this);
    m_myTask->setArguments(ResultsExport::tarArguments(path, root, archives, moreArchives));
    // The run's folder comes from the results file, so the arguments have to be built from the
    // same root.
    m_myTask->startProcess(ResultsExport::archiveFolder(root));
}

void ArchiveController::stopArchiveTask()
{
    // Once tar has ended, m_output names a complete archive, so a late call must not reach the
    // removal below.
    if (!m_myTask || !m_myTask->findRunning())
        return;
    // A packing cut short leaves a truncated archive that would pass for the whole set.
    appendTranscript(m_archiveOutput, QCoreApplication::translate("ArchiveController", "Canceled\n"));
    // "Canceled" is written before the stop, since the end of the run makes the owner add its own
    // closing text, which has to follow it.
    m_myTask->stopProcess(true);
    QFile::remove(m_output);
}

void ArchiveController::appendTranscript(QPlainTextEdit *view, const QString &text)
{
    if (!view)
        return;
    QTextCharFormat format;
    QFont font(QStringLiteral("Courier"), 12);
    font.setStyleHint(QFont::TypeWriter);
    format.setFont(font);
    format.setForeground(view->palette().text());
    // A cursor of its own puts the text at the end of the document wherever the user's caret
    // stands.
    QTextCursor cursor(view->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(text, format);
    QPointer<QPlainTextEdit> guarded(view);
    // Scrolling waits for the event loop, when the scroll bar's maximum takes in the new text.
    // With the view as context, the call is dropped if the view is destroyed first.
    QTimer::singleShot(0, view, [guarded] {
        if (guarded)
            guarded->verticalScrollBar()->setValue(guarded->verticalScrollBar()->maximum());
    });
}

void ArchiveController::appendOutput(const QString &text)
{
    appendTranscript(m_archiveOutput, text);
}

void ArchiveController::appendError(const QString &text)
{
    appendTranscript(m_archiveOutput, text);
}

void ArchiveController::processFinished(int status)
{
    Q_UNUSED(status); // a failure shows in the transcript
    m_owner->closeArchive();
}
