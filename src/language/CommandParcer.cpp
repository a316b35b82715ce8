// The lines-and-words layer of the reader: white space, comments, words, assignment lines,
// conditional lines and the control words the reader performs while reading.
#include "language/CommandParcer.h"

#include "language/Expression.h"
#include "language/LocalizedMessage.h"
#include "language/StringHelpers.h"

#include <QLatin1StringView>

#include <atomic>

namespace {

// Each of the two ends a line by itself, so a CR LF pair reads as a line end and an empty line,
// which readFrom passes over.
bool isLineEnd(QChar c)
{
    return c == u'\n' || c == u'\r';
}

/// White that may stand between words; a no-break space is white here but does not end a word.
bool isWhiteBetweenWords(QChar c)
{
    return c == u' ' || c == u'\t' || c == QChar(0x00A0);
}

bool isSeparator(QChar c)
{
    return c == u' ' || c == u'\t' || c == u',';
}

bool isAssignOperator(QChar c)
{
    return c == u'+' || c == u'-' || c == u'*' || c == u'/' || c == u'&';
}

/// Blanks and tabs, the only characters dropped from the end of an assignment's name.
qsizetype withoutTrailingBlanks(QStringView text)
{
    qsizetype end = text.size();
    while (end > 0 && (text[end - 1] == u' ' || text[end - 1] == u'\t'))
        --end;
    return end;
}

} // namespace

CommandParcer::CommandParcer() : CommandParcer(QString()) {}

CommandParcer::CommandParcer(const QString &commands) : m_commands(commands)
{
    Expression::seedRandomGeneratorFromClock();
}

CommandParcer::ControlWord CommandParcer::controlWordOf(QStringView word)
{
    struct Entry
    {
        QLatin1StringView word;
        ControlWord kind;
    };
    static constexpr Entry table[] = {
        {QLatin1StringView("if"), ControlWord::Conditional},
        {QLatin1StringView("ifstr"), ControlWord::Conditional},
        {QLatin1StringView("ifdef"), ControlWord::Conditional},
        {QLatin1StringView("ifndef"), ControlWord::Conditional},
        {QLatin1StringView("ifnum"), ControlWord::Conditional},
        {QLatin1StringView("else"), ControlWord::Else},
        {QLatin1StringView("endif"), ControlWord::EndIf},
        {QLatin1StringView("break"), ControlWord::Break},
        {QLatin1StringView("breakall"), ControlWord::BreakAll},
        {QLatin1StringView("endsub"), ControlWord::EndSub},
        {QLatin1StringView("return"), ControlWord::Return},
        {QLatin1StringView("repeat"), ControlWord::Repeat},
        {QLatin1StringView("endrepeat"), ControlWord::EndRepeat},
        {QLatin1StringView("sub"), ControlWord::Sub},
    };
    // Nine is the length of endrepeat, the longest entry; a longer word added to the table needs
    // this limit raised, or it is never found.
    if (word.size() > 9)
        return ControlWord::Other;
    for (const Entry &entry : table) {
        if (entry.word.size() == word.size() && word.compare(entry.word, Qt::CaseInsensitive) == 0)
            return entry.kind;
    }
    return ControlWord::Other;
}

namespace {

/// At most this many readings are kept (a long loop body of distinct lines): lines past them
/// are read afresh.
constexpr int MaxKeptReadings = 1 << 16;

std::atomic<bool> &keepingReadings()
{
    static std::atomic<bool> keep{true};
    return keep;
}

} // namespace

void CommandParcer::setKeepingReadings(bool keep)
{
    keepingReadings().store(keep, std::memory_order_relaxed);
}

bool CommandParcer::keepsReadings() const
{
    // Readings are kept only while a loop or a subroutine is open, where the same lines are likely
    // to be read again.
    return !(m_repeatStack.empty() && m_subStack.empty()) && keepingReadings().load(std::memory_order_relaxed);
}

// Reads one command without acting on it. The outcome rests on the text, the location and
// m_skipping, which is what lets lineAt keep it for reuse. A control word is merely named in kind;
// nextCommandWords carries it out.
CommandParcer::LineRead CommandParcer::readFrom(qsizetype location)
{
    using Kind = LineRead::Kind;
    const qsizetype length = m_commands.size();
    const qsizetype saved = m_commandLoc;
    m_commandLoc = location;
    LineRead read;
    read.start = location;
    // m_commandLoc serves as the scanning position, so each way out goes through here to note
    // where the line ended and to put the caller's position back.
    const auto finish = [&](Kind kind) {
        read.kind = kind;
        read.end = m_commandLoc;
        m_commandLoc = saved;
        return read;
    };
    for (;;) {
        const QChar c = nextNonWhite();
        if (m_commandLoc >= length || isLineEnd(c)) {
            if (m_commandLoc < length)
                ++m_commandLoc;
            if (!read.words.isEmpty())
                return finish(Kind::Command);
            if (m_commandLoc >= length)
                return finish(Kind::End);
            // a blank or comment-only line: the command begins on a later line
            read.start = m_commandLoc;
            continue;
        }
        // A line that opens with # is an assignment and is taken whole, because word splitting
        // would break it at blanks and commas. A # further along is part of an ordinary word.
        if (c == u'#' && read.words.isEmpty()) {
            read.words = parceEquation(restOfCommand());
            return finish(Kind::Command);
        }

        QString word;
        if (!nextArgument(&word)) {
            // The marker goes in front of the words read so far, and first becomes Other so the
            // line cannot pass for a control word. The scan gave up at least one character past
            // the word's start, so reading still moves on.
            read.words.prepend(QString::fromLatin1(terminationErrorMarker));
            read.first = ControlWord::Other;
            return finish(Kind::Command);
        }
        read.words.append(word);
        if (read.words.size() > 1)
            continue;
        read.first = controlWordOf(read.words.first());
        if (m_skipping) {
            // block scans look at the first word only
            read.words.append(restOfCommand());
            return finish(Kind::Command);
        }

        // Words that steer the reader end the line here. Repeat, EndRepeat, Sub and ordinary
        // commands fall to the default and go on collecting words to the line end.
        switch (read.first) {
        case ControlWord::Conditional:
            read.words = parceConditional(read.words.first(), restOfCommand());
            return finish(Kind::Command);
        case ControlWord::Else:
            read.words.append(restOfCommand());
            return finish(Kind::Else);
        case ControlWord::EndIf:
            restOfCommand();
            return finish(Kind::EndIf);
        case ControlWord::Break:
            restOfCommand();
            return finish(Kind::Break);
        case ControlWord::BreakAll:
            restOfCommand();
            return finish(Kind::BreakAll);
        case ControlWord::EndSub:
            restOfCommand(); // a value after return is never evaluated
            return finish(Kind::EndSub);
        case ControlWord::Return:
            restOfCommand();
            return finish(Kind::Return);
        default:
            continue;
        }
    }
}

// The reference lives as long as the reading is kept, or else until the next unkept reading
// overwrites m_unkept.
CommandParcer::LineRead &CommandParcer::lineAt(qsizetype location)
{
    if (!keepsReadings()) {
        m_unkept = readFrom(location);
        return m_unkept;
    }
    // While skipping, a line is read as its first word plus the raw rest, so the two modes can
    // give different words for the same location and need separate stores.
    const int mode = m_skipping ? 1 : 0;
    // The product spreads neighbouring locations and its top eight bits pick a slot from 0 to 255:
    // locations 1 and 2 land in 158 and 60. Two locations may share a slot, hence the test of
    // from.
    LineRead *&recent = m_recent[mode][size_t((quint64(location) * 0x9E3779B97F4A7C15ull) >> 56)];
    if (recent && recent->from == location)
        return *recent;
    std::unordered_map<qsizetype, LineRead> &kept = m_kept[mode];
    const auto found = kept.find(location);
    if (found != kept.end()) {
        recent = &found->second;
        return found->second;
    }
    // The count covers both modes together. Once it reaches 65536, further lines are read anew at
    // each visit, with the same result.
    if (m_keptCount >= MaxKeptReadings) {
        m_unkept = readFrom(location);
        return m_unkept;
    }
    LineRead read = readFrom(location);
    read.kept = true;
    read.from = location;
    ++m_keptCount;
    // An unordered_map does not move its elements when it grows, so the pointers in m_recent stay
    // valid as more lines are added.
    LineRead &made = kept.emplace(location, std::move(read)).first->second;
    m_recent[mode][size_t((quint64(location) * 0x9E3779B97F4A7C15ull) >> 56)] = &made;
    return made;
}

std::optional<QStringList> CommandParcer::nextCommand()
{
    const QStringList *words = nextCommandWords();
    if (!words)
        return std::nullopt;
    return *words;
}

// Hands back the next command for the caller, after doing the reader's own control words on the
// way. The pointer leads into a kept line, m_unkept or m_made, and the last two are reused by
// later calls; nextCommand copies the words for callers that hold on to them. Null means the text
// has ended.
const QStringList *CommandParcer::nextCommandWords()
{
    using Kind = LineRead::Kind;
    const qsizetype length = m_commands.size();
    if (m_commandLoc >= length)
        return nullptr;
    for (;;) {
        LineRead &line = lineAt(m_commandLoc);
        m_previousLoc = line.start;
        m_commandLoc = line.end;
        m_lastFirst = line.first;
        m_lastLine = line.kept ? &line : nullptr;
        const Kind kind = line.kind;
        if (kind == Kind::End)
            return nullptr;
        if (kind == Kind::Command)
            return &line.words;
        // The control words act on the reader, which may read (and keep) more lines meanwhile.
        const QStringList words = line.words;
        switch (kind) {
        case Kind::Else:
            // reached by running a branch to its end: the other branches are skipped
            if (!skipIfBlock(true)) {
                // Errors travel as commands: the caller gets the marker, the message and the
                // line's words, and no separate failure signal.
                m_made = logicError(LocalizedMessage("End of conditional block not found:"), words);
                return &m_made;
            }
            break;
        case Kind::Break:
        case Kind::BreakAll: {
            const bool all = kind == Kind::BreakAll;
            if (!breakCmd(all)) {
                m_made = logicError(all ? LocalizedMessage("breakAll command not in a loop or end of loop not found:")
                                        : LocalizedMessage("break command not in a loop or end of loop not found:"),
                    words);
                return &m_made;
            }
            break;
        }
        case Kind::EndSub:
        case Kind::Return: {
            const QString error = exitSubroutine(words.first().toLower());
            if (!error.isNull()) {
                m_made = logicError(error, words);
                return &m_made;
            }
            break;
        }
        // EndIf arrives here: once a branch has run to its end, there is nothing left to skip.
        default:
            break;
        }
        // the control word is done; the next command begins where reading stands now
        m_previousLoc = m_commandLoc;
        m_lastLine = nullptr;
        if (m_commandLoc >= length)
            return nullptr;
    }
}

// Stops at the first character of a word or at a line end. A comment is passed over up to its line
// end, so a line holding just a comment looks blank to readFrom. A ! inside a word is not seen
// here and stays in the word.
QChar CommandParcer::nextNonWhite()
{
    const qsizetype length = m_commands.size();
    const QChar *text = m_commands.constData();
    while (m_commandLoc < length && isWhiteBetweenWords(text[m_commandLoc]))
        ++m_commandLoc;
    if (m_commandLoc >= length)
        return QChar();
    if (text[m_commandLoc] == u'!') {
        while (m_commandLoc < length && !isLineEnd(text[m_commandLoc]))
            ++m_commandLoc;
        if (m_commandLoc >= length)
            return QChar();
    }
    return text[m_commandLoc];
}

// Takes one word and moves m_commandLoc past it; false when a quote or parenthesis is left open at
// the line end, or a ) has no partner. m_commandLoc must stand on a character, as nextNonWhite
// leaves it, because text[start] is read without a test.
bool CommandParcer::nextArgument(QString *word)
{
    const qsizetype length = m_commands.size();
    const QChar *text = m_commands.constData();
    const qsizetype start = m_commandLoc;
    const QChar s = text[start];
    if (s == u'=') {
        *word = QStringLiteral("=");
        ++m_commandLoc;
        return true;
    }
    // A comma where a word should begin stands for an empty word: a,,b gives a, an empty word and
    // b.
    if (s == u',') {
        *word = QStringLiteral("");
        ++m_commandLoc;
        return true;
    }

    bool inQuote = s == u'"';
    int depth = s == u'(' ? 1 : 0;
    qsizetype end = length;
    qsizetype resume = length;
    qsizetype i = start + 1;
    for (; i < length; ++i) {
        const QChar c = text[i];
        if (inQuote) {
            if (c == u'"')
                inQuote = false;
            else if (isLineEnd(c))
                break;
            continue;
        }
        if (depth > 0) {
            // inside parentheses a quoted stretch hides its parentheses
            if (c == u'"')
                inQuote = true;
            else if (c == u'(')
                ++depth;
            else if (c == u')')
                --depth;
            else if (isLineEnd(c))
                break;
            continue;
        }
        if (isSeparator(c)) {
            end = i;
            resume = i + 1;
            break;
        }
        if (isLineEnd(c)) {
            // The line end is left in place. If it were taken, restOfCommand after a bare endif
            // would swallow the following line.
            end = i;
            resume = i;
            break;
        }
        if (c == u'"') {
            inQuote = true;
        } else if (c == u'(') {
            depth = 1;
        } else if (c == u')') {
            m_commandLoc = i;
            return false;
        } else if (c == u'=') {
            // Without blanks, n+=2 is split in steps: the = finds + before it, so the word ends
            // before the + as n; the next call starts on + and returns the quoted +=; the third
            // returns 2. In n=2 the word ends at the = itself.
            const QChar p = text[i - 1];
            if (isAssignOperator(p) && i - 1 == start) {
                // +=, -=, *=, /= and &= come quoted, so that evaluation leaves them alone
                *word = QString(u'"') + p + u'=' + u'"';
                m_commandLoc = i + 1;
                return true;
            }
            end = isAssignOperator(p) ? i - 1 : i;
            resume = end;
            break;
        }
    }
    if (inQuote || depth > 0) {
        m_commandLoc = i;
        return false;
    }
    m_commandLoc = resume;
    *word = m_commands.mid(start, end - start);
    Expression::removeWhiteSpaces(*word);
    return true;
}

QString CommandParcer::restOfCommand()
{
    const qsizetype length = m_commands.size();
    const QChar *text = m_commands.constData();
    const qsizetype start = m_commandLoc;
    qsizetype i = start;
    while (i < length && !isLineEnd(text[i]))
        ++i;
    m_commandLoc = i < length ? i + 1 : length;
    return m_commands.mid(start, i - start);
}

QStringList CommandParcer::parceEquation(const QString &fullLine) const
{
    const QString line = zvq_deleteComment(fullLine);
    const qsizetype e = line.indexOf(u'=');
    // The name needs # and at least one more character, so = can stand at index 2 at the earliest,
    // as in #n=1.
    if (e < 2)
        return eqnCondError(line);
    qsizetype nameEnd = e;
    QChar op;
    if (isAssignOperator(line[e - 1])) {
        // The operator takes a place as well: in #+=2 it sits at index 1, which leaves no name.
        if (e - 1 < 2)
            return eqnCondError(line);
        op = line[e - 1];
        nameEnd = e - 1;
    }
    nameEnd = withoutTrailingBlanks(QStringView(line).left(nameEnd));
    if (nameEnd < 2)
        return eqnCondError(line);
    QString name = line.left(nameEnd);
    Expression::removeWhiteSpaces(name);
    if (!Expression::validVarname(name))
        return eqnCondError(line);

    QString value;
    if (op.isNull()) {
        value = line.mid(e + 1);
    } else {
        // #n += 2*#k is handed over as #n = #n+(2*#k)
        const QStringView given = QStringView(line).mid(e + 1);
        // The parentheses keep the right side together: #n *= 2+3 has to become #n*(2+3), not
        // #n*2+3.
        value.reserve(name.size() + given.size() + 3);
        value.append(name).append(op).append(u'(').append(given).append(u')');
    }
    Expression::removeWhiteSpaces(value);
    return {name, QStringLiteral("="), value};
}

// Gives four words, the control word, left side, operator and right side, when an operator with
// text on both sides is found, and otherwise two, the control word and the whole argument. The
// first operator outside quotes decides.
QStringList CommandParcer::parceConditional(const QString &word, const QString &rest) const
{
    const qsizetype n = rest.size();
    QString op;
    qsizetype leftEnd = -1;
    qsizetype rightStart = -1;
    bool inQuote = false;
    for (qsizetype i = 0; i + 1 < n && op.isNull(); ++i) {
        const QChar c = rest[i];
        const QChar next = rest[i + 1];
        if (c == u'"') {
            inQuote = !inQuote;
            continue;
        }
        if (inQuote)
            continue;
        // A comment ends the search, so that an operator inside it never splits the line.
        if (c == u'!' && next != u'=' && (i == 0 || isSeparator(rest[i - 1]) || isWhiteBetweenWords(rest[i - 1])))
            break;
        qsizetype textLength = 0;
        if (c == u'=') {
            op = next == u'=' ? QStringLiteral("==") : QStringLiteral("=");
            textLength = op.size();
        } else if (c == u'!' && next == u'=') {
            op = QStringLiteral("!=");
            textLength = 2;
        } else if (c == u'>') {
            op = next == u'=' ? QStringLiteral(">=") : QStringLiteral(">");
            textLength = op.size();
        } else if (c == u'<') {
            if (next == u'=')
                op = QStringLiteral("<=");
            else if (next == u'>')
                op = QStringLiteral("!=");
            else
                op = QStringLiteral("<");
            textLength = next == u'=' || next == u'>' ? 2 : 1;
        } else if (c == u'i' && next == u's' && i > 0 && i + 2 < n && rest[i - 1] == u' ' && rest[i + 2] == u' ') {
            // The operator takes in the blanks around it. In "#a is 3" the i is at index 3, so the
            // left side ends at 2 and the right side starts at 6.
            op = QStringLiteral(" is ");
            leftEnd = i - 1;
            rightStart = i + 3;
            break;
        }
        if (!op.isNull()) {
            leftEnd = i;
            rightStart = i + textLength;
        }
    }

    if (!op.isNull()) {
        QString left = rest.left(leftEnd);
        // Only the right side can hold a comment, since the search above stops at one.
        QString right = zvq_deleteComment(rest.mid(rightStart));
        Expression::removeWhiteSpaces(left);
        Expression::removeWhiteSpaces(right);
        if (!left.isEmpty() && !right.isEmpty())
            return {word, left, op, right};
    }

    QString argument = zvq_deleteComment(rest);
    Expression::removeWhiteSpaces(argument);
    // IfDef and IfNDef test a name: quoted, it evaluates to the name rather than the value
    if (word.compare(QLatin1StringView("ifdef"), Qt::CaseInsensitive) == 0
        || word.compare(QLatin1StringView("ifndef"), Qt::CaseInsensitive) == 0)
        argument = QString(u'"') + argument + u'"';
    return {word, argument};
}

QStringList CommandParcer::eqnCondError(const QString &line)
{
    return {QString::fromLatin1(formattingErrorMarker), line};
}

QStringList CommandParcer::logicError(const QString &message, QStringList words)
{
    words.prepend(message);
    words.prepend(QString::fromLatin1(logicErrorMarker));
    return words;
}

// Returns the text from the current position up to the line whose first word is endWord, and
// leaves reading after that line. The first match ends the block. A null text means endWord was
// not found, and an empty one means a block with nothing in it.
QString CommandParcer::collectBlock(QStringView endWord)
{
    const qsizetype start = m_commandLoc;
    while (const std::optional<QStringList> command = nextCommand()) {
        if (command->first().compare(endWord, Qt::CaseInsensitive) != 0)
            continue;
        qsizetype end = m_previousLoc;
        // With endWord on the first line nothing lies between; moving end by one makes the length
        // below come out as 0, not -1.
        if (end == start)
            end = start + 1;
        end = qMin(end, m_commands.size());
        // The closing line starts at end, so one character less drops the line end before it: with
        // start 10 and end 25, the 14 characters 10 to 23 are taken.
        QString block = m_commands.mid(start, qMax<qsizetype>(0, end - 1 - start));
        if (block.isNull())
            block = QStringLiteral("");
        return block;
    }
    return QString();
}
