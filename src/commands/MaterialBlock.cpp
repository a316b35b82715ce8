// The lines of an open material block: "done" files the material, the statements keep working,
// and every other line is a property of the material.
#include "commands/RunServer.h"

void RunServer::materialBlockLine(QStringList &command, const QString &word)
{
    if (word == QLatin1StringView("done")) {
        m_run.materials.push_back(std::move(*m_run.currentMat));
        m_run.currentMat.reset();
        return;
    }
    // The statements keep working inside a block, in analysis and in script mode alike.
    static const QLatin1StringView statements[] = {
        QLatin1StringView("if"), QLatin1StringView("ifstr"), QLatin1StringView("ifdef"),
        QLatin1StringView("ifndef"), QLatin1StringView("stop"), QLatin1StringView("write"),
        QLatin1StringView("writeline"), QLatin1StringView("ifnum"), QLatin1StringView("message"),
    };
    for (const QLatin1StringView statement : statements) {
        if (word == statement) {
            (this->*handlerFor(QStringLiteral("do%c%@:"), word))(command);
            return;
        }
    }
    materialPropertyLine(command, word);
    // A property line that reported an error has stopped the run; the others are checked for
    // arguments left over.
    if (m_control.load() == RunRunning)
        m_read.warnIfTooMany();
}

// The property lines themselves (colour, contact, friction, interface, phases, criteria,
// directions, traction laws and the properties of each material class) are in
// MaterialCommands.cpp.
