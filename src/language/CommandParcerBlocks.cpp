// The block structure behind the control words: skipping conditional branches, repeat loops
// and subroutines. There is no block table: an operation either jumps to a recorded location
// or scans forward in skipping mode, where each line costs just its first word and its rest.
#include "language/CommandParcer.h"

#include "language/LocalizedMessage.h"
#include "language/VariableTable.h"

#include <QLatin1StringView>

// The reader must already stand past the conditional's own line, since the scan starts at depth 1
// for that conditional. A remembered skip and a scanned one leave the reader in the same state, so
// handlers need not know which one ran.
bool CommandParcer::skipIfBlock(bool endifOnly)
{
    if (!keepsReadings())
        return scanIfBlock(endifOnly);
    // A skip from one location always ends at the same place: kept like the lines.
    std::unordered_map<qsizetype, SkipEnd> &ends = m_skipEnds[endifOnly ? 1 : 0];
    const qsizetype from = m_commandLoc;
    const auto kept = ends.find(from);
    if (kept != ends.end()) {
        // Both locations are put back as the scan left them. The last line is cleared because the
        // command read before the skip is no longer the last one, and its note must not be handed
        // out for it.
        m_commandLoc = kept->second.commandLoc;
        m_previousLoc = kept->second.previousLoc;
        m_lastLine = nullptr;
        return kept->second.found;
    }
    const bool found = scanIfBlock(endifOnly);
    // Failed skips are remembered too. Once 65536 entries are held, further skips are scanned each
    // time, which costs time but changes no result.
    if (ends.size() < MaxKeptSkips)
        ends.emplace(from, SkipEnd{found, m_commandLoc, m_previousLoc});
    return found;
}

bool CommandParcer::scanIfBlock(bool endifOnly)
{
    // In skipping mode endif and else come back as commands for this loop to count instead of
    // being performed. Every way out has to switch the mode off again.
    m_skipping = true;
    // Number of conditionals open, the skipped one included. With if, if, else, endif, else the
    // inner if makes it 2, the first else is passed over, endif brings it back to 1, and the
    // second else ends the skip.
    qsizetype depth = 1;
    while (nextCommandWords()) {
        switch (m_lastFirst) {
        case ControlWord::Conditional:
            ++depth;
            break;
        case ControlWord::EndIf:
            if (--depth == 0) {
                m_skipping = false;
                return true;
            }
            break;
        case ControlWord::Else:
            if (depth == 1 && !endifOnly) {
                // Reading resumes right after the word else, so the rest of the line is the
                // first command of the branch; "else if" thereby chains without another endif.
                const qsizetype at = m_commands.indexOf(QLatin1StringView("else"), m_previousLoc, Qt::CaseInsensitive);
                if (at >= 0)
                    m_commandLoc = at + 4;
                m_skipping = false;
                return true;
            }
            break;
        default:
            break;
        }
    }
    m_skipping = false;
    return false;
}

void CommandParcer::repeatCmd_from_to_step_variables(const QString &name, double min, double max, double step,
    VariableTable &variables)
{
    RepeatObject loop(name, min, max, step);
    // The Repeat line has been read by now, so the reading location is the first character of the
    // body. The end stays unrecorded until continueCmd meets the endrepeat.
    loop.setLoopStart(m_commandLoc);
    if (!name.isNull())
        loop.storeValue(variables);
    m_repeatStack.push_back(std::move(loop));
}

qsizetype CommandParcer::minRepeatCount() const
{
    // A loop opened by a caller stays out of reach of the subroutine. If two loops are open at the
    // gosub, this gives 2 inside the body, and only a third loop can be continued or broken there.
    return m_subStack.empty() ? 0 : m_subStack.back().startRepeats();
}

bool CommandParcer::inLoop() const
{
    return qsizetype(m_repeatStack.size()) > minRepeatCount();
}

bool CommandParcer::continueCmd(VariableTable &variables, bool atEnd)
{
    if (!inLoop())
        return false;
    RepeatObject &loop = m_repeatStack.back();
    if (loop.incrementValue()) {
        if (!loop.repeatVar().isNull())
            loop.storeValue(variables);
        // Has to come before the jump, while the location is still just past the endrepeat. A
        // continue stands somewhere inside the body and so has no end to record.
        if (atEnd)
            loop.setLoopEnd(m_commandLoc);
        m_commandLoc = loop.loopStart();
        return true;
    }
    // finished: the variable keeps the last value the body ran with
    if (!atEnd)
        return breakCmd(false);
    // At the endrepeat the reader already stands behind the loop, so closing it is enough. A
    // continue on the last pass still has the rest of the body ahead and leaves through breakCmd.
    m_repeatStack.pop_back();
    return true;
}

bool CommandParcer::breakCmd(bool all)
{
    // The loops leave the stack before their end is looked for, so they are closed even when the
    // search fails and false is returned.
    if (!inLoop())
        return false;
    qsizetype target = 0;
    qsizetype loops = 1;
    if (all) {
        const qsizetype first = minRepeatCount();
        // Leaving every loop of the level means going past the end of its outermost one. If that
        // end is not recorded yet, the scan must pass one endrepeat for each loop closed: with one
        // caller loop and two here, `first` is 1 and `loops` is 2.
        target = m_repeatStack[size_t(first)].loopEnd();
        loops = qsizetype(m_repeatStack.size()) - first;
        m_repeatStack.erase(m_repeatStack.begin() + first, m_repeatStack.end());
    } else {
        target = m_repeatStack.back().loopEnd();
        m_repeatStack.pop_back();
    }
    if (target > 0) {
        m_commandLoc = target;
        return true;
    }

    m_skipping = true;
    while (const QStringList *command = nextCommandWords()) {
        const QString &word = command->first();
        const ControlWord kind = m_lastFirst;
        // a first word such as Repeat"#i" opens a loop too
        if (kind == ControlWord::Repeat
            || (word.size() > 6 && word.startsWith(QLatin1StringView("repeat"), Qt::CaseInsensitive))) {
            // A loop opened inside the skipped text brings its own endrepeat, which must not be
            // taken for the end of the loop being left.
            ++loops;
        } else if (kind == ControlWord::EndRepeat) {
            if (loops == 1) {
                m_skipping = false;
                return true;
            }
            --loops;
        }
    }
    m_skipping = false;
    return false;
}

QString CommandParcer::findSubroutines()
{
    for (;;) {
        // Reading a command is the only way to see whether it is a sub, so the location is kept to
        // go back to when it is not. An empty text simply ends here without a message.
        const qsizetype before = m_commandLoc;
        const std::optional<QStringList> command = nextCommand();
        if (!command || controlWordOf(command->first()) != ControlWord::Sub) {
            // not a sub block: it is the first command of the run
            m_commandLoc = before;
            return QString();
        }
        if (command->size() < 2)
            return LocalizedMessage("Subroutine name is missing.");
        const QString &name = command->at(1);
        if (m_subDefs.contains(name))
            return LocalizedMessage("Duplicate Subroutine name.");
        SubroutineDef definition(m_commandLoc);
        for (qsizetype i = 2; i < command->size(); ++i) {
            if (!definition.addVariable(command->at(i)))
                return LocalizedMessage("Subroutine %@ has invalid variable name: %@", {name, command->at(i)});
        }
        m_subDefs.insert(name, definition);

        // Outside skipping mode the reader would perform endsub itself, and no call is active
        // here. Skipping hands it back as a plain command that ends the search.
        m_skipping = true;
        bool ended = false;
        while (const std::optional<QStringList> body = nextCommand()) {
            if (controlWordOf(body->first()) == ControlWord::EndSub) {
                ended = true;
                break;
            }
        }
        m_skipping = false;
        if (!ended) {
            m_commandLoc = before;
            return LocalizedMessage("Subroutine %@ has no matching 'endsub' command.", {name});
        }
    }
}

QString CommandParcer::callSubroutine(const QStringList &command, VariableTable &variables)
{
    // The arguments start at word 2, so a four-word command carries two. Name and count are
    // checked before anything changes, and a refused call leaves variables, stacks and location as
    // they were.
    const auto found = command.size() < 2 ? m_subDefs.constEnd() : m_subDefs.constFind(command.at(1));
    if (found == m_subDefs.constEnd())
        return LocalizedMessage("Subroutine not found: ");
    const SubroutineDef &definition = found.value();
    if (command.size() - 2 != definition.numberOfArgs())
        return LocalizedMessage("Number of subroutine arguments does not match its definition: ");
    // variables are global to a run: parameters are plain entries, never restored
    for (qsizetype i = 0; i < definition.numberOfArgs(); ++i)
        variables.setValue(definition.argAtIndex(i), command.at(i + 2));
    // The return location is the one after the gosub line, and the number of open loops marks
    // where the callers' loops end. Both must be taken before the jump.
    m_subStack.emplace_back(m_commandLoc, qsizetype(m_repeatStack.size()), found.key());
    m_commandLoc = definition.subStart();
    return QString();
}

QString CommandParcer::exitSubroutine(QStringView word)
{
    if (m_subStack.empty())
        return LocalizedMessage("%@ command not in a subroutine: ", {word});
    const SubroutineCall &call = m_subStack.back();
    if (qsizetype(m_repeatStack.size()) > call.startRepeats()) {
        if (word == QLatin1StringView("endsub"))
            return LocalizedMessage("Subroutine ended with endSub while still in a repeat loop");
        // A return may leave from inside loops, so those opened since the call are dropped.
        // Otherwise the caller would find them on top of its own.
        m_repeatStack.erase(m_repeatStack.begin() + call.startRepeats(), m_repeatStack.end());
    }
    // The call is a reference into the stack, so its return location is read before the entry is
    // removed.
    m_commandLoc = call.returnLoc();
    m_subStack.pop_back();
    return QString();
}
