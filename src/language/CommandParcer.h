// The reader of one run's commands text: hands the back end one command at a time as a list of
// unevaluated words, performs else, endif, break, breakall, endsub and return itself, and keeps
// the if, repeat and subroutine state that the statement handlers drive.
#pragma once

#include "language/RepeatObject.h"
#include "language/SubroutineCall.h"
#include "language/SubroutineDef.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class VariableTable;

/// Reading is one forward scan over the text; loops, calls and returns jump to recorded
/// locations, so the text is never split into lines and never re-scanned from its start.
/// Inside loops and subroutines, where the same lines come again, what reading a line gave is
/// kept by its location and used again instead of reading the line once more.
/// Locations are QString indices (16-bit text units), the units in which the commands window
/// selects text. All loop and call state lives in lists, never on the C++ stack, so deep
/// gosub recursion costs memory, not stack.
///
/// A command whose word 0 is one of the markers below reports a failure of the reader:
///   "_termination_error_" + the words read before an unclosed quote or parenthesis, or a
///                          stray ")";
///   "_formatting_error_"  + the assignment line that could not be split;
///   "_logic_error_"       + the message + the words of the failing control command.
///
/// How a run drives it: construct over the text; findSubroutines() once; then nextCommand()
/// until it returns none, with the statement handlers calling in between:
///   If, IfStr, IfDef, IfNDef, IfNum, false  -> skipIfBlock(false)
///   Repeat                                  -> repeatCmd_from_to_step_variables(), and
///                                              breakCmd(false) when the loop cannot run once
///   EndRepeat / Continue                    -> continueCmd(variables, true / false)
///   GoSub (arguments evaluated)             -> callSubroutine()
///   end of text                             -> inLoop() for the open-loop check
/// The markers are produced by nextCommand(); the error texts of the block operations are
/// returned for the caller to report.
class CommandParcer
{
public:
    static constexpr const char *terminationErrorMarker = "_termination_error_";
    static constexpr const char *formattingErrorMarker = "_formatting_error_";
    static constexpr const char *logicErrorMarker = "_logic_error_";

    /// init: a reader over an empty text.
    CommandParcer();
    /// initWithCommands: a reader at location 0 with no loop or subroutine state. Making a
    /// reader seeds the C random generator from the clock (the back end reseeds it per run).
    explicit CommandParcer(const QString &commands);

    const QString &commands() const { return m_commands; }

    /// The next command, or none when the text is exhausted. Word 0 is the command word as
    /// typed; the arguments keep their quotes and parentheses but lose every blank and tab
    /// outside double quotes. Assignment lines come as [name, "=", value]; conditional lines
    /// as [word, left, operator, right] or [word, argument].
    std::optional<QStringList> nextCommand();
    /// The same without a copy: the words stay valid until the reader reads again; null when
    /// the text is exhausted.
    const QStringList *nextCommandWords();

    /// The reading location: index of the next character to read. Setting it one past the
    /// end of the text ends a run early.
    qsizetype commandLoc() const { return m_commandLoc; }
    void setCommandLoc(qsizetype location) { m_commandLoc = location; }
    /// Where the reading of the last command began (the start of its line).
    qsizetype previousLoc() const { return m_previousLoc; }
    bool skipping() const { return m_skipping; }

    /// The raw text of the lines from the reading location up to the line whose first word,
    /// in lower case, is `endWord` (given in lower case), without the line end before that
    /// line; reading goes on after it. None (a null text) when no such line follows.
    QString collectBlock(QStringView endWord);

    // ---- block operations, driven by the statement handlers

    /// Skips a conditional branch to its else or endif, or with `endifOnly` to its endif;
    /// false when the text ends first (the reader is then at the end).
    bool skipIfBlock(bool endifOnly);
    /// Opens a loop whose body starts at the reading location; a null `name` opens an
    /// endless loop. With a name (a variable key), the variable is set to `min` at once.
    void repeatCmd_from_to_step_variables(const QString &name, double min, double max, double step,
        VariableTable &variables);
    /// Steps the innermost loop of the current level at an endrepeat (`atEnd`) or a continue;
    /// false when no loop of this level is open, or a continue on the last pass cannot find
    /// the loop's end.
    bool continueCmd(VariableTable &variables, bool atEnd);
    /// Leaves the innermost loop, or with `all` every loop of the current level; false when
    /// none is open at this level or the end cannot be found.
    bool breakCmd(bool all);
    /// Whether a loop of the current subroutine level is open.
    bool inLoop() const;
    /// Number of loops that belong to callers: loops above this index are the current level's.
    qsizetype minRepeatCount() const;

    /// Collects the sub blocks at the very start of the text; call once before the first
    /// command. None on success, else the message.
    QString findSubroutines();
    /// Performs an evaluated gosub command [gosub, name, argument ...]: sets the parameters,
    /// records the return and jumps to the body. None on success, else the message.
    QString callSubroutine(const QStringList &command, VariableTable &variables);
    /// Performs "endsub" or "return" (the lower-cased word). None on success, else the message.
    QString exitSubroutine(QStringView word);

    /// Whether the last command was read inside a loop or a subroutine, where its line is
    /// likely to come again: then its reading is kept, and comes back with the same words
    /// whenever reading reaches the same location.
    bool lastCommandKept() const { return m_lastLine != nullptr; }
    /// What the caller keeps with the last command's kept reading (empty the first time), for
    /// as long as the reader lives; null when the reading is not kept.
    std::shared_ptr<void> *lastCommandNote() { return m_lastLine ? &m_lastLine->note : nullptr; }
    /// Whether readers keep what they read inside loops and subroutines (they do unless told
    /// otherwise); without it every line is read afresh, the reference a kept reading must
    /// match. Process-wide; set it before a run starts.
    static void setKeepingReadings(bool keep);

    const std::vector<RepeatObject> &repeatStack() const { return m_repeatStack; }
    const std::vector<SubroutineCall> &subStack() const { return m_subStack; }
    const QHash<QString, SubroutineDef> &subDefs() const { return m_subDefs; }

private:
    /// The words the reader and its block scans recognise, in any case.
    enum class ControlWord { Other, Conditional, Else, EndIf, Break, BreakAll, EndSub, Return, Repeat,
        EndRepeat, Sub };
    static ControlWord controlWordOf(QStringView word);

    /// What reading from one location gives, before the reader acts on any control word.
    struct LineRead
    {
        enum class Kind { End, Command, Else, EndIf, Break, BreakAll, EndSub, Return };
        Kind kind = Kind::End;
        /// The command, or the words of the control word (for its error message).
        QStringList words;
        /// The control word the first word is, for the block scans.
        ControlWord first = ControlWord::Other;
        /// Where the command began and where reading goes on after it.
        qsizetype start = 0;
        qsizetype end = 0;
        bool kept = false;
        /// What the caller keeps with a kept reading.
        std::shared_ptr<void> note;
        /// The location read from.
        qsizetype from = -1;
    };
    /// Reads from the reading location, which it leaves alone; the same location always gives
    /// the same reading (in or out of skipping mode).
    LineRead readFrom(qsizetype location);
    /// The reading from the location: kept ones inside loops and subroutines.
    LineRead &lineAt(qsizetype location);
    /// Whether readings are kept now (inside a loop or a subroutine, unless told otherwise).
    bool keepsReadings() const;
    /// skipIfBlock by reading the lines.
    bool scanIfBlock(bool endifOnly);
    /// Where a skip of a conditional branch from one location ends.
    struct SkipEnd
    {
        bool found = false;
        qsizetype commandLoc = 0;
        qsizetype previousLoc = 0;
    };
    static constexpr size_t MaxKeptSkips = 1 << 16;

    /// Passes blanks, tabs, no-break spaces and a comment; the character reached, or a null
    /// character at the end of the text.
    QChar nextNonWhite();
    /// Reads one word at the reading location; false, with the location at the failing
    /// character, when a quote or parenthesis is not closed on its line or ")" is stray.
    bool nextArgument(QString *word);
    /// The text up to the next line end; the reader moves past that line end.
    QString restOfCommand();
    QStringList parceEquation(const QString &line) const;
    QStringList parceConditional(const QString &word, const QString &rest) const;
    static QStringList eqnCondError(const QString &line);
    static QStringList logicError(const QString &message, QStringList words);

    QString m_commands;
    qsizetype m_commandLoc = 0;
    qsizetype m_previousLoc = 0;
    bool m_skipping = false;
    std::vector<RepeatObject> m_repeatStack;   ///< open loops of every level, innermost last
    std::vector<SubroutineCall> m_subStack;    ///< active calls, innermost last
    QHash<QString, SubroutineDef> m_subDefs;   ///< subroutines by exact name

    /// Kept readings by location, apart for skipping mode; the last reading when not kept.
    /// Kept readings stay until the reader goes, so that what callers keep with them does.
    std::unordered_map<qsizetype, LineRead> m_kept[2];
    /// The kept readings met last, by a slot of their location, looked at first.
    std::array<LineRead *, 256> m_recent[2]{};
    int m_keptCount = 0;
    LineRead m_unkept;
    /// The last command when the reader made it (a control word's error).
    QStringList m_made;
    /// Kept skips by the location they start from, apart for skips to the endif only.
    std::unordered_map<qsizetype, SkipEnd> m_skipEnds[2];
    /// The kept reading of the last command, or null.
    LineRead *m_lastLine = nullptr;
    /// The control word of the last command's first word.
    ControlWord m_lastFirst = ControlWord::Other;
};
