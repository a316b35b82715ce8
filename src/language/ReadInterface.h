// The cursor over the arguments of the command being performed. The back end binds it to each
// command before calling the command's handler; handlers and the model classes that parse
// their own arguments read through it in order.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

class RunServerInterface;

/// Arguments arrive evaluated: each word is the value text of its expression. Every read that
/// finds no argument left reports "<%@> command needs more than %d arguments." once and
/// returns false without touching its out values; the handler must then return at once.
class ReadInterface
{
public:
    /// init: a reader bound to no back end (its reports go nowhere).
    ReadInterface() = default;
    /// initWithServer.
    explicit ReadInterface(RunServerInterface *server) : m_runServe(server) {}

    /// Binds the command (word 0 is the command word, never read as an argument); the list
    /// must outlive the binding. The next argument is word 1.
    void setCommand(const QStringList &words);
    void setCommand(QStringList &&) = delete; // a temporary list would not outlive the binding

    /// What the back end knows of a word's number from evaluating it, read in place of the text
    /// while the word is still the very text it was known for.
    struct KnownNumber
    {
        const QChar *text = nullptr;
        /// -1 nothing known, 0 no number at its start, 1 a number at its start, 2 a number
        /// with nothing but white after it.
        signed char state = -1;
        double number = 0;
    };
    /// Binds the command with what is known of its words' numbers, one entry a word; the
    /// vector must outlive the binding as the list must.
    void setCommand(const QStringList &words, const std::vector<KnownNumber> *known);
    const QStringList *command() const { return m_nextCmd; }

    /// The argument text, unchanged.
    bool string(QString *text);
    /// The same without a copy: the argument in the bound command, or null (after the report)
    /// when none is left.
    const QString *stringAt();
    /// The number the argument begins with, 0 when it begins with none.
    bool doubleValue(double *number);
    /// The integer the argument begins with (optional sign and digits), 0 otherwise.
    bool intValue(int *integer);
    /// The number the argument begins with; `valid` only when nothing but white follows it.
    /// When it begins with no number, `valid` is false and `number` is left alone.
    bool doubleValue_isValid(double *number, bool *valid);
    /// The same, also handing over the argument text.
    bool doubleValue_isValid_string(double *number, bool *valid, QString *text);

    bool more() const { return m_arg < count(); }
    qsizetype remaining() const { return count() - m_arg; }
    /// Moves back by n arguments, not below word 0 (so word 0 can be re-read as an argument).
    void backup(qsizetype n) { m_arg = qMax<qsizetype>(0, m_arg - n); }
    /// Marks every argument read, for handlers that take any number of them.
    void doneReading() { m_arg = count(); }
    /// After a handler: "Warning: <%@> command has more than expected %d arguments." when
    /// arguments are left unread.
    void warnIfTooMany();
    /// Reports the missing argument; always false.
    bool tooFew();
    /// Reports a message for the current command (an error unless it begins "Warning:").
    void readError(const QString &message);

    /// Index of the next argument to read.
    qsizetype arg() const { return m_arg; }
    RunServerInterface *runServe() const { return m_runServe; }
    bool isThreeD() const;
    bool isAxisymmetric() const;

private:
    qsizetype count() const { return m_nextCmd ? m_nextCmd->size() : 0; }
    /// The next argument, advancing; null (after the too-few report) when none is left.
    const QString *take();
    /// What is known of the number of word `index`, when it is still the word it was known for.
    const KnownNumber *knownAt(qsizetype index, const QString &word) const;
    QString commandWord() const;

    RunServerInterface *m_runServe = nullptr;
    const QStringList *m_nextCmd = nullptr;
    const std::vector<KnownNumber> *m_known = nullptr;
    qsizetype m_arg = 1;
};
