// The expression evaluator of the commands language, also used by plot expressions, particle
// value loading and boundary-condition formulas.
#pragma once

#include "language/Atomic.h"
#include "language/StringHelpers.h"
#include "language/VariableTable.h"

#include <QString>
#include <QStringView>

#include <cmath>
#include <memory>
#include <vector>

/// One expression over a VariableTable. The text is tokenized once (explicitly or by the first
/// evaluation) and evaluated any number of times; every value is a text, a number being carried
/// as its "%.8g" text. Copies share the immutable tokens and keep their own evaluation state,
/// so copies of one expression may be evaluated on several threads at once (one thread per
/// copy). Failures come back as the message text; none (a null QString) means success.
class Expression
{
public:
    /// What answers "@" words. Only the interpreter back end is ever one.
    class AtDelegate
    {
    public:
        virtual ~AtDelegate() = default;
        /// The value of the "@" word (given with its "@").
        virtual QString evaluateAtString(const QString &word) = 0;
    };

    /// A new expression over an empty text (init) or over `text` (initWithString): nothing is
    /// tokenized yet and there is no delegate.
    Expression();
    explicit Expression(const QString &text);
    /// copyWithZone: the same text, tokens, value and delegate; its own evaluation state.
    Expression(const Expression &other);
    Expression &operator=(const Expression &other);
    Expression(Expression &&other) noexcept;
    Expression &operator=(Expression &&other) noexcept;
    ~Expression();

    /// Setting the text drops the tokens.
    void setString(const QString &text);
    const QString &string() const { return m_string; }
    QString description() const { return m_string; }

    /// Rebuilds the tokens; none on success, else the message (and no tokens are kept).
    QString tokenizeExpr();
    bool isTokenized() const { return m_tokens != nullptr; }
    /// Tokenizes first when there are no tokens, then evaluates. On success value() holds the
    /// result; on failure the message is returned and value() is left as it was. Expressions of
    /// plain arithmetic run as a numeric program over the numbers the table keeps beside its
    /// texts; the result is the same as evaluatePlainWith gives.
    QString evaluateWith(const VariableTable &variables);
    /// The same evaluation token by token, never through the numeric program: the reference
    /// the numeric program is held to.
    QString evaluatePlainWith(const VariableTable &variables);
    /// The result of the last successful evaluation ("" after an empty expression). A number
    /// becomes its "%.8g" text when the text is first asked for.
    const QString &value() const;
    /// Whether the value is a number whose text is not made yet (value() makes it).
    bool numberTextPending() const { return m_numberResult && m_textPending; }
    /// True, with the number, when value() begins with a number: the number value() reads as.
    bool numericValue(double *number) const;
    /// What is known of value()'s number without reading the text: -1 nothing yet, 0 it does
    /// not begin with one, 1 it begins with `number`, 2 it is `number` (white aside).
    signed char knownNumber(double *number) const;
    /// Stores value() under the key, with the number it begins with, which the table then
    /// need not read from the text.
    void storeValue(VariableTable &variables, const QString &key) const;
    /// The same into an entry of the table (VariableTable::entryFor).
    void storeValue(VariableTable &variables, const VariableTable::Entry *entry) const;
    /// The same, handing the text over instead of sharing it: value() is afterwards the entry's
    /// former text, whose buffer the next evaluation may write into. For callers that read
    /// only the table after storing.
    void moveValueInto(VariableTable &variables, const VariableTable::Entry *entry);
    /// One entry per distinct variable token ("#" words without their index groups), each with
    /// an empty value; empty before tokenizing. Callers fill the values and evaluate.
    VariableTable usedVariables() const;

    void setAtDelegate(AtDelegate *delegate) { m_atDelegate = delegate; }
    AtDelegate *atDelegate() const { return m_atDelegate; }

    /// Deletes every blank and tab outside double quotes, in place; returns the same text.
    static QString &removeWhiteSpaces(QString &text);
    /// "#", a letter or "_", letters, digits or "_", at most one allowed end character (last,
    /// or just before the first index group), then balanced index groups and nothing after.
    static bool validVarname(QStringView name);
    /// Replaces the process-wide set of characters allowed at the end of a variable name.
    /// Call it once at start-up, before any thread evaluates; it is only read afterwards.
    static void setAllowedEndCharacters(const QString &characters);
    static const QString &allowedEndCharacters();
    /// The table key a word names: the word itself when it has no "[", else the variable and
    /// its evaluated indices ("#a[2][0]"); none when it is not a variable with valid indices.
    static QString getVariable(const QString &word, const VariableTable &variables);

    /// 2 for box, cosramp, mod, ramp and sinbox, 1 for every other math function.
    static int functionNumDbles(FunctionCode code);
    /// x to the power y, as "^" computes it: a square is one multiplication (the correctly
    /// rounded square, as std::pow gives it but faster).
    static double power(double x, double y) { return y == 2.0 ? x * x : std::pow(x, y); }
    /// A math function on its one or two arguments.
    static double doFunction(FunctionCode code, double x, double t = 0);
    /// A text function on its argument text (parameters packed in front, split by "\").
    static QString doStringFunction(FunctionCode code, const QString &text);
    /// Splits the parameters packed in front of a text function's text; returns the text
    /// proper. `second` may be null when the function takes one parameter.
    static QString extractArgsFrom(const QString &text, QString *first, QString *second);

    /// Seeds the C library generator behind the rand function; a run calls this as it starts.
    static void seedRandomGenerator(unsigned int seed);
    /// Seeds it from the current time.
    static void seedRandomGeneratorFromClock();

    struct TokenList;
    struct Scratch;

private:
    QString evaluate(const VariableTable &variables, bool numericProgram);
    /// Texts joined by "&" and nothing else, joined at once; false when a variable is undefined.
    bool joinTexts(const TokenList &tokens, const VariableTable &variables);
    void setNumberResult(double number);
    /// The same for a number whose read-back number is known.
    void setNumberResult(double number, double readBack);
    void completeNumber() const;
    /// Stores a numeric result whose text is not made yet; false for any other result.
    bool storeNumber(VariableTable &variables, const VariableTable::Entry *entry) const;
    /// Whether value() is a number with nothing but white after it.
    bool wholeNumber() const;
    void setTextResult(const QString &text);
    void setTextResult(QString &&text);

    QString m_string;
    /// The text of the value; while m_textPending it is still to be made from m_result.
    mutable QString m_value;
    mutable bool m_textPending = false;
    /// The number the value begins with: -1 not read yet, 0 none, 1 m_number holds it.
    mutable signed char m_numState = -1;
    mutable double m_number = 0;
    /// Whether only white follows that number: -1 not read yet, 0 no, 1 yes.
    mutable signed char m_whole = -1;
    /// The last numeric result, whose "%.8g" text is the value while m_numberResult.
    mutable zvq_RoundedDouble m_result;
    bool m_numberResult = false;
    std::shared_ptr<const TokenList> m_tokens;
    AtDelegate *m_atDelegate = nullptr;
    /// Buffers reused from one evaluation to the next; never shared between copies.
    std::unique_ptr<Scratch> m_scratch;
};
