/*
 * Makes expression tokens, checks whether two may stand side by side, and reads their values. Each
 * factory starts from a default token and fills in the code plus the one field that code needs, so
 * the code decides which field is meaningful. canFollowCode looks only at the previous token's
 * code and reports through a text, using description to name the refused token. numberValue and
 * stringValue convert between numbers and text for number, string and word tokens.
 */
#include "language/Atomic.h"

#include "language/LocalizedMessage.h"
#include "language/NumericStart.h"
#include "language/StringHelpers.h"

namespace {

// Codes that stand for an operand by themselves, without brackets or arguments.
bool isValueCode(TokenCode code)
{
    switch (code) {
    case TokenCode::Number:
    case TokenCode::String:
    case TokenCode::Word:
    case TokenCode::AtWord:
    case TokenCode::Variable:
        return true;
    default:
        return false;
    }
}

} // namespace

Atomic Atomic::tokenWithCode(TokenCode code)
{
    Atomic token;
    token.m_code = code;
    return token;
}

Atomic Atomic::tokenWithString(const QString &word, bool isNumber)
{
    Atomic token;
    // The caller's flag alone selects this branch. The typed text is dropped, so stringValue later
    // rebuilds it from the value: "2.50" comes back as "2.5".
    if (isNumber) {
        token.m_code = TokenCode::Number;
        token.m_number = zvq_numericStartOrZero(word);
        return token;
    }
    // The size test keeps a lone quote character, which is both first and last, from counting as a
    // quoted text. Quoted words are taken before the reserved ones, so "tab" in quotes stays three
    // letters while a bare tab becomes the tab character.
    if (word.size() >= 2 && word.front() == u'"' && word.back() == u'"') {
        token.m_code = TokenCode::String;
        token.m_string = word.mid(1, word.size() - 2);
        return token;
    }
    // Set ahead of the tests because the "@", "#" and bare word branches keep the word whole,
    // prefix included; the reserved words below replace it.
    token.m_string = word;
    if (word.startsWith(u'@')) {
        token.m_code = TokenCode::AtWord;
    } else if (word.startsWith(u'#')) {
        token.m_code = TokenCode::Variable;
    } else if (word.compare(u"tab", Qt::CaseInsensitive) == 0) {
        token.m_code = TokenCode::String;
        token.m_string = QStringLiteral("\t");
    } else if (word.compare(u"return", Qt::CaseInsensitive) == 0) {
        token.m_code = TokenCode::String;
        token.m_string = QStringLiteral("\n");
    } else if (word.compare(u"quote", Qt::CaseInsensitive) == 0) {
        token.m_code = TokenCode::String;
        token.m_string = QStringLiteral("\"");
    } else if (word.compare(u"pi", Qt::CaseInsensitive) == 0) {
        token.m_code = TokenCode::Number;
        token.m_number = 3.141592653589793;
        // Removes the word stored above, so that pi looks like any other number token, with no
        // text.
        token.m_string.clear();
    } else {
        token.m_code = TokenCode::Word;
    }
    return token;
}

Atomic Atomic::tokenWithOperator(QChar c)
{
    switch (c.unicode()) {
    case u'-': return tokenWithCode(TokenCode::Minus);
    case u'*': return tokenWithCode(TokenCode::Times);
    case u'/': return tokenWithCode(TokenCode::Divide);
    case u'^': return tokenWithCode(TokenCode::Power);
    case u'&': return tokenWithCode(TokenCode::Join);
    case u'(': return tokenWithCode(TokenCode::OpenParen);
    case u')': return tokenWithCode(TokenCode::CloseParen);
    case u'[': return tokenWithCode(TokenCode::OpenBracket);
    case u']': return tokenWithCode(TokenCode::CloseBracket);
    // '+' itself arrives here too, having no case of its own.
    default: return tokenWithCode(TokenCode::Plus);
    }
}

Atomic Atomic::tokenWithCustomFunction(const QString &word)
{
    Atomic token;
    token.m_code = TokenCode::CustomFunction;
    token.m_string = word;
    return token;
}

Atomic Atomic::tokenWithVariable(const QString &name)
{
    Atomic token;
    token.m_code = TokenCode::Variable;
    token.m_string = name;
    return token;
}

bool Atomic::isOperator() const
{
    // Relies on the numeric order of TokenCode: Plus to Join, 10 to 15, must stay contiguous, with
    // brackets outside that range.
    return m_code >= TokenCode::Plus && m_code <= TokenCode::Join;
}

QString Atomic::canFollowCode(TokenCode previous) const
{
    // True means the pair is refused. A null text returned below means it is accepted, so callers
    // must treat any message as an error.
    const bool notValid = [&] {
        switch (previous) {
        case TokenCode::Number:
        case TokenCode::String:
        case TokenCode::Word:
        case TokenCode::AtWord:
        case TokenCode::Variable:
        case TokenCode::CloseParen:
            // Two operands need an operator between them: in "2 3" the second number is refused,
            // as is a math function straight after a closing parenthesis.
            return isValueCode(m_code) || m_code == TokenCode::MathFunction || m_code == TokenCode::TextFunction;
        case TokenCode::Plus:
        case TokenCode::Minus:
        case TokenCode::Times:
        case TokenCode::Divide:
        case TokenCode::Join:
            // The operator still lacks its right operand. A Minus token counts as an operator here
            // too, so it is refused right after Times.
            return m_code == TokenCode::CloseParen || m_code == TokenCode::Plus || m_code == TokenCode::Minus
                || m_code == TokenCode::Times || m_code == TokenCode::Divide || m_code == TokenCode::Join;
        case TokenCode::OpenParen:
            // Plus and Minus are left out of this list, so a group may open with a sign as in
            // "(-a)". An empty group "()" is refused through CloseParen.
            return m_code == TokenCode::Times || m_code == TokenCode::Divide || m_code == TokenCode::Power
                || m_code == TokenCode::Join || m_code == TokenCode::CloseParen;
        default:
            return false;
        }
    }();
    if (!notValid)
        return QString();
    if (previous == TokenCode::OpenParen)
        return LocalizedMessage("Open group not followed by valid character");
    return LocalizedMessage("%@ not valid as used in expression.", {description()});
}

QString Atomic::description() const
{
    // There is no default case, so a compiler can warn when a new code has no description; the
    // text after the switch serves only values outside the enumeration.
    switch (m_code) {
    case TokenCode::Number: return LocalizedMessage("Number '%@'", {zvq_DbleToString(m_number)});
    case TokenCode::String: return LocalizedMessage("String '%@'", {m_string});
    case TokenCode::Word: return LocalizedMessage("String(or variable) '%@'", {m_string});
    case TokenCode::AtWord: return LocalizedMessage("@String '%@'", {m_string});
    case TokenCode::Variable: return LocalizedMessage("Variable '%@'", {m_string});
    case TokenCode::MathFunction:
    case TokenCode::TextFunction: return LocalizedMessage("Function '%s'", {functionName(m_fxn)});
    case TokenCode::CustomFunction: return LocalizedMessage("Custom Function '%@'", {m_string});
    case TokenCode::CloseParen: return LocalizedMessage("Close ')'");
    case TokenCode::CloseBracket: return LocalizedMessage("Close ']'");
    case TokenCode::Plus: return LocalizedMessage("Operator '+'");
    case TokenCode::Minus: return LocalizedMessage("Operator '-'");
    case TokenCode::Times: return LocalizedMessage("Operator '*'");
    case TokenCode::Divide: return LocalizedMessage("Operator '/'");
    case TokenCode::Power: return LocalizedMessage("Operator '^'");
    case TokenCode::Join: return LocalizedMessage("Operator '&'");
    case TokenCode::OpenParen: return LocalizedMessage("Open '('");
    case TokenCode::OpenBracket: return LocalizedMessage("Open '['");
    }
    return LocalizedMessage("Unknown Token");
}

bool Atomic::numberValue(double *number) const
{
    // Text converts by its leading number, so the string "12 mm" gives 12. The result has to be
    // checked, since text such as "mm" has no number to give.
    if (m_code == TokenCode::String || m_code == TokenCode::Word)
        return zvq_numericStart(m_string, number);
    *number = m_number;
    return true;
}

QString Atomic::stringValue() const
{
    if (m_code == TokenCode::Number)
        return zvq_DbleToString(m_number);
    if (m_code == TokenCode::String || m_code == TokenCode::Word)
        return m_string;
    // "@" words and variables end up here although they hold a name, so an unresolved name is not
    // mistaken for a text value; string() gives the name itself.
    return QString();
}
