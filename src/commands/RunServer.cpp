#include "commands/RunServer.h"

#include "commands/AnalysisType.h"
#include "commands/InterpretController.h"
#include "commands/PreparedCommand.h"
#include "commands/ScriptApplication.h"
#include "language/LocalizedMessage.h"
#include "platform/Alerts.h"
#include "platform/Document.h"
#include "platform/MainThread.h"

#include <algorithm>

namespace {

/// Loops evaluate the same argument texts over and over; a text's tokens are kept while the
/// table is small, and the table starts afresh when a long text of distinct words fills it.
constexpr qsizetype maxCachedExpressions = 4096;

bool isQuotedAssignOperator(const QString &word)
{
    return word.size() == 4 && word[0] == u'"' && word[2] == u'=' && word[3] == u'"'
        && QStringView(u"+-*/&").contains(word[1]);
}

/// The first eight characters of a warning, which lets the run go on.
bool isWarning(const QString &message)
{
    return message.size() > 8 && message.startsWith(QLatin1StringView("Warning:"));
}

/// A text whose first line (before the first line end) begins "<?xml" and has more than four
/// characters is ready solver input; a text of one line without a line end is always commands.
bool isReadySolverInput(const QString &text)
{
    qsizetype lineEnd = 0;
    while (lineEnd < text.size() && text[lineEnd] != u'\n' && text[lineEnd] != u'\r')
        ++lineEnd;
    return lineEnd < text.size() && lineEnd > 4 && text.startsWith(QLatin1StringView("<?xml"));
}

} // namespace

std::shared_ptr<RunServer> RunServer::initWithController(InterpretController *controller)
{
    return std::make_shared<RunServer>(Passkey(), controller);
}

RunServer::RunServer(Passkey, InterpretController *controller) : m_controller(controller), m_read(this)
{
    if (controller)
        m_scriptCommands = controller->scriptDocument();
}

RunServer::~RunServer()
{
    // The last owner may be the worker itself, finishing its run after the window let go.
    if (m_worker.joinable()) {
        if (m_worker.get_id() == std::this_thread::get_id())
            m_worker.detach();
        else
            m_worker.join();
    }
}

// ---- the window side

void RunServer::doAnalysisThread(const QString &text, const VariableTable *variables)
{
    if (!m_controller) {
        AlertRequest alert;
        alert.message = LocalizedMessage("Thread Error");
        alert.informativeText = LocalizedMessage("RunServer class called without the required <InterpretController>");
        alert.style = AlertStyle::Critical;
        Alerts::runModal(alert);
        return;
    }
    // One run at a time: a second one would share the first one's reader and run state.
    if (m_control.load() != RunIdle)
        return;
    m_control.store(RunRunning);
    // The previous worker has told the window it is done; it is only returning now.
    if (m_worker.joinable())
        m_worker.detach();
    std::optional<VariableTable> seed;
    if (variables)
        seed = *variables;
    m_worker = std::thread([self = shared_from_this(), text, seed = std::move(seed)] {
        self->interpretThread(text, seed);
    });
}

void RunServer::detachController()
{
    m_controller = nullptr;
}

void RunServer::onController(const std::function<void(InterpretController &)> &call)
{
    MainThread::performAndWait([this, &call] {
        if (m_controller)
            call(*m_controller);
    });
}

void RunServer::appendString(const QString &text)
{
    const QString shown = m_runStyle.load() == 2 ? text : m_run.printed.commentSafe(text);
    onController([&](InterpretController &window) { window.appendString(shown); });
}

void RunServer::appendString(const QString &text, const QString &colorName)
{
    // What an analysis prints ends up inside a comment of its solver input (writeXML).
    const QString shown = m_runStyle.load() == 2 ? text : m_run.printed.commentSafe(text);
    // The colour is set with the text in one visit to the main thread, so the window never sees
    // a colour without the text that goes with it.
    onController([&](InterpretController &window) {
        window.setColorByName(colorName);
        window.appendString(shown);
        window.setColorByName(QStringLiteral("default"));
    });
}

void RunServer::setNumProcessors(int count)
{
    onController([count](InterpretController &window) { window.setNumProcessors(count); });
}

bool RunServer::runningScript()
{
    bool scripted = false;
    onController([&](InterpretController &window) { scripted = window.runningScript(); });
    return scripted;
}

// ---- the worker

void RunServer::interpretThread(const QString &text, const std::optional<VariableTable> &variables)
{
    if (isReadySolverInput(text)) {
        m_runStyle.store(0);
        onController([](InterpretController &window) { window.clear(); });
        exitAnalysis(passThroughXML(text));
        return;
    }

    m_parce = std::make_unique<CommandParcer>(text);
    // A stop asked for before the worker got here must survive the reset.
    const bool stoppedAlready = m_control.load() == RunIdle;
    initRunSettings(variables ? &*variables : nullptr);
    // The application object is named in every run, as "None" is.
    if (ScriptApplication *application = ScriptApplication::shared()) {
        ScriptValue object;
        MainThread::performAndWait([&] { object = application->applicationObject(); });
        m_run.scriptObjects.insert(QStringLiteral("vksapp"), object);
    }
    if (stoppedAlready)
        m_control.store(RunIdle);
    onController([](InterpretController &window) { window.clear(); });
    const QString subroutineError = m_parce->findSubroutines();
    if (!subroutineError.isNull()) {
        const QStringList where{LocalizedMessage("Subroutine parcing error")};
        outputError(subroutineError, &where);
        m_parce->setCommandLoc(text.size() + 1);
    }

    while (const QStringList *words = m_parce->nextCommandWords()) {
        if (m_control.load() != RunRunning)
            break;
        // Inside loops and subroutines commands are kept as made the first time. Echoes and
        // material blocks take the ordinary way, which does them.
        if (m_parce->lastCommandKept() && m_run.dump == 0 && !m_run.currentMat) {
            if (PreparedCommand *prepared = preparedFor(*m_parce->lastCommandNote(), *words)) {
                if (!performPrepared(*prepared))
                    break;
                continue;
            }
        }
        QStringList command = *words;
        if (!performCommand(command))
            break;
    }

    if (m_control.load() == RunRunning && finalStatusCheck() && m_runStyle.load() != 2)
        writeXML();

    const int type = m_control.load() == RunRunning ? m_run.np : AnalysisType::Stopped;
    static const QStringList noCommand;
    m_read.setCommand(noCommand); // the reader must not point into a command that is gone
    m_parce.reset();
    deallocRunSettings();
    exitAnalysis(type);
}

bool RunServer::performCommand(QStringList &command)
{
    const QString word = command.first().toLower();
    m_origCmd = command;
    if (m_run.dump & 1)
        dumpCommand(command, QStringLiteral("[PARCED COMMAND]:"));

    const bool marker = word.startsWith(u'_');
    bool assignment = false;
    if (!marker) {
        if (command.size() > 2 && (command[1] == u'=' || isQuotedAssignOperator(command[1]))) {
            assignment = true;
            if (!doAssign(command, command[1]))
                return false;
        } else {
            for (qsizetype i = 1; i < command.size(); ++i) {
                QString value;
                const QString message = evaluateWord(command[i], &value);
                if (!message.isNull()) {
                    outputError(message, &command);
                    return false;
                }
                // An "@" word reports its own error and still gives the evaluator a value; the
                // command must not run on it.
                if (m_control.load() != RunRunning)
                    return false;
                command[i] = value;
            }
        }
        if (m_run.dump & 2)
            dumpCommand(command, QStringLiteral("[EVALUATED COMMAND]:"));
    }
    m_read.setCommand(command);

    // A reader failure is reported as such even inside a material block, where the block would
    // otherwise take it for a property.
    if (m_run.currentMat && !marker) {
        materialBlockLine(command, word);
        return m_control.load() == RunRunning;
    }

    if (!assignment) {
        if (const Handler handler = handlerFor(m_run.cmdFormat, word)) {
            (this->*handler)(command);
            if (m_control.load() != RunRunning)
                return false;
            m_read.warnIfTooMany();
            qint64 nothingYet = 0;
            m_runStyle.compare_exchange_strong(nothingYet, 1);
            return true;
        }
        if (m_runStyle.load() == 2) {
            const qsizetype dot = command.first().indexOf(u'.');
            if (dot >= 0 && dot <= 9) {
                const ScriptValue target = scriptObjectForKey(command.first().left(dot));
                if (!target.isAbsent()) {
                    // Object commands take what they need and ignore the rest, without a warning.
                    doObjectCommand(target, command.first().mid(dot + 1), command);
                    return m_control.load() == RunRunning;
                }
            }
        }
    }
    return setVariableOrReport(command, word);
}

PreparedCommand *RunServer::preparedFor(std::shared_ptr<void> &note, const QStringList &command)
{
    if (!note) {
        auto prepared = std::make_shared<PreparedCommand>();
        prepared->words = command;
        prepared->evaluated = command;
        prepared->lowerWord = command.first().toLower();
        const QString &word = prepared->lowerWord;
        if (word.startsWith(u'_')) {
            prepared->kind = PreparedCommand::Kind::Plain;
        } else if (command.size() == 3 && command[1] == u'=') {
            // indexed names are keyed by their evaluated indices: the ordinary way
            if (!command.first().contains(u'[')) {
                prepared->kind = PreparedCommand::Kind::Assignment;
                prepared->givesCommand = false; // no handler runs
                prepared->key = command.first();
                prepared->arguments.emplace_back(command[2]);
            }
        } else if (!(command.size() > 2 && (command[1] == u'=' || isQuotedAssignOperator(command[1])))) {
            prepared->kind = PreparedCommand::Kind::Handled;
            for (qsizetype i = 1; i < command.size(); ++i)
                prepared->arguments.emplace_back(command[i]);
        }
        for (Expression &argument : prepared->arguments)
            argument.setAtDelegate(this);
        prepared->asksDelegate = std::any_of(command.begin(), command.end(), [](const QString &word) {
            return word.contains(u'@');
        });
        note = std::move(prepared);
    }
    return usablePrepared(*static_cast<PreparedCommand *>(note.get()));
}

PreparedCommand *RunServer::usablePrepared(PreparedCommand &prepared)
{
    // (the format is nearly always the very same text)
    const bool sameFormat = prepared.format.constData() == m_run.cmdFormat.constData()
        && prepared.format.size() == m_run.cmdFormat.size();
    if (prepared.kind == PreparedCommand::Kind::Handled && !sameFormat && prepared.format != m_run.cmdFormat) {
        prepared.format = m_run.cmdFormat;
        prepared.handler = handlerFor(prepared.format, prepared.lowerWord);
        // The statements that loops are made of never read the command as given.
        static const Handler statements[] = {&RunServer::doIf, &RunServer::doIfstr, &RunServer::doIfdef,
            &RunServer::doIfndef, &RunServer::doIfnum, &RunServer::doEndrepeat, &RunServer::doContinue,
            &RunServer::doWrite, &RunServer::doWriteline};
        prepared.givesCommand = std::find(std::begin(statements), std::end(statements), prepared.handler)
            == std::end(statements);
    }
    if (prepared.kind == PreparedCommand::Kind::Plain
        || (prepared.kind == PreparedCommand::Kind::Handled && !prepared.handler))
        return nullptr;
    return &prepared;
}

bool RunServer::performPrepared(PreparedCommand &prepared)
{
    const QStringList &words = prepared.words;
    // Only handlers other than the statements and "@" words read the command as given.
    if ((prepared.givesCommand || prepared.asksDelegate) && !m_origCmd.isSharedWith(words))
        m_origCmd = words;
    if (prepared.kind == PreparedCommand::Kind::Assignment) {
        Expression &value = prepared.arguments.front();
        const QString message = value.evaluateWith(m_variables);
        if (!message.isNull()) {
            outputError(message, &words);
            return false;
        }
        if (m_control.load() != RunRunning)
            return false;
        m_read.setCommand(words);
        if (!prepared.target || prepared.targetStamp != m_variables.stamp()) {
            prepared.target = m_variables.entryFor(prepared.key);
            prepared.targetStamp = m_variables.stamp();
        }
        value.moveValueInto(m_variables, prepared.target);
        return true;
    }

    QStringList &command = prepared.evaluated;
    // A handler may have changed the list it was given.
    if (command.size() != words.size())
        command = words;
    // Texts are only assigned when they changed: most of a loop's arguments do not.
    if (!command[0].isSharedWith(words[0]))
        command[0] = words[0];
    // A conditional compares numbers: their texts are made only if it turns out to need them.
    const bool numbersMayWait = prepared.handler == &RunServer::doIf && !prepared.asksDelegate;
    qsizetype unmadeTexts = 0;
    for (qsizetype i = 1; i < words.size(); ++i) {
        Expression &argument = prepared.arguments[size_t(i - 1)];
        const QString message = argument.evaluateWith(m_variables);
        if (!message.isNull()) {
            for (qsizetype k = 1; k < i; ++k)
                prepared.putValue(k);
            // shown as the ordinary way shows it: the words before this one evaluated
            const QStringList shown = command.mid(0, i) + words.mid(i);
            outputError(message, &shown);
            return false;
        }
        if (m_control.load() != RunRunning)
            return false;
        if (numbersMayWait && argument.numberTextPending())
            unmadeTexts |= qsizetype(1) << i;
        else
            prepared.putValue(i);
    }
    if (unmadeTexts) {
        if (numericIf(prepared, command, unmadeTexts))
            return finishPrepared(false);
        for (qsizetype i = 1; i < words.size(); ++i)
            prepared.putValue(i);
    }
    // What evaluating the words told of their numbers spares the handlers reading the texts.
    std::vector<ReadInterface::KnownNumber> &known = prepared.known;
    known.resize(size_t(words.size()));
    for (qsizetype i = 1; i < words.size(); ++i) {
        ReadInterface::KnownNumber &word = known[size_t(i)];
        word.text = command[i].constData();
        word.state = prepared.arguments[size_t(i - 1)].knownNumber(&word.number);
    }
    m_read.setCommand(command, &known);
    (this->*prepared.handler)(command);
    return finishPrepared(true);
}

bool RunServer::finishPrepared(bool byReader)
{
    if (m_control.load() != RunRunning)
        return false;
    if (byReader)
        m_read.warnIfTooMany();
    qint64 nothingYet = 0;
    if (m_runStyle.load() == nothingYet)
        m_runStyle.compare_exchange_strong(nothingYet, 1);
    return true;
}

bool RunServer::setVariableOrReport(QStringList &command, const QString &word)
{
    const QString second = command.size() > 2 ? command[1] : QString();
    if (!word.startsWith(u'#') && second != u'=') {
        if (word == QLatin1StringView(CommandParcer::terminationErrorMarker)) {
            command.removeFirst();
            outputError(LocalizedMessage("Unterminated quotes or expression block:"), &command);
        } else if (word == QLatin1StringView(CommandParcer::formattingErrorMarker)) {
            command.removeFirst();
            outputError(LocalizedMessage("Equation or conditional formatting error:"), &command);
        } else if (word == QLatin1StringView(CommandParcer::logicErrorMarker) && command.size() > 1) {
            const QString message = command[1];
            command.remove(0, 2);
            outputError(message, &command);
        } else {
            outputError(LocalizedMessage("Unknown command encountered:"), &command);
        }
        return false;
    }
    const QString key = Expression::getVariable(command.first(), m_variables);
    if (key.isNull()) {
        outputError(LocalizedMessage("Invalid array variable name"), &command);
        return false;
    }
    m_variables.setValue(key, command.size() > 2 ? command[2] : QStringLiteral(""));
    return true;
}

bool RunServer::finalStatusCheck()
{
    // Whatever is still open would be lost from the solver input without a word, so each is
    // reported like an open loop.
    const struct
    {
        bool open;
        const char *message;
    } checks[] = {
        {m_parce && m_parce->inLoop(), "Commands ended while still in a loop."},
        {m_run.currentRegion != nullptr, "Commands ended while still in region definition."},
        {m_run.currentMat.has_value(), "Commands ended while still in material definition."},
        {m_run.currentBC != nullptr, "Commands ended while still in boundary condition definition."},
        {m_run.currentPath != nullptr, "Commands ended while still in path definition."},
        {m_run.currentArea != nullptr, "Commands ended while still in area definition."},
        {m_run.currentBMP != nullptr, "Commands ended while still in BMPRegion definition."},
    };
    for (const auto &check : checks) {
        if (check.open) {
            const QStringList where{LocalizedMessage("Final status check")};
            outputError(LocalizedMessage(check.message), &where);
            return false;
        }
    }
    return true;
}

QString RunServer::evaluateWord(const QString &text, QString *value)
{
    auto found = m_expressions.find(text);
    if (found == m_expressions.end()) {
        if (m_expressions.size() >= maxCachedExpressions)
            m_expressions.clear();
        found = m_expressions.insert(text, Expression(text));
        found->setAtDelegate(this);
    }
    const QString message = found->evaluateWith(m_variables);
    if (message.isNull())
        *value = found->value();
    return message;
}

bool RunServer::doAssign(QStringList &command, const QString &op)
{
    QString right = command[2];
    for (qsizetype i = 3; i < command.size(); ++i)
        right += command[i];
    command.resize(3);
    if (op.size() > 1) {
        right = command[0] + op[1] + u'(' + right + u')';
        command[1] = QStringLiteral("=");
    }
    QString value;
    const QString message = evaluateWord(right, &value);
    if (!message.isNull()) {
        outputError(message, &command);
        return false;
    }
    if (m_control.load() != RunRunning)
        return false;
    command[2] = value;
    return true;
}

void RunServer::outputError(const QString &message, const QStringList *command)
{
    if (isWarning(message)) {
        QString text = message + u'\n';
        if (command)
            text += u'\t' + commandText(*command) + u'\n';
        appendString(text, QStringLiteral("error"));
        return;
    }
    // The first error ends the run; what follows from it would only bury the real message.
    if (m_control.load() == RunStoppedByError)
        return;
    m_control.store(RunStoppedByError);
    const QString detail = command ? commandText(*command) : QStringLiteral("");
    const qsizetype location = m_parce ? m_parce->commandLoc() : -1;
    onController([&](InterpretController &window) { window.handleError(message, detail, location); });
}

void RunServer::dumpCommand(const QStringList &command, const QString &label)
{
    // An analysis's echoes already stand inside the comment that holds everything it printed
    // (writeXML), where comment marks of their own would end it early.
    const QString echo = m_runStyle.load() == 2
        ? QStringLiteral("<!-- ") + label + commandText(command) + QStringLiteral(" -->\n")
        : label + commandText(command) + u'\n';
    appendString(echo, QStringLiteral("dump"));
}

QString RunServer::commandText(const QStringList &command)
{
    return command.join(QStringLiteral(", "));
}

void RunServer::exitAnalysis(int type)
{
    // Read first: once told, the window may start the next run.
    const bool script = m_runStyle.load() == 2;
    m_control.store(RunIdle);
    onController([type](InterpretController &window) { window.doneProcessing(type); });
    if (script)
        onController([](InterpretController &window) { window.displayWindow(); });
}

ScriptValue RunServer::scriptObjectForKey(const QString &name) const
{
    const auto found = m_run.scriptObjects.constFind(name);
    if (found != m_run.scriptObjects.constEnd())
        return found.value();
    if (name.size() > 1 && name.startsWith(u'^')) {
        const QString *named = m_variables.find(QStringView(name).mid(1));
        if (named)
            return m_run.scriptObjects.value(*named);
    }
    return ScriptValue();
}

ScriptValue RunServer::getNoneType() const
{
    return m_run.scriptObjects.value(QStringLiteral("None"));
}

// ---- the handler table

RunServer::Handler RunServer::handlerFor(const QString &format, const QString &lowerWord)
{
    static const QHash<QString, Handler> table = [] {
        QHash<QString, Handler> names;
#define RUNSERVER_HANDLER(name) names.insert(QStringLiteral(#name), &RunServer::name);
#define RUNSERVER_AT_WORD(word, name)
#include "commands/RunServerHandlers.h"
#undef RUNSERVER_HANDLER
#undef RUNSERVER_AT_WORD
        return names;
    }();

    // Shifting the first character down by 32 makes a lower-case letter upper-case; any other
    // first character gives a name no handler has.
    if (lowerWord.isEmpty() || lowerWord[0] < u'a' || lowerWord[0] > u'z')
        return nullptr;
    QString name;
    name.reserve(format.size() + lowerWord.size());
    for (qsizetype i = 0; i < format.size(); ++i) {
        if (format[i] == u'%' && i + 1 < format.size() && format[i + 1] == u'c') {
            name += QChar(lowerWord[0].unicode() - 32);
            ++i;
        } else if (format[i] == u'%' && i + 1 < format.size() && format[i + 1] == u'@') {
            name += QStringView(lowerWord).mid(1);
            ++i;
        } else if (format[i] != u':') {
            name += format[i];
        }
    }
    return table.value(name, nullptr);
}
