#include "RecordingController.h"

#include "commands/AnalysisType.h"
#include "platform/MainThread.h"

#include <QCoreApplication>
#include <QThread>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

// The thread flag is only ever raised, so one stray call marks the whole recording, even after a
// clear.
void RecordingController::note(const QString &call)
{
    if (!MainThread::isMainThread())
        offMainThread = true;
    calls << call;
}

void RecordingController::clear()
{
    note(QStringLiteral("clear"));
    // A clear empties just the visible text; the captured prolog, solver document, errors and call
    // list stay.
    output.clear();
}

void RecordingController::appendString(const QString &text)
{
    note(QStringLiteral("append"));
    output += text;
    // Only the first append after startString is taken as the solver document; later ones are
    // plain output again.
    if (m_afterStart)
        solverDocument = text;
    m_afterStart = false;
    coloured << m_color + u':' + text;
    // The hook runs last, so it sees the output and lists with this text already in them.
    if (onAppend)
        onAppend();
}

void RecordingController::startString(const QString &text)
{
    note(QStringLiteral("start"));
    // Prepending puts the prolog ahead of text printed earlier, which leaves the order prolog,
    // printed text, document.
    output.prepend(text);
    prolog = text;
    m_afterStart = true;
}

// Works on a copy: with prolog "P", document "D" and output "PhiD" the result is "hi". Each end is
// cut only if it still matches, so text appended after the document leaves the document in the
// result.
QString RecordingController::printed() const
{
    QString text = output;
    if (!prolog.isEmpty() && text.startsWith(prolog))
        text.remove(0, prolog.size());
    if (!solverDocument.isEmpty() && text.endsWith(solverDocument))
        text.chop(solverDocument.size());
    return text;
}

void RecordingController::handleError(const QString &message, const QString &commandText, qsizetype location)
{
    note(QStringLiteral("error"));
    errors.append({message, commandText, location});
}

void RecordingController::doneProcessing(int analysisType)
{
    note(QStringLiteral("done"));
    done.append(analysisType);
}

void RecordingController::setColorByName(const QString &name)
{
    // Colour changes are left out of the call list, so the thread check is repeated here instead
    // of going through note().
    if (!MainThread::isMainThread())
        offMainThread = true;
    m_color = name;
}

void RecordingController::setNumProcessors(int)
{
    note(QStringLiteral("processors"));
}

bool RecordingController::runningScript() const
{
    // The query is const but must still be able to raise the flag; the cast is valid as long as
    // the window object itself is not declared const.
    if (!MainThread::isMainThread())
        const_cast<RecordingController *>(this)->offMainThread = true;
    return scripted;
}

int RecordingController::postInterpretOption() const
{
    if (!MainThread::isMainThread())
        const_cast<RecordingController *>(this)->offMainThread = true;
    return option;
}

void RecordingController::displayWindow()
{
    note(QStringLiteral("display"));
}

void RecordingMessagePanel::setMsgPanelText(const QString &text, bool asAppend)
{
    if (!MainThread::isMainThread())
        offMainThread = true;
    texts << (asAppend ? QStringLiteral("append:") : QStringLiteral("set:")) + text;
}

QString xmlWellFormednessError(const QString &xml)
{
    QXmlStreamReader reader(xml);
    // atEnd() also turns true on a parse error, so the loop stops at the first one. An empty text
    // counts as an error, while the null string returned below means well formed.
    while (!reader.atEnd())
        reader.readNext();
    if (!reader.hasError())
        return QString();
    return QStringLiteral("line %1: %2").arg(reader.lineNumber()).arg(reader.errorString());
}

// There is no time limit: a condition that never comes true hangs the test.
void waitUntil(const std::function<bool()> &condition)
{
    // The worker's calls arrive as events; a short nap keeps the loop from spinning when the
    // worker has nothing more to send.
    while (!condition()) {
        QCoreApplication::processEvents();
        QThread::usleep(200);
    }
}

void Interpretation::run(const QString &text, const VariableTable *variables)
{
    // Counting the ends before the start lets the same object run again, since the wait is for one
    // more end than before. A copy of the server pointer kept elsewhere would make the second wait
    // endless.
    const qsizetype before = window.done.size();
    server->doAnalysisThread(text, variables);
    waitUntil([&] { return window.done.size() > before; });
    // The worker may still have calls to make after the end (a script's window comes to the
    // front); it has made them all once it lets go of the back end.
    waitUntil([&] { return server.use_count() == 1; });
}

void runInterpretCases(const std::vector<InterpretCase> &cases)
{
    for (const InterpretCase &c : cases) {
        Interpretation run;
        run.run(QString::fromUtf8(c.text));
        EXPECT_EQ(run.window.printed(), QString::fromUtf8(c.output)) << c.name;
        if (c.error) {
            EXPECT_EQ(run.window.errors.size(), 1) << c.name;
            EXPECT_EQ(run.firstError(), QString::fromUtf8(c.error)) << c.name;
            // EXPECT_EQ does not stop the test, so the list may still be empty here and first()
            // needs the guard.
            if (c.command && !run.window.errors.isEmpty()) {
                EXPECT_EQ(run.window.errors.first().command, QString::fromUtf8(c.command)) << c.name;
            }
            // A failed run must report its end exactly once, with -1 in place of the analysis
            // type.
            EXPECT_EQ(run.window.done, QList<int>{-1}) << c.name;
        } else {
            EXPECT_TRUE(run.window.errors.isEmpty()) << c.name << ": " << run.firstError().toStdString();
            // The whole output is parsed, so anything a passing case prints between prolog and
            // document has to keep the XML well formed.
            const QString notWellFormed = xmlWellFormednessError(run.window.output);
            EXPECT_TRUE(notWellFormed.isNull()) << c.name << ": " << notWellFormed.toStdString();
            EXPECT_EQ(run.window.done, QList<int>{AnalysisType::PlaneStressMPM}) << c.name;
        }
        EXPECT_FALSE(run.window.offMainThread) << c.name;
        EXPECT_EQ(run.server->control(), RunIdle) << c.name;
    }
}


void runWrittenCases(const std::vector<WrittenCase> &cases, const QString &prefix)
{
    for (const WrittenCase &c : cases) {
        Interpretation run;
        run.run(prefix + QString::fromUtf8(c.text));
        // The piece is searched for in the whole output, so it may match anywhere, printed text
        // included.
        EXPECT_TRUE(run.window.errors.isEmpty()) << c.name << ": " << run.firstError().toStdString();
        EXPECT_TRUE(run.window.output.contains(QString::fromUtf8(c.written)))
            << c.name << "\n" << run.window.output.toStdString();
    }
}
