// Script mode: the Script command that switches a run into it, and the script-mode forms of the
// statements. The script commands proper, object commands and the "@" words of script objects
// come with the control scripts.
#include "commands/RunServer.h"

#include "commands/InterpretController.h"
#include "language/LocalizedMessage.h"
#include "platform/Document.h"

void RunServer::doScript(QStringList &command)
{
    int option = 0;
    QString path;
    onController([&](InterpretController &window) {
        option = window.postInterpretOption();
        // The document belongs to the main thread; its path is read there.
        if (Document *document = m_scriptCommands.data())
            path = document->filePath();
    });
    if (option != 0) {
        outputError(LocalizedMessage("'Script' document must be run using the interpret command."), &command);
        return;
    }
    if (m_runStyle.load() != 0) {
        outputError(LocalizedMessage("'Script' command must be first command in a script."), &command);
        return;
    }
    if (path.isEmpty()) {
        outputError(LocalizedMessage("Script documents must be saved before interpretaion."), &command);
        return;
    }
    m_run.scriptRoot = path.left(path.lastIndexOf(u'/') + 1);
    m_run.cmdFormat = QStringLiteral("script%c%@:");
    m_runStyle.store(2);
}

// IfDef and IfNDef of script mode always ask the script's objects too.
void RunServer::scriptIfdef(QStringList &command)
{
    ifDefined(command, true, true, "End of conditional block not found.");
}

void RunServer::scriptIfndef(QStringList &command)
{
    ifDefined(command, false, true, "End of conditional block not found.");
}

// The other statements work in script mode as they do in an analysis.
void RunServer::scriptIf(QStringList &command) { doIf(command); }
void RunServer::scriptIfstr(QStringList &command) { doIfstr(command); }
void RunServer::scriptIfnum(QStringList &command) { doIfnum(command); }
void RunServer::scriptRepeat(QStringList &command) { doRepeat(command); }
void RunServer::scriptEndrepeat(QStringList &command) { doEndrepeat(command); }
void RunServer::scriptContinue(QStringList &command) { doContinue(command); }
void RunServer::scriptGosub(QStringList &command) { doGosub(command); }
void RunServer::scriptStop(QStringList &command) { doStop(command); }
void RunServer::scriptWrite(QStringList &command) { doWrite(command); }
void RunServer::scriptWriteline(QStringList &command) { doWriteline(command); }
void RunServer::scriptClear(QStringList &command) { doClear(command); }
void RunServer::scriptDump(QStringList &command) { doDump(command); }
void RunServer::scriptLines(QStringList &command) { doLines(command); }
void RunServer::scriptWords(QStringList &command) { doWords(command); }

// Until the object commands exist, no object answers one.
void RunServer::doObjectCommand(const ScriptValue &, const QString &, QStringList &command)
{
    outputError(LocalizedMessage("Unknown command encountered:"), &command);
}

// Until script objects answer "@" words, script mode knows none.
QString RunServer::scriptEvaluateAtString(const QString &word)
{
    outputError(LocalizedMessage("Unrecognized keyword in '@' expression"), nullptr);
    return word;
}
