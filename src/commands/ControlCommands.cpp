// The statements of the commands language: conditionals, loops, subroutine calls, stopping,
// writing to the output and the message panel, echoing, and cutting texts into array variables.
// Every handler gets its arguments evaluated; loops, calls and skips live in the reader.
#include "commands/RunServer.h"

#include "commands/InterpretController.h"
#include "commands/MessagePanelHost.h"
#include "commands/PreparedCommand.h"
#include "language/LocalizedMessage.h"
#include "language/StringHelpers.h"
#include "platform/MainThread.h"

#include <optional>

namespace {

/// The comparison operators the reader hands over ("=", "==", "!=", ">", ">=", "<", "<=" and
/// " is "), read by their characters: conditionals in loops compare on every pass.
enum class Comparison { Equal, Same, NotEqual, Greater, GreaterOrEqual, Less, LessOrEqual, Unknown };

Comparison comparisonOf(const QString &op)
{
    const qsizetype n = op.size();
    // Missing characters read as 0, which matches no operator, so an empty text ends up as
    // Unknown.
    const char16_t first = n > 0 ? op[0].unicode() : 0;
    const char16_t second = n > 1 ? op[1].unicode() : 0;
    if (n == 1) {
        switch (first) {
        case u'=': return Comparison::Equal;
        case u'>': return Comparison::Greater;
        case u'<': return Comparison::Less;
        default: return Comparison::Unknown;
        }
    }
    // Both characters have to fit: '=>' has its '=' in the wrong place and comes out as Unknown.
    if (n == 2 && second == u'=') {
        switch (first) {
        case u'=': return Comparison::Same;
        case u'!': return Comparison::NotEqual;
        case u'>': return Comparison::GreaterOrEqual;
        case u'<': return Comparison::LessOrEqual;
        default: return Comparison::Unknown;
        }
    }
    // The spaces are part of this operator, and the comparison is exact, so ' IS ' is not
    // recognized.
    if (op == QLatin1StringView(" is "))
        return Comparison::Equal;
    return Comparison::Unknown;
}

bool compareNumbers(double a, const QString &op, double b)
{
    switch (comparisonOf(op)) {
    case Comparison::Equal:
    // For numbers '=' and '==' mean the same, an exact comparison without tolerance: 0.1 + 0.2
    // does not equal 0.3 here.
    case Comparison::Same: return a == b;
    case Comparison::NotEqual: return a != b;
    case Comparison::Greater: return a > b;
    case Comparison::GreaterOrEqual: return a >= b;
    case Comparison::Less: return a < b;
    case Comparison::LessOrEqual: return a <= b;
    case Comparison::Unknown: break;
    }
    // An unknown operator counts as a false condition, so the block is skipped and no error names
    // the operator.
    return false;
}

bool compareTexts(const QString &s, const QString &op, const QString &t)
{
    const Comparison comparison = comparisonOf(op);
    // Only '==' looks at case. For 'Abc' and 'abc' it is false while '=' is true; '!=' is the
    // opposite of '=' and so is false for them as well.
    if (comparison == Comparison::Same)
        return s == t;
    // Unknown has to leave before the switch below, whose default would treat it as a test for
    // equality.
    if (comparison == Comparison::Unknown)
        return false;
    const int order = s.compare(t, Qt::CaseInsensitive);
    switch (comparison) {
    case Comparison::NotEqual: return order != 0;
    case Comparison::Greater: return order > 0;
    case Comparison::Less: return order < 0;
    case Comparison::GreaterOrEqual: return order >= 0;
    case Comparison::LessOrEqual: return order <= 0;
    default: return order == 0;
    }
}

/// The arguments of a command joined by tabs, as Write and Message print them.
QString argumentsJoined(const QStringList &command)
{
    return command.mid(1).join(u'\t');
}

} // namespace

void RunServer::skipFalseBranch(const QStringList &command, const char *message)
{
    // A true condition needs no action, since the reader simply runs on into the block. Only a
    // false one moves the reader, and a failure there means that the block has no end.
    if (!m_parce->skipIfBlock(false))
        outputError(LocalizedMessage(message), &command);
}

void RunServer::doIf(QStringList &command)
{
    double a = 0;
    bool valid = false;
    if (!m_read.doubleValue_isValid(&a, &valid))
        return;
    if (!valid) {
        // The first argument is not a number, so the texts are compared instead. One argument has
        // been read, and putting it back lets doIfstr start from the beginning.
        m_read.backup(1);
        doIfstr(command);
        return;
    }
    // These presets make 'If a' mean 'If a != 0'.
    static const QString notEqual = QStringLiteral("!=");
    const QString *op = &notEqual;
    double b = 0;
    if (m_read.more()) {
        if (!(op = m_read.stringAt()) || !m_read.doubleValue_isValid(&b, &valid))
            return;
        if (!valid) {
            // By now a, the operator and b have been read, so three steps back reach the first
            // argument. 'If 5 = abc' is thus compared as the texts '5' and 'abc'. The count must
            // follow any change in the reads above.
            m_read.backup(3);
            doIfstr(command);
            return;
        }
    }
    if (!compareNumbers(a, *op, b))
        skipFalseBranch(command, "End of conditional block not found:");
}

bool RunServer::numericIf(PreparedCommand &prepared, QStringList &command, qsizetype unmadeTexts)
{
    // "If a" or "If a op b", with only a and b waiting for their texts: doIf reads them as
    // numbers (which they are, whole) and the operator as its text, and nothing else.
    const qsizetype count = command.size();
    // Bit i of unmadeTexts stands for command[i]. The mask is 2 for 'If a' and 10 for 'If a op b';
    // an operator still waiting for its text sets bit 2, value 4, and sends the command back to
    // the caller.
    const qsizetype numberWords = (qsizetype(1) << 1) | (count == 4 ? qsizetype(1) << 3 : 0);
    if ((count != 2 && count != 4) || (unmadeTexts & ~numberWords))
        return false;
    // The arguments start at 0 while the command has its name there, hence i - 1. An argument
    // whose text is already made is used only if knownNumber answers 2; otherwise the shortcut is
    // given up.
    const auto number = [&](qsizetype i) {
        double value = 0;
        if (unmadeTexts & (qsizetype(1) << i))
            prepared.arguments[size_t(i - 1)].numericValue(&value);
        else if (prepared.arguments[size_t(i - 1)].knownNumber(&value) != 2)
            return std::optional<double>();
        return std::optional<double>(value);
    };
    const std::optional<double> a = number(1);
    const std::optional<double> b = count == 4 ? number(3) : std::optional<double>(0.0);
    if (!a || !b)
        return false;
    static const QString notEqual = QStringLiteral("!=");
    const QString &op = count == 4 ? command[2] : notEqual;
    // From here on the command counts as handled, so the answer is true even after an error. Each
    // false above comes before the reader is touched, which leaves the caller free to take the
    // ordinary way.
    m_read.setCommand(command);
    if (!compareNumbers(*a, op, *b) && !m_parce->skipIfBlock(false)) {
        // The texts are filled in only for the error message, which gets the command. When the
        // comparison holds or the skip succeeds, they are not made at all.
        for (qsizetype i = 1; i < count; ++i)
            prepared.putValue(i);
        outputError(LocalizedMessage("End of conditional block not found:"), &command);
    }
    return true;
}

void RunServer::doIfstr(QStringList &command)
{
    QString s;
    if (!m_read.string(&s))
        return;
    // With a single argument these presets serve as the operator and the second text. An operator
    // without a text after it ends the command.
    QString op = QStringLiteral("!=");
    QString t = QStringLiteral("");
    if (m_read.more() && (!m_read.string(&op) || !m_read.string(&t)))
        return;
    if (!compareTexts(s, op, t))
        skipFalseBranch(command, "End of conditional block not found:");
}

void RunServer::ifDefined(QStringList &command, bool wantDefined, bool askObjects, const char *message)
{
    QString name;
    if (!m_read.string(&name))
        return;
    bool defined = m_variables.contains(name);
    // Script objects are asked only when no variable has the name, and only in a running script or
    // on request. An object that is absent or none counts as undefined.
    if (!defined && (askObjects || runningScript())) {
        const ScriptValue object = scriptObjectForKey(name);
        defined = !object.isAbsent() && !object.isNone();
    }
    if (defined != wantDefined)
        skipFalseBranch(command, message);
}

void RunServer::doIfdef(QStringList &command)
{
    ifDefined(command, true, false, "End of conditional block not found:");
}

void RunServer::doIfndef(QStringList &command)
{
    ifDefined(command, false, false, "End of conditional block not found:");
}

void RunServer::doIfnum(QStringList &command)
{
    double number = 0;
    bool valid = false;
    QString text;
    if (!m_read.doubleValue_isValid_string(&number, &valid, &text))
        return;
    // Only the validity matters; the number and the text are not used.
    if (!valid)
        skipFalseBranch(command, "End of conditional block not found.");
}

void RunServer::doRepeat(QStringList &command)
{
    if (!m_read.more()) {
        // A loop without a counter is passed on with a null name and a step of 0. A counted loop
        // cannot look like that, because it needs a valid name and its step may not be 0.
        m_parce->repeatCmd_from_to_step_variables(QString(), 0, 0, 0, m_variables);
        return;
    }
    QString name;
    if (!m_read.string(&name))
        return;
    if (!Expression::validVarname(name)) {
        outputError(LocalizedMessage("First parameter in <repeat> command not a variable:"), &command);
        return;
    }
    double start = 0;
    double end = 0;
    double step = 1;
    if (!m_read.doubleValue(&start) || !m_read.doubleValue(&end))
        return;
    if (m_read.more()) {
        if (!m_read.doubleValue(&step))
            return;
        // A step of 0 would never move the counter towards its end, and the test for an empty loop
        // below covers only positive and negative steps.
        if (step == 0) {
            outputError(LocalizedMessage("Step size of zero not allowed:"), &command);
            return;
        }
    }
    // The loop is started even if it will not run a single pass, since breakCmd needs it in place
    // to find the matching end and leave it.
    m_parce->repeatCmd_from_to_step_variables(name, start, end, step, m_variables);
    // With the default step of 1, a loop from 5 to 1 has no pass; with a step of -1 it counts
    // down. Equal bounds are not caught here, whatever the step.
    const bool never = (step > 0 && start > end) || (step < 0 && start < end);
    if (never && !m_parce->breakCmd(false))
        outputError(LocalizedMessage("Matching <endrepeat> cound not be found:"), &command);
}

void RunServer::doEndrepeat(QStringList &command)
{
    // The flag tells the reader that the end of the loop was reached; doContinue passes false from
    // inside the body.
    if (!m_parce->continueCmd(m_variables, true))
        outputError(LocalizedMessage("<endrepeat> not in a loop:"), &command);
}

void RunServer::doContinue(QStringList &command)
{
    if (!m_parce->continueCmd(m_variables, false))
        outputError(LocalizedMessage("<continue> not in a loop:"), &command);
}

void RunServer::doGosub(QStringList &command)
{
    // The arguments are taken from the command as a whole and not one by one through m_read, so
    // doneReading stands in for those reads. Write, WriteLine and Message do the same.
    m_read.doneReading();
    const QString message = m_parce->callSubroutine(command, m_variables);
    if (!message.isNull())
        outputError(message, &command);
}

void RunServer::doStop(QStringList &command)
{
    if (!m_read.more()) {
        // A bare Stop ends the run without a message. With a text, it goes through outputError
        // instead and m_control is not set here.
        m_control.store(RunIdle);
        return;
    }
    QString text;
    if (m_read.string(&text))
        outputError(text, &command);
}

void RunServer::doWrite(QStringList &command)
{
    m_read.doneReading();
    // Write without arguments adds nothing, whereas WriteLine still adds its line end.
    if (command.size() > 1)
        appendString(argumentsJoined(command));
}

void RunServer::doWriteline(QStringList &command)
{
    m_read.doneReading();
    appendString(argumentsJoined(command) + u'\n');
}

void RunServer::doMessage(QStringList &command)
{
    m_read.doneReading();
    const bool append = command.size() > 1;
    const QString text = append ? argumentsJoined(command) : QStringLiteral("");
    // The call waits for the main thread, and it has to: the lambda refers to text and append,
    // which are gone once this method returns. Without a panel the message is dropped.
    MainThread::performAndWait([&] {
        if (MessagePanelHost *panel = MessagePanelHost::shared())
            panel->setMsgPanelText(text, append);
    });
}

void RunServer::doClear(QStringList &)
{
    onController([](InterpretController &window) { window.clear(); });
}

void RunServer::doDump(QStringList &command)
{
    if (!m_read.more()) {
        // Bit 1 stands for the parsed form and bit 2 for the evaluated one; a bare Dump turns both
        // on.
        m_run.dump |= 3;
        return;
    }
    // The words toggle their bits in the order given: 'Dump parsed' twice ends where it began, and
    // 'Dump off evaluated' always leaves 2. An unknown word is reported, and the rest still apply.
    while (m_read.more()) {
        QString option;
        m_read.string(&option);
        option = option.toLower();
        if (option == QLatin1StringView("off"))
            m_run.dump = 0;
        else if (option == QLatin1StringView("parsed") || option == QLatin1StringView("parced"))
            m_run.dump ^= 1;
        else if (option == QLatin1StringView("evaluated"))
            m_run.dump ^= 2;
        else
            outputError(LocalizedMessage("Warning: unknown option in <dump> command:"), &command);
    }
}

void RunServer::fillArrayVariable(QStringList &command, bool words)
{
    if (command.size() - 1 < 4) {
        outputError(words ? LocalizedMessage("Words command needs at least four arguments.")
                          : LocalizedMessage("Lines command needs at least four arguments."),
                    &command);
        return;
    }
    QString name;
    int first = 0;
    int last = 0;
    QString text;
    m_read.string(&name);
    // The name is tested with a leading '#', added if it is missing, but the variables are stored
    // under the name as it was given.
    const QString asVariable = name.startsWith(u'#') ? name : u'#' + name;
    if (name.isEmpty() || !Expression::validVarname(asVariable)) {
        outputError(words ? LocalizedMessage("First parameter in Words command not a variable name:")
                          : LocalizedMessage("First parameter in Lines command not a variable name:"),
                    &command);
        return;
    }
    m_read.intValue(&first);
    m_read.intValue(&last);
    m_read.string(&text);

    QStringList pieces;
    if (!words) {
        pieces = zvq_linesToArray(text);
    } else if (m_read.more()) {
        QString separator;
        m_read.string(&separator);
        // An empty separator occurs nowhere in the text.
        pieces = separator.isEmpty() ? QStringList{text} : text.split(separator);
    } else {
        // Runs of blanks leave no empty pieces here. A separator given explicitly does keep them:
        // 'a,,b' cut at ',' makes three pieces.
        pieces = text.split(u' ', Qt::SkipEmptyParts);
    }
    m_read.doneReading();

    // The range counts from 1 and includes both ends; values below 1 count back from the last
    // piece. With 5 pieces, a last of 0 means 5 and -1 means 4, while a first of -9 is raised to
    // 1.
    const int count = int(pieces.size());
    if (first < 1)
        first = qMax(1, first + count);
    if (last < 1)
        last += count;
    const QString zeroKey = name + QStringLiteral("[0]");
    // An empty range writes only element [0]. Elements from an earlier call stay, so scripts have
    // to go by the count in [0].
    if (last < first) {
        m_variables.setValue(zeroKey, QStringLiteral("0"));
        return;
    }
    // A range past the end is cut. For 5 pieces, 2 to 9 stores pieces 2 to 5 as [1] to [4] and
    // sets [0] to 4; a first beyond the last piece stores none and sets [0] to 0.
    const int stop = qMin(last, count);
    int stored = 0;
    for (int i = first; i <= stop; ++i)
        m_variables.setValue(name + u'[' + QString::number(++stored) + u']', pieces[i - 1]);
    m_variables.setValue(zeroKey, QString::number(stored));
}

void RunServer::doLines(QStringList &command)
{
    fillArrayVariable(command, false);
}

void RunServer::doWords(QStringList &command)
{
    fillArrayVariable(command, true);
}
