// One token of an expression: what the tokenizer makes of a word, an operator or a bracket.
#pragma once

#include <QString>

#include <cstdint>
#include <optional>

/// The kinds of token; the numbers are part of the language's description of its tokens.
enum class TokenCode : std::uint8_t {
    Number = 0,
    String = 1,   ///< quoted text, or any value during evaluation
    Word = 2,     ///< bare name
    AtWord = 3,   ///< "@" word, answered by the expression's delegate
    Variable = 4, ///< "#" word, or a bare name carrying indices
    MathFunction = 5,
    TextFunction = 6,
    CustomFunction = 7, ///< unknown name before "("
    CloseParen = 8,
    CloseBracket = 9,
    Plus = 10,
    Minus = 11,
    Times = 12,
    Divide = 13,
    Power = 14,
    Join = 15,
    OpenParen = 16,
    OpenBracket = 17,
};

/// The functions of the expression language. Math functions come first, then text functions;
/// the names are fixed by the language, the numbers are ours.
enum class FunctionCode : std::uint8_t {
    None,
    Sin, Cos, Tan, Asin, Acos, Atan, Sinh, Cosh, Tanh, Exp, Log, Log10, Sqrt, Abs, Int, Sign, Sgn,
    Tri, Erfc, Erf, Rand, Mod, Ramp, Cosramp, Box, Sinbox,
    Uppercase, Lowercase, Titlecase, Length, Words, Firstword, Lastword, Removefirstword,
    Removelastword, Trim, Chars, Offset, Word, Replace, Round,
};

/// An immutable token. Tokens are made once per expression and shared by all its copies.
class Atomic
{
public:
    Atomic() = default;

    static Atomic tokenWithCode(TokenCode code);
    /// Classifies a word: a number (when the tokenizer kept `isNumber`), a quoted string, an
    /// "@" word, a "#" variable, the words tab, return, quote and pi, or a bare word.
    static Atomic tokenWithString(const QString &word, bool isNumber);
    /// + - * / ^ & ( ) [ ] to their codes; any other character gives the "+" code.
    static Atomic tokenWithOperator(QChar c);
    /// The function the word names, in any case; none when it names no function.
    static std::optional<Atomic> tokenAsFunction(const QString &word);
    static Atomic tokenWithCustomFunction(const QString &word);
    /// A variable token; the tokenizer makes one of a bare word that carries indices.
    static Atomic tokenWithVariable(const QString &name);
    /// The language's name of a function ("" for None).
    static QString functionName(FunctionCode code);

    /// Whether this token may follow a token of code `previous`: none, or the message.
    QString canFollowCode(TokenCode previous) const;
    /// How messages name the token ("Number '2'", "Operator '-'", ...).
    QString description() const;
    /// A number gives its value, a string or word the number its text begins with (false when
    /// it begins with none), any other token its stored number.
    bool numberValue(double *number) const;
    /// The "%.8g" text of a number, the text of a string or word; a null text otherwise.
    QString stringValue() const;

    TokenCode code() const { return m_code; }
    double number() const { return m_number; }
    const QString &string() const { return m_string; }
    FunctionCode fxnName() const { return m_fxn; }

    bool isOperator() const;

private:
    TokenCode m_code = TokenCode::Plus;
    FunctionCode m_fxn = FunctionCode::None;
    double m_number = 0;
    QString m_string;
};
