/*
 * Splits an expression text into tokens once and evaluates them against a variable table as often
 * as asked, giving a number or a text. The token list also carries summaries made at tokenizing:
 * the kinds of token present, a numeric program and the pieces of a plain join. Evaluation tries
 * these and the lone-token case first; the general way puts the values in a chain of items and
 * reduces it group by group, operator by operator. A number result is held as a number, and its
 * text is made only when asked for, so the value, its number and their states must be read through
 * the accessors. A failing evaluation returns a message and sets no new result.
 */
#include "language/Expression.h"

#include "language/EightDigitRounding.h"
#include "language/LocalizedMessage.h"
#include "language/NumericProgram.h"
#include "language/NumericStart.h"
#include "language/StringHelpers.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <limits>

/// The tokens of one text, shared read-only by every copy of the expression.
struct Expression::TokenList
{
    /// Which kinds of token occur anywhere in the list, so that evaluation can skip the
    /// reduction passes an expression never needs.
    struct Kinds
    {
        bool functions = false;
        // Set by an open parenthesis, which a comma between arguments also produces. Index
        // brackets do not count, since they never enter the evaluation chain.
        bool groups = false;
        bool powers = false;
        bool products = false;
        bool sums = false;
        bool joins = false;
        /// Whether a delegate may be asked during evaluation (it could change the table).
        bool atWords = false;
    };

    // Positions in this list are what the range functions work with. It does not change after
    // tokenizing, so items may refer to the texts in it.
    std::vector<Atomic> tokens;
    Kinds kinds;
    /// The numeric program of the tokens, when they are plain arithmetic.
    std::optional<NumericProgram> program;
    /// When the tokens are texts joined by "&" and nothing else: the texts of the constants
    /// and, for variables and words, the keys to look up (a null text before each).
    struct JoinPiece
    {
        // The text to join when the table has no entry for the key; for constants it is the only
        // text.
        QString text;
        QString key;
        // Tells a variable, whose absence from the table is an error, from a word, which then
        // stands for itself.
        bool variable = false;
    };
    std::optional<std::vector<JoinPiece>> joins;
};

/// Evaluation buffers of one expression copy, one level per nesting of index groups, reused
/// from one evaluation to the next so that evaluating allocates next to nothing.
struct Expression::Scratch
{
    /// One value of the evaluation chain. Texts are referred to where they live (the tokens,
    /// the variable table) and owned only when evaluation makes them.
    struct Item
    {
        TokenCode code = TokenCode::String;
        FunctionCode fxn = FunctionCode::None;
        /// For strings: -1 not read yet, 0 no numeric start, 1 `number` holds it.
        mutable signed char numState = -1;
        // For a string this means something only once `numState` is 1.
        mutable double number = 0;
        // When set it wins over `own`. It points into the token list or the table, so neither may
        // change while the item is in use.
        const QString *ref = nullptr;
        QString own;
        /// The index of the next item of the chain, or ChainEnd.
        int next = -1;

        const QString &text() const { return ref ? *ref : own; }
        void setNumber(double value)
        {
            // Both texts are let go, so nothing of the former string remains. `numState` can stay
            // as it is, because it is looked at only for strings.
            code = TokenCode::Number;
            number = value;
            ref = nullptr;
            own = QString();
        }
        void setText(QString value)
        {
            code = TokenCode::String;
            ref = nullptr;
            own = std::move(value);
            // The number read earlier belonged to the old text and must be read again from the new
            // one.
            numState = -1;
        }
        void appendText(const QString &tail)
        {
            // The text referred to is copied before anything is added, so a join never writes into
            // a token or a table entry.
            if (ref) {
                own = *ref;
                ref = nullptr;
            }
            own += tail;
            numState = -1;
        }
    };

    struct Level
    {
        std::vector<Item> chain;
        // Indices of the open parentheses not closed yet, innermost last.
        std::vector<int> opens;
        // Holds the key of an indexed variable while it is built and looked up.
        QString key;
    };

    Level &at(int depth)
    {
        // Each level is allocated on its own, so a reference to an outer level stays valid when
        // evaluating an index adds a deeper one and the vector moves its pointers.
        while (int(levels.size()) <= depth)
            levels.push_back(std::make_unique<Level>());
        return *levels[size_t(depth)];
    }

    std::vector<std::unique_ptr<Level>> levels;
    NumericProgram::Cache program;
    /// Where a lone variable or word was found last: the table, its stamp and the entry.
    const VariableTable *loneTable = nullptr;
    std::uint64_t loneStamp = 0;
    const VariableTable::Entry *loneEntry = nullptr;
    /// The same for the pieces of a join.
    const VariableTable *joinTable = nullptr;
    std::uint64_t joinStamp = 0;
    // One entry for each piece, in the same order; null for a constant and for a key the table
    // does not have.
    std::vector<const VariableTable::Entry *> joinEntries;
};

namespace {

using Item = Expression::Scratch::Item;
using Kinds = Expression::TokenList::Kinds;

/// The `next` of the last item of a chain.
constexpr int ChainEnd = -1;

/// Index groups are evaluated by recursion; nesting deeper than this fails as an invalid index
/// instead of exhausting the stack. Parentheses are reduced without recursion at any depth.
constexpr int MaxIndexNesting = 100;

QString &allowedEndStorage()
{
    // One set for the whole process, empty until it is set, so that at first no name may end in a
    // special character.
    static QString characters;
    return characters;
}

bool isAsciiDigit(QChar c)
{
    // Only 0 to 9 count. QChar's own digit test would also accept the digits of other scripts.
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

bool isAsciiLetter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
}

// ---- tokenizing

QString validateTokens(const std::vector<Atomic> &tokens)
{
    // An empty list is valid: an empty expression has the empty text as its value.
    if (tokens.empty())
        return QString();
    const TokenCode first = tokens.front().code();
    if (first == TokenCode::CloseParen || first == TokenCode::CloseBracket)
        return LocalizedMessage("Expression begins in ')'");
    int parens = 0;
    int brackets = 0;
    // A closing sign is checked against the count at its own place, because equal totals are not
    // enough. In 1)+(2 the totals agree, but the first parenthesis closes when none is open.
    for (size_t k = 0; k < tokens.size(); ++k) {
        const Atomic &token = tokens[k];
        if (k > 0) {
            QString message = token.canFollowCode(tokens[k - 1].code());
            if (!message.isNull())
                return message;
        }
        switch (token.code()) {
        case TokenCode::OpenParen:
            ++parens;
            break;
        case TokenCode::CloseParen:
            if (parens == 0)
                return LocalizedMessage("Unmatched parentheses in expression");
            --parens;
            break;
        case TokenCode::OpenBracket:
            ++brackets;
            break;
        case TokenCode::CloseBracket:
            if (brackets == 0)
                return LocalizedMessage("Unmatched array index brackets in expression");
            --brackets;
            break;
        default:
            break;
        }
    }
    if (parens > 0)
        return LocalizedMessage("Unmatched parentheses in expression");
    if (brackets > 0)
        return LocalizedMessage("Unmatched array index brackets in expression");
    // An operator at the end would have no right operand. Finding it here keeps the message the
    // same whatever the operands would evaluate to.
    const Atomic &last = tokens.back();
    if (last.isOperator() || last.code() == TokenCode::OpenParen || last.code() == TokenCode::OpenBracket)
        return LocalizedMessage("Expression ends in an operator");
    return QString();
}

// Scans the text once, cutting words at operators, parentheses, brackets and commas, so #a[2]*3
// gives #a, [, 2, ], * and 3. Blanks are not skipped here; they become part of a word. The list is
// cleared first and may be partly filled when a message is returned, so callers must not use it
// then.
QString tokenizeInto(QStringView text, std::vector<Atomic> &tokens)
{
    tokens.clear();
    const qsizetype length = text.size();
    if (length == 0)
        return QString();
    qsizetype i = 0;
    // A leading sign becomes an operator token without a left operand, which reduceFlat treats
    // apart from addition and subtraction. A sign with nothing after it gets a message of its own.
    if (text[0] == u'+' || text[0] == u'-') {
        if (length == 1)
            return LocalizedMessage("An expression with just a plus or minus sign");
        tokens.push_back(Atomic::tokenWithOperator(text[0]));
        i = 1;
    }

    // The pending word is always text[wordStart, i): quoted stretches join it as they stand.
    qsizetype wordStart = i;
    // Stays true as long as the pending word can still be read as a numeral. `dot` and `exponent`
    // record which of its parts have been seen.
    bool number = true;
    bool dot = false;
    bool exponent = false;
    const auto pendingWord = [&] { return text.mid(wordStart, i - wordStart).toString(); };
    // Adds nothing when no characters are pending, as between the two signs in )* where one
    // delimiter follows another.
    const auto flushWord = [&] {
        if (i > wordStart)
            tokens.push_back(Atomic::tokenWithString(pendingWord(), number));
    };
    // Steps over the delimiter and starts an empty word. All three flags must go back together, or
    // the next word would be judged by the last one's characters.
    const auto restart = [&] {
        ++i;
        wordStart = i;
        number = true;
        dot = false;
        exponent = false;
    };

    while (i < length) {
        const QChar c = text[i];
        switch (c.unicode()) {
        case u'"': {
            // Everything up to the closing quote belongs to the word, so operators inside quotes
            // do not split it. Without a closing quote the word runs to the end of the text.
            // Quoted digits are a text, hence no number.
            const qsizetype close = text.indexOf(u'"', i + 1);
            i = close < 0 ? length : close + 1;
            number = false;
            break;
        }
        case u'+':
        case u'-':
        case u'*':
        case u'/':
        case u'^':
        case u'&':
        case u')':
        case u']':
            flushWord();
            tokens.push_back(Atomic::tokenWithOperator(c));
            restart();
            break;
        case u',':
            // f(a,b) reads as f(a)(b): each argument is a group of its own.
            flushWord();
            tokens.push_back(Atomic::tokenWithCode(TokenCode::CloseParen));
            tokens.push_back(Atomic::tokenWithCode(TokenCode::OpenParen));
            restart();
            break;
        case u'(':
            // A word directly before the parenthesis is a function name. An unknown name becomes a
            // custom function here and is refused only when it is evaluated. With no word before
            // it, the parenthesis just opens a group.
            if (i > wordStart) {
                const QString word = pendingWord();
                const std::optional<Atomic> function = Atomic::tokenAsFunction(word);
                tokens.push_back(function ? *function : Atomic::tokenWithCustomFunction(word));
            }
            tokens.push_back(Atomic::tokenWithCode(TokenCode::OpenParen));
            restart();
            break;
        case u'[':
            // A bracket without a word before it can only be a further index, as the second one in
            // #a[1][2], and so must follow a closing bracket.
            if (i == wordStart) {
                if (tokens.empty() || tokens.back().code() != TokenCode::CloseBracket)
                    return LocalizedMessage("Invalid array index ('[]...[]') usage.");
            } else {
                // A plain word before a bracket is taken as a variable, which makes it an error
                // later if the table lacks the element. A number or a quoted text cannot be
                // indexed.
                Atomic variable = Atomic::tokenWithString(pendingWord(), number);
                if (variable.code() == TokenCode::Word)
                    variable = Atomic::tokenWithVariable(variable.string());
                if (variable.code() != TokenCode::Variable)
                    return LocalizedMessage("Array index ('[]') does not follow variable.");
                tokens.push_back(variable);
            }
            tokens.push_back(Atomic::tokenWithCode(TokenCode::OpenBracket));
            restart();
            break;
        case u'e':
            // The sign of an exponent must not be taken for an operator. In 2e-3*4 the reader is
            // at the e, sees the minus and a digit, and moves on by three to the star. In #e-1 the
            // word has stopped being a number, so the minus splits it.
            if (number && !exponent && i > wordStart && i + 1 < length) {
                if (isAsciiDigit(text[i + 1])) {
                    exponent = true;
                    i += 2;
                    break;
                }
                if ((text[i + 1] == u'+' || text[i + 1] == u'-') && i + 2 < length && isAsciiDigit(text[i + 2])) {
                    exponent = true;
                    i += 3;
                    break;
                }
            }
            number = false;
            ++i;
            break;
        case u'.':
            // A second point, or a point after the exponent, cannot belong to a numeral: 1.2.3 is
            // a word.
            if (dot || exponent)
                number = false;
            else
                dot = true;
            ++i;
            break;
        default:
            if (!isAsciiDigit(c))
                number = false;
            ++i;
            break;
        }
    }
    // The last word has no delimiter behind it to push it.
    flushWord();
    return validateTokens(tokens);
}

Kinds kindsOf(const std::vector<Atomic> &tokens)
{
    // A leading sign also counts as a sum. The pass it causes finds nothing to do, since it starts
    // behind the sign.
    Kinds kinds;
    for (const Atomic &token : tokens) {
        switch (token.code()) {
        case TokenCode::MathFunction:
        case TokenCode::TextFunction:
        case TokenCode::CustomFunction: kinds.functions = true; break;
        case TokenCode::OpenParen: kinds.groups = true; break;
        case TokenCode::Power: kinds.powers = true; break;
        case TokenCode::Times:
        case TokenCode::Divide: kinds.products = true; break;
        case TokenCode::Plus:
        case TokenCode::Minus: kinds.sums = true; break;
        case TokenCode::Join: kinds.joins = true; break;
        case TokenCode::AtWord: kinds.atWords = true; break;
        default: break;
        }
    }
    return kinds;
}

// ---- evaluating

/// A number gives its value, a string its numeric start, any other token its stored 0.
bool itemNumber(const Item &item, double *number)
{
    if (item.code == TokenCode::String) {
        // The text is read once, and the outcome is kept in the item even though it is const. A
        // failed reading is kept as well, so it is not tried again.
        if (item.numState < 0) {
            double value = 0;
            item.numState = zvq_numericStart(item.text(), &value) ? 1 : 0;
            item.number = value;
        }
        *number = item.number;
        return item.numState == 1;
    }
    *number = item.number;
    return true;
}

/// A number gives its "%.8g" text, a string its text; false for tokens without text.
bool itemText(const Item &item, QString *text)
{
    if (item.code == TokenCode::Number) {
        *text = zvq_DbleToString(item.number);
        return true;
    }
    if (item.code == TokenCode::String) {
        *text = item.text();
        return true;
    }
    return false;
}

QString itemTextOrEmpty(const Item &item)
{
    // For a token without text the string stays empty, which is what joins and error messages want
    // in place of a failure.
    QString text;
    itemText(item, &text);
    return text;
}


/// One left-to-right pass of a numeric operator pair over the chain from `start` to `stop`:
/// the operator and its right operand leave the chain and the left operand takes the result.
template <typename Combine>
QString numericPass(std::vector<Item> &v, int start, int stop, TokenCode a, TokenCode b, const char *message,
                    Combine combine)
{
    // The left operand keeps its place and takes each result, so equal operators group from the
    // left: 8/2*3 becomes 4*3 and then 12, and 2^3^2 becomes 8^2, which is 64.
    int previous = ChainEnd;
    for (int node = start; node != stop;) {
        const Item &item = v[size_t(node)];
        if (item.code != a && item.code != b) {
            previous = node;
            node = item.next;
            continue;
        }
        const int right = item.next;
        double left = 0;
        double value = 0;
        // An operator at either edge of the range lacks an operand. It fails with the same message
        // as an operand that has no number.
        if (previous == ChainEnd || right == stop || !itemNumber(v[size_t(previous)], &left)
            || !itemNumber(v[size_t(right)], &value))
            return LocalizedMessage(message);
        Item &target = v[size_t(previous)];
        target.setNumber(combine(item.code, left, value));
        // Operator and right operand are only unlinked. They stay in the vector, so the indices of
        // the other items keep their meaning.
        target.next = v[size_t(right)].next;
        // `previous` is left alone, because the item holding the result is the left operand of
        // whatever operator comes next.
        node = target.next;
    }
    return QString();
}

/// The "&" pass joins texts and cannot fail; a missing operand joins as empty text.
void joinPass(std::vector<Item> &v, int start, int stop)
{
    int previous = ChainEnd;
    for (int node = start; node != stop;) {
        Item &item = v[size_t(node)];
        if (item.code != TokenCode::Join) {
            previous = node;
            node = item.next;
            continue;
        }
        const int right = item.next;
        const QString tail = right != stop ? itemTextOrEmpty(v[size_t(right)]) : QString();
        const int after = right != stop ? v[size_t(right)].next : stop;
        // With nothing on the left, the operator's own item becomes the result and holds the right
        // text, so later operators have an item to append to.
        if (previous == ChainEnd) {
            item.setText(tail);
            item.next = after;
            previous = node;
        } else {
            // A number on the left is first turned into its text. Appending then goes to the same
            // item through a whole run of joins, without a new string for each one.
            Item &left = v[size_t(previous)];
            if (left.code != TokenCode::String)
                left.setText(itemTextOrEmpty(left));
            left.appendText(tail);
            left.next = after;
        }
        node = after;
    }
}

/// Reduces the chain without parentheses from `head` up to `stop` to one value, whose index
/// goes to `result`: functions, powers, a leading sign, products, sums, joins, in that order.
QString reduceFlat(std::vector<Item> &v, int head, int stop, const Kinds &kinds, int *result)
{
    // Most groups are one value (a function argument, a bracketed variable): nothing to reduce.
    if (head != stop && v[size_t(head)].next == stop
        && (v[size_t(head)].code == TokenCode::Number || v[size_t(head)].code == TokenCode::String)) {
        *result = head;
        return QString();
    }
    // Parentheses around arguments have been reduced to single values by now, so the arguments of
    // a function are simply the items that follow it. A function of two numbers takes the next
    // two, because the comma had split them into two groups.
    if (kinds.functions) {
        for (int node = head; node != stop; node = v[size_t(node)].next) {
            Item &item = v[size_t(node)];
            const FunctionCode fxn = item.fxn;
            if (item.code == TokenCode::MathFunction) {
                // At most two numbers fit in `args`, so a function that takes more would need a
                // larger array here.
                const int count = Expression::functionNumDbles(fxn);
                double args[2] = {0, 0};
                int argument = node;
                for (int k = 0; k < count; ++k) {
                    argument = v[size_t(argument)].next;
                    // The chain ended before the function had all its arguments, so there is no
                    // text to show in the message.
                    if (argument == stop)
                        return LocalizedMessage("Function argument '%@' not a number", {QString()});
                    if (!itemNumber(v[size_t(argument)], &args[k]))
                        return LocalizedMessage("Function argument '%@' not a number",
                                                {itemTextOrEmpty(v[size_t(argument)])});
                }
                const int after = v[size_t(argument)].next;
                item.setNumber(Expression::doFunction(fxn, args[0], args[1]));
                // Linking past the arguments leaves one number where the call stood. The loop then
                // goes on behind it.
                item.next = after;
            } else if (item.code == TokenCode::TextFunction) {
                const int argument = item.next;
                QString text;
                if (argument == stop || !itemText(v[size_t(argument)], &text))
                    return LocalizedMessage("Function argument '%@' not string or number", {text});
                const int after = v[size_t(argument)].next;
                item.setText(Expression::doStringFunction(fxn, text));
                item.next = after;
            } else if (item.code == TokenCode::CustomFunction) {
                // Custom functions are a hook for embedding applications; this one has none.
                return LocalizedMessage("Invalid text or custom function '%@' in expression", {item.text()});
            }
        }
    }

    // A leading sign is kept out of the passes by starting behind it. The result is taken from
    // `start`, which drops the sign item without unlinking it.
    int start = head;
    const TokenCode sign = head != stop ? v[size_t(head)].code : TokenCode::Number;
    if (sign == TokenCode::Plus || sign == TokenCode::Minus)
        start = v[size_t(head)].next;

    QString message;
    if (kinds.powers) {
        message = numericPass(v, start, stop, TokenCode::Power, TokenCode::Power, "Power operation with a non-number",
                              [](TokenCode, double x, double y) { return Expression::power(x, y); });
        if (!message.isNull())
            return message;
    }
    // The sign binds weaker than a power but stronger than a product: -2^2 has reached 4 here and
    // becomes -4, while -6/3 becomes -6 before it is divided. A leading plus is just passed over,
    // so a text after it stays a text.
    if (sign == TokenCode::Minus) {
        double x = 0;
        if (start == stop || !itemNumber(v[size_t(start)], &x))
            return LocalizedMessage("Negative sign on '%@' which is not a number",
                                    {start != stop ? itemTextOrEmpty(v[size_t(start)]) : QString()});
        v[size_t(start)].setNumber(-x);
    }
    // The pass fails only on operands without a number. A division by zero gives an infinity or a
    // not-a-number and goes on as a number.
    if (kinds.products) {
        message = numericPass(v, start, stop, TokenCode::Times, TokenCode::Divide,
                              "Multiplication or division with a non-number or function out of range",
                              [](TokenCode op, double x, double y) { return op == TokenCode::Times ? x * y : x / y; });
        if (!message.isNull())
            return message;
    }
    if (kinds.sums) {
        message = numericPass(v, start, stop, TokenCode::Plus, TokenCode::Minus,
                              "Addition or subtraction with a non-number or function out of range",
                              [](TokenCode op, double x, double y) { return op == TokenCode::Plus ? x + y : x - y; });
        if (!message.isNull())
            return message;
    }
    // Joins come last, so the arithmetic on both sides is done first: 1+2&abc gives 3abc.
    if (kinds.joins)
        joinPass(v, start, stop);

    // Two values without an operator between them end here, since no pass takes them together.
    if (start != stop && v[size_t(start)].next != stop)
        return LocalizedMessage("Expression ended with unevaluated tokens");
    if (start == stop || (v[size_t(start)].code != TokenCode::Number && v[size_t(start)].code != TokenCode::String))
        return LocalizedMessage("Expression ended with unknown token type");
    *result = start;
    return QString();
}

// Declared ahead because buildKey evaluates index groups with it, while it calls buildKey for
// indexed variables.
QString evaluateRange(Expression::Scratch &scratch, const Expression::TokenList &list, int begin, int end,
                      const VariableTable &variables, Expression::AtDelegate *delegate, bool copyValues, int depth,
                      Item &result);

void appendInteger(QString &key, int value)
{
    // Sixteen characters hold any 32-bit integer, which needs at most eleven with its sign, so the
    // conversion cannot run out of room.
    char buffer[16];
    const auto converted = std::to_chars(buffer, buffer + sizeof buffer, value);
    key.append(QLatin1StringView(buffer, converted.ptr - buffer));
}

/// The table key of the variable or word at tokens[at] with the index groups that follow it;
/// `last` receives the position of the last token used. False when an index fails.
bool buildKey(Expression::Scratch &scratch, const Expression::TokenList &list, int at, int end,
              const VariableTable &variables, int depth, QString &key, int *last)
{
    const std::vector<Atomic> &tokens = list.tokens;
    // Empties the key but keeps its buffer for the next one.
    key.resize(0);
    key.append(tokens[size_t(at)].string());
    int open = at + 1;
    // Each group is evaluated and written back as a plain integer, so #a[2][1+1] gives the key
    // #a[2][2]. Without a group the key is just the name.
    while (open < end && tokens[size_t(open)].code() == TokenCode::OpenBracket) {
        // Brackets are counted to find the partner of the opening one: in #a[#b[1]] the first
        // closing bracket belongs to #b.
        int nesting = 1;
        int close = open + 1;
        for (; close < end; ++close) {
            const TokenCode code = tokens[size_t(close)].code();
            if (code == TokenCode::OpenBracket)
                ++nesting;
            else if (code == TokenCode::CloseBracket && --nesting == 0)
                break;
        }
        // An unclosed group, an empty one and one nested too deep fail alike. The nesting limit is
        // checked here because each group costs one level of recursion.
        if (close >= end || close == open + 1 || depth + 1 >= MaxIndexNesting)
            return false;
        Item index;
        // No delegate is passed, so an @ word inside an index stands for its own text. The table
        // cannot change meanwhile either, and values may be referred to without copying.
        if (!evaluateRange(scratch, list, open + 1, close, variables, nullptr, false, depth + 1, index).isNull())
            return false;
        const double number =
            index.code == TokenCode::Number ? zvq_roundedAsText(index.number) : zvq_numericStartOrZero(index.text());
        // Adding a half and cutting off the fraction gives the nearest element: 2.4 becomes 2.9
        // and then 2, 2.6 becomes 3.1 and then 3. An index of -1.2 becomes -0.7 and still names
        // element 0, while -1.5 becomes -1.0 and fails.
        const double rounded = number + 0.5;
        // Truncation toward zero must stay defined: infinite, not-a-number and huge indices
        // name no element.
        if (!(rounded > -1.0 && rounded < 2147483648.0))
            return false;
        key.append(u'[');
        appendInteger(key, int(rounded));
        key.append(u']');
        open = close + 1;
    }
    *last = open - 1;
    return true;
}

/// Evaluates tokens[begin, end) into `result` (a number or a string). Variables, words and "@"
/// words become values first, so an undefined variable is reported before any arithmetic.
QString evaluateRange(Expression::Scratch &scratch, const Expression::TokenList &list, int begin, int end,
                      const VariableTable &variables, Expression::AtDelegate *delegate, bool copyValues, int depth,
                      Item &result)
{
    const std::vector<Atomic> &tokens = list.tokens;
    // Each depth has buffers of its own, so evaluating an index leaves the chain of the expression
    // around it untouched.
    Expression::Scratch::Level &level = scratch.at(depth);
    std::vector<Item> &chain = level.chain;
    chain.clear();
    for (int i = begin; i < end; ++i) {
        const Atomic &token = tokens[size_t(i)];
        Item &item = chain.emplace_back();
        item.code = token.code();
        item.fxn = token.fxnName();
        item.number = token.number();
        switch (token.code()) {
        case TokenCode::Variable:
        case TokenCode::Word: {
            const bool indexed = i + 1 < end && tokens[size_t(i + 1)].code() == TokenCode::OpenBracket;
            QStringView key = token.string();
            if (indexed) {
                // The position moves on to the last bracket used, so the loop continues behind the
                // index and none of its tokens enters this chain.
                if (!buildKey(scratch, list, i, end, variables, depth, level.key, &i))
                    return LocalizedMessage("Invalid or negative array index expression for %@[]", {token.string()});
                key = level.key;
            }
            // A value from the table enters as a string, even when it is a number. Its number is
            // read only if an operator or function asks for it.
            item.code = TokenCode::String;
            item.number = 0;
            if (const QString *found = variables.find(key)) {
                // A reference saves copying the text but is good only while the table keeps the
                // entry. Values are copied when a delegate may run before they are used.
                if (copyValues)
                    item.own = *found;
                else
                    item.ref = found;
            } else if (token.code() == TokenCode::Variable || indexed) {
                // An embedding application could answer unknown keys here; this one does not.
                return LocalizedMessage("Undefined variable %@ used in expression", {key});
            } else {
                // A word the table does not have is its own text, so plain words need no quotes.
                item.ref = &token.string();
            }
            break;
        }
        case TokenCode::AtWord:
            item.code = TokenCode::String;
            // The delegate supplies the text for the word; without one the word stands for itself,
            // as an unknown plain word does.
            if (delegate)
                item.own = delegate->evaluateAtString(token.string());
            else
                item.ref = &token.string();
            break;
        case TokenCode::String:
        case TokenCode::CustomFunction:
            // For a custom function this is the name, which is needed only in the message that
            // refuses it.
            item.ref = &token.string();
            break;
        default:
            break;
        }
    }

    const int count = int(chain.size());
    if (count == 0)
        return LocalizedMessage("Expression ended with unknown token type");
    // Links are indices into the vector. Reducing changes links and contents but adds and removes
    // no item, so every index stays good until the chain is cleared.
    for (int k = 0; k < count; ++k)
        chain[size_t(k)].next = k + 1 < count ? k + 1 : ChainEnd;

    // Groups close innermost first; each becomes the value of its contents, a number being
    // held at its "%.8g" precision. An explicit stack keeps deep nesting off the call stack.
    // Visiting the items in index order sees every item before the group around it closes.
    if (list.kinds.groups) {
        std::vector<int> &opens = level.opens;
        opens.clear();
        // In 2*(3+(4-1)) the inner group closes first and its opening item becomes 3. The outer
        // one then sees 3+3 and becomes 6, leaving 2*6 for the last reduction.
        for (int r = 0; r < count; ++r) {
            const TokenCode code = chain[size_t(r)].code;
            if (code == TokenCode::OpenParen) {
                opens.push_back(r);
            } else if (code == TokenCode::CloseParen && !opens.empty()) {
                const int open = opens.back();
                opens.pop_back();
                int value = ChainEnd;
                QString message = reduceFlat(chain, chain[size_t(open)].next, r, list.kinds, &value);
                if (!message.isNull())
                    return message;
                // The link behind the group is taken from the closing parenthesis. It is set after
                // the move, because moving the value into the opening item also brings along the
                // value's own link.
                const int after = chain[size_t(r)].next;
                Item &group = chain[size_t(open)];
                group = std::move(chain[size_t(value)]);
                // The rounding shows in later arithmetic: (1/3)*3 multiplies 0.33333333 and gives
                // 0.99999999, while 1/3*3 never leaves full precision. Function arguments are
                // groups too and are rounded the same way.
                if (group.code == TokenCode::Number)
                    group.number = zvq_roundedAsText(group.number);
                group.next = after;
            }
        }
        if (!opens.empty())
            return LocalizedMessage("Unbalanced parentheses in the expression");
    }
    int value = ChainEnd;
    // What remains has no parentheses and is reduced from the first item to the end of the chain.
    QString message = reduceFlat(chain, 0, ChainEnd, list.kinds, &value);
    if (!message.isNull())
        return message;
    // Moved out because the chain is cleared by the next evaluation at this depth. The result may
    // still refer to a token or a table text, so it must be used before either changes.
    result = std::move(chain[size_t(value)]);
    return QString();
}

/// The pieces of tokens that are only texts joined by "&" (value, "&", value, ...), where each
/// value is a number, a quoted text, or a variable or word without indices; none otherwise.
std::optional<std::vector<Expression::TokenList::JoinPiece>> joinPiecesOf(const std::vector<Atomic> &tokens)
{
    // Values and joins alternate and a value stands at both ends, so the count is odd and at least
    // three.
    if (tokens.size() < 3 || tokens.size() % 2 == 0)
        return std::nullopt;
    std::vector<Expression::TokenList::JoinPiece> pieces;
    for (size_t k = 0; k < tokens.size(); ++k) {
        const Atomic &token = tokens[k];
        if (k % 2 == 1) {
            if (token.code() != TokenCode::Join)
                return std::nullopt;
            continue;
        }
        Expression::TokenList::JoinPiece piece;
        switch (token.code()) {
        case TokenCode::Number:
            // The text of a constant number is made once here instead of at every evaluation.
            piece.text = zvq_DbleToString(token.number());
            break;
        case TokenCode::String:
            piece.text = token.string();
            break;
        case TokenCode::Variable:
        case TokenCode::Word:
            // The name serves twice: as the key to look up and as the text a word falls back on.
            piece.key = token.string();
            piece.text = token.string();
            piece.variable = token.code() == TokenCode::Variable;
            break;
        default:
            return std::nullopt;
        }
        pieces.push_back(std::move(piece));
    }
    return pieces;
}

} // namespace

// Joins all pieces into one buffer of the final size instead of growing a text step by step.
// Returns false, with the result unchanged, when a variable is undefined; the general way then
// produces the message.
bool Expression::joinTexts(const TokenList &tokens, const VariableTable &variables)
{
    const std::vector<TokenList::JoinPiece> &pieces = *tokens.joins;
    Scratch &scratch = *m_scratch;
    if (scratch.joinTable != &variables || scratch.joinStamp != variables.stamp()) {
        scratch.joinEntries.assign(pieces.size(), nullptr);
        for (size_t k = 0; k < pieces.size(); ++k) {
            if (!pieces[k].key.isNull())
                scratch.joinEntries[k] = variables.findEntry(pieces[k].key);
        }
        scratch.joinTable = &variables;
        scratch.joinStamp = variables.stamp();
    }
    // The length is summed before anything is written: for ab&#i with #i at 12 it is 4. An
    // undefined variable is thereby met while the old value is still whole.
    qsizetype length = 0;
    for (size_t k = 0; k < pieces.size(); ++k) {
        const VariableTable::Entry *entry = scratch.joinEntries[k];
        // an undefined variable is reported the plain way
        if (!entry && pieces[k].variable)
            return false;
        length += entry ? entry->text().size() : pieces[k].text.size();
    }
    // A value no one else holds (given back by moveValueInto) lends its buffer.
    const bool reuse = m_value.isDetached();
    QString joined;
    if (reuse)
        m_value.resize(length);
    else
        joined = QString(length, Qt::Uninitialized);
    // A piece that shares the value's buffer makes it not detached, so reuse is ruled out and the
    // copying never overwrites a text it has yet to read.
    QChar *out = reuse ? m_value.data() : joined.data();
    for (size_t k = 0; k < pieces.size(); ++k) {
        const VariableTable::Entry *entry = scratch.joinEntries[k];
        const QString &text = entry ? entry->text() : pieces[k].text;
        std::copy_n(text.constData(), text.size(), out);
        out += text.size();
    }
    // The value is passed to its own setter, which leaves the text in place and only resets what
    // is known about it.
    if (reuse)
        setTextResult(std::move(m_value));
    else
        setTextResult(std::move(joined));
    return true;
}

// ---- Expression

Expression::Expression() = default;

// Nothing is checked here. Errors in the text show at tokenizeExpr, or at the first evaluation if
// that was not called.
Expression::Expression(const QString &text) : m_string(text) {}

// The tokens are shared, as they are read-only. The evaluation buffers are not taken over: they
// are written during evaluation, and the copy makes its own when it first needs them.
Expression::Expression(const Expression &other)
    : m_string(other.m_string), m_value(other.m_value), m_textPending(other.m_textPending),
      m_numState(other.m_numState), m_number(other.m_number), m_whole(other.m_whole), m_result(other.m_result),
      m_numberResult(other.m_numberResult), m_tokens(other.m_tokens),
      m_atDelegate(other.m_atDelegate)
{
}

Expression &Expression::operator=(const Expression &other)
{
    if (this != &other) {
        m_string = other.m_string;
        m_value = other.m_value;
        m_textPending = other.m_textPending;
        m_numState = other.m_numState;
        m_whole = other.m_whole;
        m_numberResult = other.m_numberResult;
        m_number = other.m_number;
        m_result = other.m_result;
        m_tokens = other.m_tokens;
        m_atDelegate = other.m_atDelegate;
    }
    return *this;
}

Expression::Expression(Expression &&other) noexcept = default;
Expression &Expression::operator=(Expression &&other) noexcept = default;
// Defined here, as are the moves, because destroying the evaluation buffers needs their complete
// type, which only this source file has.
Expression::~Expression() = default;

void Expression::setString(const QString &text)
{
    // The result of the former text stays readable until the next evaluation, which tokenizes the
    // new text first.
    m_string = text;
    m_tokens.reset();
}

QString Expression::tokenizeExpr()
{
    auto list = std::make_shared<TokenList>();
    // The old tokens go first and the new list is put in place only when it is complete. After an
    // error there are no tokens, so the next evaluation tokenizes again and reports the same
    // message.
    m_tokens.reset();
    QString message = tokenizeInto(m_string, list->tokens);
    if (!message.isNull())
        return message;
    list->kinds = kindsOf(list->tokens);
    list->program = NumericProgram::compile(list->tokens);
    list->joins = joinPiecesOf(list->tokens);
    // The empty text is a real value here, not a null one, and is available without evaluating.
    if (list->tokens.empty())
        setTextResult(QStringLiteral(""));
    m_tokens = std::move(list);
    return QString();
}

QString Expression::evaluateWith(const VariableTable &variables)
{
    return evaluate(variables, true);
}

QString Expression::evaluatePlainWith(const VariableTable &variables)
{
    // The flag turns off the join and lone-token ways along with the numeric program, so
    // everything goes through the general evaluation.
    return evaluate(variables, false);
}

QString Expression::evaluate(const VariableTable &variables, bool numericProgram)
{
    // Tokenizing is put off until it is needed and done once for a text, so evaluating again in a
    // loop starts from the tokens.
    if (!m_tokens) {
        QString message = tokenizeExpr();
        if (!message.isNull())
            return message;
    }
    // Hold the tokens for the whole evaluation, whatever the delegate does to this object.
    std::shared_ptr<const TokenList> held;
    if (m_atDelegate && m_tokens->kinds.atWords)
        held = m_tokens;
    const TokenList *tokens = m_tokens.get();
    if (tokens->tokens.empty()) {
        setTextResult(QStringLiteral(""));
        return QString();
    }
    if (!m_scratch)
        m_scratch = std::make_unique<Scratch>();
    if (numericProgram) {
        double number = 0;
        // A program that does not succeed decides nothing: the ways below go on to find the value
        // or the message.
        if (tokens->program && tokens->program->run(variables, m_scratch->program, &number)) {
            setNumberResult(number);
            return QString();
        }
        if (tokens->joins && joinTexts(*tokens, variables))
            return QString();
        // A lone variable found in the table is its text, with the number the table keeps; a
        // lone word it does not have, or a lone quoted text, is its own text.
        const Atomic &first = tokens->tokens.front();
        if (tokens->tokens.size() == 1 && (first.code() == TokenCode::Variable || first.code() == TokenCode::Word)) {
            Scratch &scratch = *m_scratch;
            if (scratch.loneTable != &variables || scratch.loneStamp != variables.stamp()) {
                scratch.loneEntry = variables.findEntry(first.string());
                scratch.loneTable = &variables;
                scratch.loneStamp = variables.stamp();
            }
            if (const VariableTable::Entry *entry = scratch.loneEntry) {
                // A number without its text stays so: the value's text is made when asked for.
                double source = 0;
                // Both the full number and its rounded form are taken over, so a later store or
                // text works from the same digits.
                if (entry->numberWithoutText(&source)) {
                    setNumberResult(source, entry->number);
                    return QString();
                }
                setTextResult(entry->text());
                // These come after setTextResult, which marks number and wholeness as unread. What
                // the table already knows then spares reading the text again.
                m_numState = entry->numeric ? 1 : 0;
                m_number = entry->number;
                m_whole = entry->whole ? 1 : 0;
                return QString();
            }
            // An undefined lone variable is not handled here; it goes on to the general
            // evaluation, which words the error.
            if (first.code() == TokenCode::Word) {
                setTextResult(first.string());
                return QString();
            }
        } else if (tokens->tokens.size() == 1 && first.code() == TokenCode::String) {
            setTextResult(first.string());
            return QString();
        }
    }
    Item result;
    // A delegate may change the table, so values are copied rather than referred to then.
    const bool copyValues = m_atDelegate && tokens->kinds.atWords;
    QString message = evaluateRange(*m_scratch, *tokens, 0, int(tokens->tokens.size()), variables, m_atDelegate,
                                    copyValues, 0, result);
    if (!message.isNull())
        return message;
    // The result is either a number or a string at this point, since reduceFlat refuses anything
    // else.
    if (result.code == TokenCode::Number)
        setNumberResult(result.number);
    else
        setTextResult(result.text());
    return QString();
}

void Expression::setNumberResult(double number, double readBack)
{
    // The bits are compared because == would take 0 and -0 for the same number and would never
    // find a not-a-number equal to itself. Returning early keeps a text that was already made.
    if (m_numberResult && std::bit_cast<std::uint64_t>(number) == std::bit_cast<std::uint64_t>(m_result.number))
        return;
    m_numberResult = true;
    m_textPending = true;
    m_result.number = number;
    m_result.readBack = readBack;
    m_result.readBackPending = false;
    // What callers see as the number is the one its text would give: for 1/3 this is 0.33333333,
    // while `m_result` keeps the full value.
    m_number = readBack;
    m_numState = 1;
    m_whole = 1;
}

void Expression::setNumberResult(double number)
{
    // The same number as last time (a constant, a loop that changes nothing) keeps its text.
    if (m_numberResult && std::bit_cast<std::uint64_t>(number) == std::bit_cast<std::uint64_t>(m_result.number))
        return;
    double readBack = 0;
    // Covers nearly every number without making a text. The rest, such as infinities or digits
    // close to a tie, go through zvq_roundDigits below.
    if (EightDigitRounding::quickReadBack(number, &readBack)) {
        setNumberResult(number, readBack);
        return;
    }
    m_numberResult = true;
    m_textPending = true;
    // The rare number whose text must be read back is read only when asked for (completeNumber).
    m_result = zvq_roundDigits(number);
    m_numState = -1;
    m_whole = -1;
    // Nothing is left to read back in this case, so the states are settled at once.
    if (!m_result.readBackPending)
        completeNumber();
}

void Expression::setTextResult(const QString &text)
{
    // When both already share one buffer, the assignment would change nothing and is passed over.
    if (!m_value.isSharedWith(text))
        m_value = text;
    m_numberResult = false;
    m_textPending = false;
    m_numState = -1;
    m_whole = -1;
}

void Expression::setTextResult(QString &&text)
{
    // joinTexts hands in the value itself, which must not be moved onto itself.
    if (&text != &m_value)
        m_value = std::move(text);
    m_numberResult = false;
    m_textPending = false;
    m_numState = -1;
    m_whole = -1;
}

const QString &Expression::value() const
{
    // Until this has run, `m_value` may still hold the text of an earlier result. Code that needs
    // the text must therefore ask here and not read the member.
    if (m_textPending) {
        zvq_setRounded(m_value, m_result);
        m_textPending = false;
    }
    return m_value;
}

void Expression::completeNumber() const
{
    // Fills in the number that setNumberResult left open. It may be called only for a number
    // result; a text result has nothing in `m_result` to complete.
    zvq_completeReadBack(m_result);
    m_number = m_result.readBack;
    m_numState = 1;
    m_whole = 1;
}

bool Expression::numericValue(double *number) const
{
    if (m_numberResult && m_numState < 0)
        completeNumber();
    // The number and the wholeness of a text come from the same reading, so both are kept. In 12
    // px the number is 12 but the text is not wholly a number; blanks after the 12 alone would
    // leave it whole.
    if (m_numState < 0) {
        double read = 0;
        qsizetype end = 0;
        const QString &text = value();
        m_numState = zvq_numericStart(text, &read, &end) ? 1 : 0;
        m_number = read;
        m_whole = m_numState == 1 && zvq_isAllWhite(QStringView(text).mid(end)) ? 1 : 0;
    }
    if (m_numState == 0)
        return false;
    *number = m_number;
    return true;
}

bool Expression::wholeNumber() const
{
    // Reads the text only if nothing has settled the question before, as numericValue does on its
    // first call.
    if (m_whole < 0) {
        double read = 0;
        qsizetype end = 0;
        const QString &text = value();
        m_whole = zvq_numericStart(text, &read, &end) && zvq_isAllWhite(QStringView(text).mid(end)) ? 1 : 0;
    }
    return m_whole == 1;
}

signed char Expression::knownNumber(double *number) const
{
    // Tells what is known without reading a text: -1 for not read yet, 0 for no number, 1 for a
    // number with other text behind it, 2 for a text that is wholly a number. `number` is written
    // only for 1 and 2.
    if (m_numberResult && m_numState < 0)
        completeNumber();
    if (m_numState <= 0)
        return m_numState;
    if (m_whole < 0)
        return -1;
    *number = m_number;
    return m_whole == 1 ? 2 : 1;
}

void Expression::storeValue(VariableTable &variables, const QString &key) const
{
    storeValue(variables, variables.entryFor(key));
}

bool Expression::storeNumber(VariableTable &variables, const VariableTable::Entry *entry) const
{
    // Completed first so that the table receives a rounded number with its read-back value.
    if (m_numberResult && m_numState < 0)
        completeNumber();
    // A number's text is written straight into the table's, whose buffer is reused.
    if (!m_numberResult || !m_textPending)
        return false;
    variables.setRounded(entry, m_result);
    return true;
}

void Expression::moveValueInto(VariableTable &variables, const VariableTable::Entry *entry)
{
    if (storeNumber(variables, entry))
        return;
    double number = 0;
    // Number and wholeness are found before the swap, while the value still holds this result's
    // text.
    const bool numeric = numericValue(&number);
    variables.swapValue(entry, m_value, numeric, numeric ? number : 0, numeric && wholeNumber());
    // After the swap the value holds whatever text the table gave back, so nothing known about the
    // old one applies. Callers should not read the value again before the next evaluation, which
    // can reuse its buffer.
    m_numberResult = false;
    m_textPending = false;
    m_numState = -1;
    m_whole = -1;
}

void Expression::storeValue(VariableTable &variables, const VariableTable::Entry *entry) const
{
    // Unlike moveValueInto, this leaves the expression's own value as it is, so it can be stored
    // or read again.
    if (storeNumber(variables, entry))
        return;
    double number = 0;
    const bool numeric = numericValue(&number);
    variables.setValue(entry, value(), numeric, numeric ? number : 0, numeric && wholeNumber());
}

VariableTable Expression::usedVariables() const
{
    VariableTable variables;
    // Without tokens, as before the first tokenizing or after a new text, nothing is reported.
    if (!m_tokens)
        return variables;
    for (const Atomic &token : m_tokens->tokens) {
        // Plain words are left out. Names come without their indices, and variables inside an
        // index count as well: #a[#i] gives #a and #i, each once and with an empty text.
        if (token.code() == TokenCode::Variable && !variables.contains(token.string()))
            variables.setValue(token.string(), QStringLiteral(""));
    }
    return variables;
}

QString &Expression::removeWhiteSpaces(QString &text)
{
    // Looking first avoids detaching a shared string when there is nothing to remove.
    if (!text.contains(u' ') && !text.contains(u'\t'))
        return text;
    // Works in place: the writing position never passes the reading one, so no unread character is
    // lost. Blanks between double quotes stay, so a b "c d" becomes ab"c d", and after an unclosed
    // quote the rest is kept.
    bool inQuotes = false;
    qsizetype w = 0;
    QChar *chars = text.data();
    for (qsizetype r = 0; r < text.size(); ++r) {
        const QChar c = chars[r];
        if (c == u'"')
            inQuotes = !inQuotes;
        else if (!inQuotes && (c == u' ' || c == u'\t'))
            continue;
        chars[w++] = c;
    }
    text.truncate(w);
    return text;
}

bool Expression::validVarname(QStringView name)
{
    // Accepts a #, then a letter or underscore, then letters, digits and underscores, with index
    // groups behind: #a1[2] passes, #1a does not. Letters and digits are ASCII only.
    const qsizetype length = name.size();
    if (length < 2 || name[0] != u'#' || !(isAsciiLetter(name[1]) || name[1] == u'_'))
        return false;
    qsizetype i = 2;
    while (i < length && (isAsciiLetter(name[i]) || isAsciiDigit(name[i]) || name[i] == u'_'))
        ++i;
    if (i < length && allowedEndStorage().contains(name[i])) {
        // An end character stands last, or just before an index group of at least "[x]".
        if (i + 1 < length && (name[i + 1] != u'[' || length - (i + 1) < 3))
            return false;
        ++i;
    }
    // Only index groups may follow from here on, any number of them. Their brackets must pair up,
    // but what stands between them is not checked.
    while (i < length) {
        if (name[i] != u'[')
            return false;
        int nesting = 0;
        qsizetype close = i;
        for (; close < length; ++close) {
            if (name[close] == u'[')
                ++nesting;
            else if (name[close] == u']' && --nesting == 0)
                break;
        }
        if (close >= length)
            return false;
        i = close + 1;
    }
    return true;
}

void Expression::setAllowedEndCharacters(const QString &characters)
{
    // Takes effect at once for every later name check in the process.
    allowedEndStorage() = characters;
}

const QString &Expression::allowedEndCharacters()
{
    return allowedEndStorage();
}

QString Expression::getVariable(const QString &word, const VariableTable &variables)
{
    // A word without a bracket is its own key and is returned unchecked.
    if (!word.contains(u'['))
        return word;
    TokenList list;
    if (!tokenizeInto(word, list.tokens).isNull() || list.tokens.empty())
        return QString();
    const TokenCode first = list.tokens.front().code();
    if (first != TokenCode::Variable && first != TokenCode::Word)
        return QString();
    list.kinds = kindsOf(list.tokens);
    // Index groups need evaluation buffers, and there is no expression object to lend them, so
    // they are made for this one call.
    Scratch scratch;
    QString key;
    int last = 0;
    const int count = int(list.tokens.size());
    // The index groups must use up the whole word: #a[1+1] gives #a[2], while #a[1]+2 has tokens
    // left over. A null string stands for every failure, without telling which.
    if (!buildKey(scratch, list, 0, count, variables, 0, key, &last) || last + 1 != count)
        return QString();
    return key;
}
