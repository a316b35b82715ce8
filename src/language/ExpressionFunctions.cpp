// The functions of the expression language: their names, their arguments and their results.
#include "language/Expression.h"

#include "language/NumericStart.h"
#include "language/StringHelpers.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <ctime>

namespace {

// Turns the position t of cosramp and sinbox, from 0 to 1, into an angle from 0 to half a turn.
constexpr double Pi = 3.141592653589793;

/// "round" writes at most this many decimals: a negative or huge count from a script must not
/// build an invalid or gigantic format.
constexpr int MaxRoundDecimals = 30;

// One row pairs a script's spelling with its code. The table of rows is read both ways, by
// tokenAsFunction from name to code and by functionName from code to name.
struct FunctionName
{
    const char16_t *name;
    FunctionCode code;
};

// Both lookups walk this table from the top and take the first match. Names are compared whole, so
// "sin" standing before "sinh" does no harm. A function without a row here is not recognised as a
// word, even if doFunction or doStringFunction handles its code.
constexpr FunctionName FunctionNames[] = {
    {u"sin", FunctionCode::Sin},
    {u"cos", FunctionCode::Cos},
    {u"tan", FunctionCode::Tan},
    {u"asin", FunctionCode::Asin},
    {u"acos", FunctionCode::Acos},
    {u"atan", FunctionCode::Atan},
    {u"sinh", FunctionCode::Sinh},
    {u"cosh", FunctionCode::Cosh},
    {u"tanh", FunctionCode::Tanh},
    {u"exp", FunctionCode::Exp},
    {u"log", FunctionCode::Log},
    {u"log10", FunctionCode::Log10},
    {u"sqrt", FunctionCode::Sqrt},
    {u"abs", FunctionCode::Abs},
    {u"int", FunctionCode::Int},
    {u"sign", FunctionCode::Sign},
    {u"sgn", FunctionCode::Sgn},
    {u"tri", FunctionCode::Tri},
    {u"erfc", FunctionCode::Erfc},
    {u"erf", FunctionCode::Erf},
    {u"rand", FunctionCode::Rand},
    {u"mod", FunctionCode::Mod},
    {u"ramp", FunctionCode::Ramp},
    {u"cosramp", FunctionCode::Cosramp},
    {u"box", FunctionCode::Box},
    {u"sinbox", FunctionCode::Sinbox},
    {u"uppercase", FunctionCode::Uppercase},
    {u"lowercase", FunctionCode::Lowercase},
    {u"titlecase", FunctionCode::Titlecase},
    {u"length", FunctionCode::Length},
    {u"words", FunctionCode::Words},
    {u"firstword", FunctionCode::Firstword},
    {u"lastword", FunctionCode::Lastword},
    {u"removefirstword", FunctionCode::Removefirstword},
    {u"removelastword", FunctionCode::Removelastword},
    {u"trim", FunctionCode::Trim},
    {u"chars", FunctionCode::Chars},
    {u"offset", FunctionCode::Offset},
    {u"word", FunctionCode::Word},
    {u"replace", FunctionCode::Replace},
    {u"round", FunctionCode::Round},
};

// Rests on the order of the FunctionCode enumerators: the text functions must stand from Uppercase
// on and the math functions before it. A math function declared after Uppercase would be tokenized
// as a text function.
bool isTextFunction(FunctionCode code)
{
    return code >= FunctionCode::Uppercase;
}

/// The published Chebyshev-fitted approximation of erfc (fractional error below 1.2e-7).
double approximateErfc(double x)
{
    const double z = std::fabs(x);
    const double u = 1.0 / (1.0 + z / 2.0);
    // The polynomial is fitted for z = |x| only. At x = 0, u is 1 and the terms in the exponent
    // sum to about 3e-8, so the result is 1.00000003, within the stated error but not exactly 1.
    const double y =
        u * std::exp(-x * x - 1.26551223
                     + u * (1.00002368
                            + u * (0.37409196
                                   + u * (0.09678418
                                          + u * (-0.18628806
                                                 + u * (0.27886807
                                                        + u * (-1.13520398
                                                               + u * (1.48851587
                                                                      + u * (-0.82215223 + u * 0.17087277)))))))));
    // Negative arguments use the symmetry erfc(-z) = 2 - erfc(z).
    return x >= 0 ? y : 2.0 - y;
}

/// floor(x) as a 32-bit integer would hold it; beyond that range it is clamped rather than
/// converted with undefined results, and not-a-number stays not-a-number.
double floorAsInt(double x)
{
    if (std::isnan(x))
        return x;
    // Rounds down rather than toward zero: -2.5 gives -3. A value such as 3e9 is held at
    // 2147483647.
    return std::clamp(std::floor(x), double(INT_MIN), double(INT_MAX));
}

/// The pieces of the text between single blanks, empty pieces skipped.
QList<QStringView> blankPieces(QStringView text)
{
    // The pieces are views into the caller's text, not copies, so they may be used only while that
    // text lives. Only the blank separates: a tab stays inside its piece, so "a", a tab, "b c"
    // makes two pieces.
    QList<QStringView> pieces;
    for (QStringView piece : text.tokenize(u' ', Qt::SkipEmptyParts))
        pieces << piece;
    return pieces;
}

/// Each white-space-delimited word with its first letter upper case and the rest lower case.
QString titleCase(const QString &text)
{
    QString result;
    result.reserve(text.size());
    qsizetype i = 0;
    const qsizetype length = text.size();
    while (i < length) {
        // White space is copied as it is, so runs of blanks, tabs and line ends survive unchanged.
        if (text[i].isSpace()) {
            result += text[i++];
            continue;
        }
        qsizetype end = i;
        while (end < length && !text[end].isSpace())
            ++end;
        // A letter outside the 16-bit range takes two code units, which must be converted together
        // because neither half has an upper case alone. The test against `end` keeps a lone first
        // half at the end of a word from reaching into what follows.
        const qsizetype firstLength = text[i].isHighSurrogate() && i + 1 < end ? 2 : 1;
        result += text.mid(i, firstLength).toUpper();
        result += text.mid(i + firstLength, end - i - firstLength).toLower();
        i = end;
    }
    return result;
}

QString roundText(const QString &text)
{
    const QStringList parts = zvq_notWhiteArgs(text);
    if (parts.size() != 2)
        return QStringLiteral("????");
    const double value = zvq_numericStartOrZero(parts[0]);
    if (!std::isfinite(value))
        return zvq_DbleToString(value);
    // A count of -2 acts as 0 and 50 acts as 30. With 3.14159 and 2 the result is "3.14".
    const int decimals = std::clamp(zvq_integerStart(parts[1]), 0, MaxRoundDecimals);
    return QString::asprintf("%.*f", decimals, value);
}

// Positions count from 1 and both ends are included: "2\4\hello" takes mid(1, 3) and gives "ell".
// An omitted start means the first character and an omitted end the last.
QString charsOf(const QString &packed)
{
    QString startText;
    QString endText;
    const QString text = Expression::extractArgsFrom(packed, &startText, &endText);
    const qsizetype length = text.size();
    qsizetype start = startText.isEmpty() ? 1 : zvq_integerStart(startText);
    // Below 1 the start counts from the end: in "hello", 0 is position 5 and -1 is position 4. A
    // start of -9 would reach -4 and is raised to 1.
    if (start < 1)
        start = std::max<qsizetype>(start + length, 1);
    qsizetype end = endText.isEmpty() ? length : zvq_integerStart(endText);
    // The end counts back in the same way but is not raised to 1, so an end that falls before the
    // text stays below the start and selects nothing.
    if (end < 1)
        end += length;
    end = std::min(end, length);
    // Also catches a start past the text, since the end was just limited to the length, and an
    // empty text, where start is 1 and end is 0.
    if (end < start)
        return QStringLiteral("");
    return text.mid(start - 1, end - start + 1);
}

// Gives the position, counted from 1 and ignoring case, of the first match at or after the start;
// "0" means not found. For "l\4\hello" the search begins at index 3 and gives "4".
QString offsetOf(const QString &packed)
{
    QString find;
    QString startText;
    const QString text = Expression::extractArgsFrom(packed, &find, &startText);
    if (find.isEmpty())
        return QStringLiteral("0");
    // Unlike in charsOf, a start below 1 does not count from the end but becomes 1. This keeps
    // start - 1 from going negative, which indexOf would read as an offset from the end.
    const qsizetype start = startText.isEmpty() ? 1 : std::max(zvq_integerStart(startText), 1);
    if (start > text.size())
        return QStringLiteral("0");
    const qsizetype at = text.indexOf(find, start - 1, Qt::CaseInsensitive);
    return QString::number(at < 0 ? 0 : at + 1);
}

QString wordOf(const QString &packed)
{
    QString nText;
    // With no second parameter asked for, only the first "\" separates; later ones stay in the
    // text.
    const QString text = Expression::extractArgsFrom(packed, &nText, nullptr);
    const qsizetype n = nText.isEmpty() ? 1 : zvq_integerStart(nText);
    const QList<QStringView> pieces = blankPieces(text);
    // 1 is the first word from the start, 0 the last one, -1 the one before it.
    const qsizetype index = n >= 1 ? n - 1 : pieces.size() - (1 - n);
    // With three words, n = 0 gives index 2, and n = -1 gives 3 - 2 = 1. An n too far in either
    // direction, or a text without words, gives an empty text.
    if (index < 0 || index >= pieces.size())
        return QStringLiteral("");
    return pieces[index].toString();
}

QString replaceIn(const QString &packed)
{
    QString find;
    QString with;
    const QString text = Expression::extractArgsFrom(packed, &find, &with);
    return zvq_replaceOccurrencesOfString(text, find, with);
}

} // namespace

// Matches the whole word and ignores case, so "SIN" and "sin" give the same token. The token
// records both the kind of function and which one it is.
std::optional<Atomic> Atomic::tokenAsFunction(const QString &word)
{
    for (const FunctionName &entry : FunctionNames) {
        if (word.compare(QStringView(entry.name), Qt::CaseInsensitive) == 0) {
            Atomic token;
            token.m_code = isTextFunction(entry.code) ? TokenCode::TextFunction : TokenCode::MathFunction;
            token.m_fxn = entry.code;
            return token;
        }
    }
    return std::nullopt;
}

QString Atomic::functionName(FunctionCode code)
{
    for (const FunctionName &entry : FunctionNames) {
        if (entry.code == code)
            return QString::fromUtf16(entry.name);
    }
    return QStringLiteral("");
}

// Must agree with the cases of doFunction that read `t`. A two-argument function left out here
// falls to the default and is counted as taking one.
int Expression::functionNumDbles(FunctionCode code)
{
    switch (code) {
    case FunctionCode::Box:
    case FunctionCode::Cosramp:
    case FunctionCode::Mod:
    case FunctionCode::Ramp:
    case FunctionCode::Sinbox:
        return 2;
    default:
        return 1;
    }
}

// Errors of the domain are not reported: the log of -1, for example, comes back as not-a-number.
// For the ramp and box shapes x is the height and t the position, with the shape running from t =
// 0 to t = 1.
double Expression::doFunction(FunctionCode code, double x, double t)
{
    switch (code) {
    case FunctionCode::Sin: return std::sin(x);
    case FunctionCode::Cos: return std::cos(x);
    case FunctionCode::Tan: return std::tan(x);
    case FunctionCode::Asin: return std::asin(x);
    case FunctionCode::Acos: return std::acos(x);
    case FunctionCode::Atan: return std::atan(x);
    case FunctionCode::Sinh: return std::sinh(x);
    case FunctionCode::Cosh: return std::cosh(x);
    case FunctionCode::Tanh: return std::tanh(x);
    case FunctionCode::Exp: return std::exp(x);
    case FunctionCode::Log: return std::log(x);
    case FunctionCode::Log10: return std::log10(x);
    case FunctionCode::Sqrt: return std::sqrt(x);
    case FunctionCode::Abs: return std::fabs(x);
    case FunctionCode::Int: return floorAsInt(x);
    // Differs from sgn below zero: for -3 this gives 0, while sgn gives -1.
    case FunctionCode::Sign: return x > 0 ? 1.0 : 0.0;
    case FunctionCode::Sgn: return x < 0 ? -1.0 : (x > 0 ? 1.0 : 0.0);
    case FunctionCode::Tri: return std::max(1.0 - std::fabs(x), 0.0);
    case FunctionCode::Erfc: return approximateErfc(x);
    case FunctionCode::Erf: return 1.0 - approximateErfc(x);
    // The remainder runs from 0 to 32766, so the result runs from 0 to x with both ends possible.
    // Each call advances the generator shared by the whole process.
    case FunctionCode::Rand: return x * double(std::rand() % 32767) / 32766.0;
    // The result takes the sign of x: -7 and 3 give -1. A zero t gives not-a-number.
    case FunctionCode::Mod: return std::fmod(x, t);
    case FunctionCode::Ramp: return t <= 0 ? 0.0 : (t < 1 ? x * t : x);
    // Reaches the same ends as ramp but starts and stops with zero slope. At t = 0.25 and x = 10,
    // ramp gives 2.5 and this about 1.46.
    case FunctionCode::Cosramp: return t <= 0 ? 0.0 : (t < 1 ? x * (1.0 - std::cos(Pi * t)) / 2.0 : x);
    // Both edges are outside the box: t = 0 and t = 1 give 0.
    case FunctionCode::Box: return t > 0 && t < 1 ? x : 0.0;
    case FunctionCode::Sinbox: return t > 0 && t < 1 ? x * std::sin(Pi * t) : 0.0;
    default: return 0.0;
    }
}

QString Expression::doStringFunction(FunctionCode code, const QString &text)
{
    switch (code) {
    case FunctionCode::Uppercase: return text.toUpper();
    case FunctionCode::Lowercase: return text.toLower();
    case FunctionCode::Titlecase: return titleCase(text);
    // Counts 16-bit code units, as charsOf and offsetOf do, so a character outside that range
    // counts as two.
    case FunctionCode::Length: return QString::number(text.size());
    case FunctionCode::Words: return QString::number(blankPieces(text).size());
    case FunctionCode::Firstword: return zvq_getFirstWord(text);
    case FunctionCode::Lastword: return zvq_getLastWord(text);
    case FunctionCode::Removefirstword: return zvq_deleteFirstWord(text);
    case FunctionCode::Removelastword: return zvq_deleteLastWord(text);
    case FunctionCode::Trim: return text.trimmed();
    case FunctionCode::Chars: return charsOf(text);
    case FunctionCode::Offset: return offsetOf(text);
    case FunctionCode::Word: return wordOf(text);
    case FunctionCode::Replace: return replaceIn(text);
    case FunctionCode::Round: return roundText(text);
    default: return text;
    }
}

QString Expression::extractArgsFrom(const QString &text, QString *first, QString *second)
{
    // For "1\2\a\b" the parameters are "1" and "2" and the text is "a\b": once the wanted
    // parameters are taken, further separators belong to the text.
    const qsizetype firstSlash = text.indexOf(u'\\');
    if (firstSlash < 0) {
        // Without a separator everything is text. The parameters are cleared so that callers see
        // them as omitted and use their defaults.
        first->clear();
        if (second)
            second->clear();
        return text;
    }
    *first = text.left(firstSlash);
    if (!second)
        return text.mid(firstSlash + 1);
    const qsizetype secondSlash = text.indexOf(u'\\', firstSlash + 1);
    // A single separator ends the first parameter, so "2\hello" gives "2", an empty second
    // parameter and "hello".
    if (secondSlash < 0) {
        second->clear();
        return text.mid(firstSlash + 1);
    }
    *second = text.mid(firstSlash + 1, secondSlash - firstSlash - 1);
    return text.mid(secondSlash + 1);
}

void Expression::seedRandomGenerator(unsigned int seed)
{
    std::srand(seed);
}

void Expression::seedRandomGeneratorFromClock()
{
    seedRandomGenerator(unsigned(std::time(nullptr)));
}
