/*
 * Exercises the built-in functions of the expression language, mostly end to end: a text is
 * evaluated and its result text, or its exact error message, is compared. Such results show eight
 * significant digits, so tests that need exact numbers or the argument splitter itself call the
 * static helpers of Expression. The random generator is seeded through static calls, so its test
 * reseeds from the clock when done.
 */
#include "ExpressionCases.h"

#include "language/Expression.h"

#include <QString>

#include <gtest/gtest.h>

#include <optional>

TEST(ExpressionFunctions, MathFunctions)
{
    // Angles are in radians, as asin(1)*2 giving pi shows. int rounds toward minus infinity, so
    // -2.5 gives -3, while mod keeps the sign of its first argument, so mod(-7,3) is -1 and not 2.
    // sign and sgn differ on negatives: sign(-4) is 0, sgn(-4) is -1. A surplus argument is
    // reported as leftover tokens, a missing one as an empty argument.
    expectCases({
        {"SIN(0)", "0"},
        {"cos(0)+tan(0)", "1"},
        {"asin(1)*2", "3.1415927"},
        {"acos(1)+atan(0)", "0"},
        {"sinh(0)+cosh(0)+tanh(0)", "1"},
        {"exp(1)", "2.7182818"},
        {"log(exp(2))", "2"},
        {"log10(1000)", "3"},
        {"sqrt(16)", "4"},
        {"abs(-2.5)", "2.5"},
        {"mod(7,3)", "1"},
        {"mod(-7,3)", "-1"},
        {"int(-2.5)", "-3"},
        {"int(2.999)", "2"},
        {"sign(-4)", "0"},
        {"sign(0)", "0"},
        {"sign(3)", "1"},
        {"sgn(-4)", "-1"},
        {"sgn(0)", "0"},
        {"tri(0.25)", "0.75"},
        {"tri(-3)", "0"},
        {"ramp(10,0.5)", "5"},
        {"ramp(10,-1)+ramp(10,2)", "10"},
        {"cosramp(10,0.5)", "5"},
        {"cosramp(10,1)", "10"},
        {"box(3,1)", "0"},
        {"box(3,0.5)", "3"},
        {"sinbox(2,0.5)", "2"},
        {"sinbox(2,1.5)", "0"},
        {"erfc(0)", "1"},
        {"erf(0)", "-3e-08"}, // the approximation's own error
        {"erf(1)", "0.84270079"},
        {"erfc(-1)", "1.8427008"},
        {"sqrt(-1)", "nan"},
        {"log(0)", "-inf"},
        {"exp(log(0))", "0"}, // an infinite argument survives being a group
        {"sin(#x)", "0.84147098"},
        {"2*sin(1)^2", "1.4161468"},
        {"sin(1)+1", "1.841471"},
        {"sin(1,2)", nullptr, "Expression ended with unevaluated tokens"},
        {"mod(7)", nullptr, "Function argument '' not a number"},
        {"mod(7,\"x\")", nullptr, "Function argument 'x' not a number"},
    }, makeTable({{"#x", "1"}}));
}

TEST(ExpressionFunctions, IntIsClampedToTheThirtyTwoBitRange)
{
    // At eight digits 2147483647 and 2147483648 both print as 2.1474836e+09, so these rows show
    // that clamping happens but not the exact limit. nan passes through unclamped.
    expectCases({
        {"int(1e12)", "2.1474836e+09"},
        {"int(-1e12)", "-2.1474836e+09"},
        {"int(1/0)", "2.1474836e+09"},
        {"int(0/0)", "nan"},
        {"int(2147483647.5)", "2.1474836e+09"},
    });
    // The direct calls compare doubles and so pin both limits to the last unit.
    EXPECT_EQ(Expression::doFunction(FunctionCode::Int, 1e12), 2147483647.0);
    EXPECT_EQ(Expression::doFunction(FunctionCode::Int, -1e12), -2147483648.0);
}

TEST(ExpressionFunctions, TextFunctions)
{
    expectCases({
        {"uppercase(\"abc\")", "ABC"},
        {"LowerCase(\"AbC\")", "abc"},
        {"titlecase(\"hELLO wORLD\")", "Hello World"},
        {"length(\"hello world\")", "11"},
        {"length(12.50)", "4"}, // a number argument arrives as its "%.8g" text
        {"words(\"hello world\")", "2"},
        {"words(\" a  b\tc \")", "2"},
        {"firstword(\"  one two \")", "one"},
        {"lastword(\"one two \")", "two"},
        {"removefirstword(\" one two three\")", "two three"},
        {"removelastword(\" one two three\")", " one two"},
        {"trim(\" \tx y\n\")", "x y"},
        {"chars(\"2\\4\\hello world\")", "ell"},
        {"chars(\"0\\\\hello world\")", "d"},
        {"chars(\"-4\\\\hello world\")", "world"},
        {"chars(\"\\3\\hello\")", "hel"},
        {"chars(\"9\\\\hello\")", ""},
        {"chars(\"2\\-1\\hello\")", "ell"},
        {"chars(\"hello\")", "hello"},
        {"offset(\"O\\\\hello world\")", "5"},
        {"offset(\"o\\6\\hello world\")", "8"},
        {"offset(\"o\\20\\hello world\")", "0"},
        {"offset(\"\\\\hello\")", "0"},
        {"offset(\"z\\\\hello\")", "0"},
        {"word(\"2\\hello world\")", "world"},
        {"word(\"0\\hello world\")", "world"},
        {"word(\"-1\\hello world\")", "hello"},
        {"word(\"\\hello  world\")", "hello"},
        {"word(\"5\\hello world\")", ""},
        {"word(\"-5\\hello world\")", ""},
        {"replace(\"o\\0\\hello world\")", "hell0 w0rld"},
        {"replace(\"\\\\hello world\")", "hello world"},
        {"replace(\"O\\0\\hello\")", "hello"},
        {"round(\"3.14159 2\")", "3.14"},
        {"round(#x&\" 2\")", "3.14"},
        {"round(\"3.14159,0\")", "3"},
        {"round(\"3.14159\")", "????"},
        {"round(\"1 2 3\")", "????"},
        {"round(\"2.7 -3\")", "3"},                            // a negative count writes no decimals
        {"round(\"1 99999\")", "1.000000000000000000000000000000"}, // a huge one at most thirty
        {"round(\"abc 2\")", "0.00"},
        {"uppercase(\"a\")&lowercase(\"B\")", "Ab"},
    }, makeTable({{"#x", "3.14159"}}));
}

TEST(ExpressionFunctions, ExtractArgsFromSplitsAtBackslashes)
{
    struct Case
    {
        const char *packed;
        bool twoParameters;
        const char *first;
        const char *second;
        const char *text;
    };
    const Case cases[] = {
        {"a\\b\\c", true, "a", "b", "c"},
        {"a\\bc", true, "a", "", "bc"},
        {"abc", true, "", "", "abc"},
        {"a\\b\\c", false, "a", nullptr, "b\\c"},
        {"\\\\", true, "", "", ""},
    };
    for (const Case &c : cases) {
        // Starting from stale text proves that an absent parameter is overwritten with empty text
        // and not merely left alone.
        QString first = QStringLiteral("stale");
        QString second = QStringLiteral("stale");
        // Without a second pointer the split stops at the first backslash, so a\b\c leaves b\c as
        // the text.
        const QString text = Expression::extractArgsFrom(QString::fromUtf8(c.packed), &first, c.twoParameters ? &second : nullptr);
        EXPECT_EQ(first, QString::fromUtf8(c.first)) << c.packed;
        if (c.twoParameters) {
            EXPECT_EQ(second, QString::fromUtf8(c.second)) << c.packed;
        }
        EXPECT_EQ(text, QString::fromUtf8(c.text)) << c.packed;
    }
}

TEST(ExpressionFunctions, RandRepeatsAfterTheSameSeedAndStaysInRange)
{
    Expression expression(QStringLiteral("rand(10)"));
    // Evaluates the same expression again and returns its text. The start value -1 lies outside
    // the range, so a number that was not written fails the check too.
    const auto draw = [&] {
        EXPECT_TRUE(expression.evaluateWith({}).isNull());
        double value = -1;
        EXPECT_TRUE(expression.numericValue(&value));
        EXPECT_GE(value, 0.0);
        EXPECT_LE(value, 10.0);
        return expression.value();
    };
    Expression::seedRandomGenerator(42);
    const QString first = draw();
    const QString second = draw();
    // The same seed must restart the sequence, so the next two draws have to match the first two
    // in order.
    Expression::seedRandomGenerator(42);
    EXPECT_EQ(draw(), first);
    EXPECT_EQ(draw(), second);
    EXPECT_EQ(evaluate(QStringLiteral("rand(0)")).value, QStringLiteral("0"));
    Expression::seedRandomGeneratorFromClock();
}

TEST(ExpressionFunctions, FunctionNamesAnyCaseAndArgumentCounts)
{
    for (const char *name : {"sin", "SIN", "Cos", "log10", "sinbox", "UPPERCASE", "Round"}) {
        const std::optional<Atomic> token = Atomic::tokenAsFunction(QString::fromUtf8(name));
        // Stops here on an unknown name, since the next line dereferences the token.
        ASSERT_TRUE(token.has_value()) << name;
        EXPECT_EQ(Atomic::functionName(token->fxnName()), QString::fromUtf8(name).toLower()) << name;
    }
    // The whole name must match: sine starts with sin but is no function.
    EXPECT_FALSE(Atomic::tokenAsFunction(QStringLiteral("sine")).has_value());
    EXPECT_EQ(Atomic::tokenAsFunction(QStringLiteral("trim"))->code(), TokenCode::TextFunction);
    EXPECT_EQ(Atomic::tokenAsFunction(QStringLiteral("erf"))->code(), TokenCode::MathFunction);
    for (FunctionCode code : {FunctionCode::Box, FunctionCode::Cosramp, FunctionCode::Mod, FunctionCode::Ramp, FunctionCode::Sinbox})
        EXPECT_EQ(Expression::functionNumDbles(code), 2) << Atomic::functionName(code).toStdString();
    EXPECT_EQ(Expression::functionNumDbles(FunctionCode::Sin), 1);
}
