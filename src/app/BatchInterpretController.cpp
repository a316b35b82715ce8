/*
 * Interprets one commands file without a window by standing in for the controller and message
 * panel that the interpreter expects. A RunServer works on a thread of its own and reports back
 * through queued calls, so interpretFile() runs the event loop until the work is done and the
 * server is released. Output gathers in a string and is printed at the end, while errors are
 * written as they arrive and mark the run as failed.
 */
#include "app/BatchInterpretController.h"

#include "language/CommandDocument.h"

#include "app/AppController.h"
#include "app/BatchMode.h"
#include "commands/RunServer.h"
#include "platform/DocumentController.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QTextStream>
#include <QThread>

bool BatchInterpretController::isCommandsFile(const QString &path)
{
    return QFileInfo(path).suffix().compare(QLatin1StringView("kvcmd"), Qt::CaseInsensitive) == 0;
}

int BatchInterpretController::lineOfLocation(const QString &text, qsizetype location)
{
    const qsizetype at = qBound<qsizetype>(0, location - 1, text.size());
    int line = 1;
    for (qsizetype i = 0; i < at; ++i) {
        // A CR directly before an LF is passed over, so the pair counts once, at the LF; a lone CR
        // counts as a break.
        if (text[i] == u'\n' || (text[i] == u'\r' && (i + 1 >= text.size() || text[i + 1] != u'\n')))
            ++line;
    }
    return line;
}

int BatchInterpretController::interpretFile(const QString &path, QTextStream &out, QTextStream &err)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        err << QCoreApplication::translate("BatchMode", "corvanta: %1: the file cannot be read").arg(path) << '\n';
        return BatchMode::Unreadable;
    }
    // The file as a commands document of its own (not listed among the open documents): a
    // control script needs its document and folder.
    CommandDocument document;
    document.setFilePath(QFileInfo(path).absoluteFilePath());
    document.setFileType(CommandDocument::TypeName);
    const QString text = CommandDocument::decodeCommands(file.readAll());
    document.setCommands(text);

    BatchInterpretController window(path, text, err);
    window.setScriptDocument(&document);
    // The previous panel host is kept and put back after the run, because the shared pointer would
    // otherwise outlive the local window it points to.
    MessagePanelHost *const application = MessagePanelHost::shared();
    MessagePanelHost::setShared(&window);
    std::shared_ptr<RunServer> server = RunServer::initWithController(&window);
    server->doAnalysisThread(text);
    // The worker reaches this thread through queued calls, so they are served while it waits.
    while (!window.isDone() || server.use_count() > 1) {
        // Until the run is done the loop sleeps until an event comes. After that the worker may
        // still hold its reference, and no event need announce its release, so the loop polls with
        // short pauses instead of waiting.
        QCoreApplication::processEvents(window.isDone() ? QEventLoop::AllEvents : QEventLoop::WaitForMoreEvents);
        if (window.isDone())
            QThread::usleep(100);
    }
    server.reset();
    MessagePanelHost::setShared(application);
    closeScriptDocuments();

    // A shell prompt or the next file's output must not run on from the last line.
    const QString output = window.output();
    out << output;
    if (!output.isEmpty() && !output.endsWith(QLatin1Char('\n')))
        out << '\n';
    out.flush();
    err.flush();
    return window.failed() ? BatchMode::Failed : BatchMode::Success;
}

void BatchInterpretController::closeScriptDocuments()
{
    DocumentController &documents = DocumentController::shared();
    if (documents.documents().empty())
        return;
    documents.closeAllDocuments();
    // Their windows and runs go on the next passes of the event loop.
    for (int pass = 0; pass < 3; ++pass) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

BatchInterpretController::BatchInterpretController(const QString &path, const QString &text, QTextStream &err)
    : m_path(path), m_text(text), m_err(err)
{
}

void BatchInterpretController::clear()
{
    m_output.clear();
}

void BatchInterpretController::appendString(const QString &text)
{
    m_output += text;
}

void BatchInterpretController::startString(const QString &text)
{
    m_output.prepend(text);
}

void BatchInterpretController::handleError(const QString &message, const QString &commandText, qsizetype location)
{
    // One error makes the whole run count as failed, even if interpretation goes on and finishes.
    m_failed = true;
    m_err << m_path << ':' << lineOfLocation(m_text, location) << ": " << message << '\n' << commandText << '\n';
}

void BatchInterpretController::doneProcessing(int)
{
    m_done = true;
}

void BatchInterpretController::setMsgPanelText(const QString &text, bool asAppend)
{
    // Without an application controller the text is dropped.
    if (AppController *app = SharedAppController())
        app->setMsgPanelText(text, asAppend);
}
