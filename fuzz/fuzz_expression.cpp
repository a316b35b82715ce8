// The expression evaluator over a few variables (numbers, a text, array elements): any text
// tokenizes and evaluates to a value or a message, twice with the same answer.
#include "FuzzSupport.h"

#include "language/Expression.h"
#include "language/VariableTable.h"

#include <cstdio>
#include <cstdlib>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Built on the first input and const afterwards, so no input can change what a later one sees.
    static const VariableTable variables = [] {
        VariableTable table;
        table.setValue(QStringLiteral("#x"), QStringLiteral("2"));
        table.setValue(QStringLiteral("#y"), QStringLiteral("-0.5"));
        table.setValue(QStringLiteral("#s"), QStringLiteral("a text"));
        table.setValue(QStringLiteral("#a[1]"), QStringLiteral("3"));
        // Large enough that its square, 1e600, exceeds the range of a double (about 1.8e308).
        table.setValue(QStringLiteral("#a[2][0]"), QStringLiteral("1e300"));
        table.setValue(QStringLiteral("t"), QStringLiteral("0.25"));
        return table;
    }();
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    Expression expression(text);
    const QString first = expression.evaluateWith(variables);
    // Kept before the copy is made, as the reference for the second evaluation.
    const QString value = expression.value();
    // Copied after the first evaluation, so this also checks that a used expression can be copied
    // and evaluated again.
    Expression copy(expression);
    const QString second = copy.evaluateWith(variables);
    // rand answers anew at each evaluation.
    const bool repeatable = !text.contains(QLatin1String("rand"), Qt::CaseInsensitive);
    // The messages must agree for every text. Values are compared only when the first message is
    // null, meaning success, and the text has no "rand" in any letter case; a text containing
    // "Rand" is still held to equal messages.
    if (first != second || (repeatable && first.isNull() && copy.value() != value)) {
        fprintf(stderr, "a second evaluation answers differently: %s / %s\n", qUtf8Printable(first),
                qUtf8Printable(second));
        abort();
    }
    // The results from here on are discarded: these calls only have to survive any text. White
    // space is removed from a copy because the function edits its argument, and the two calls
    // after it need the original.
    expression.usedVariables();
    QString spaced = text;
    Expression::removeWhiteSpaces(spaced);
    Expression::validVarname(text);
    Expression::getVariable(text, variables);
    return 0;
}
