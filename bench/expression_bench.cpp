// Evaluations per second of tokenized expressions: arithmetic over three variables (also side by
// side with muparser when it is installed), a function-heavy formula and a text comparison.
#include "language/Expression.h"
#include "language/VariableTable.h"

#include <benchmark/benchmark.h>

#ifdef CORVANTA_HAVE_MUPARSER
#include <muParser.h>
#endif

#include <cmath>

namespace {

/// Evaluates a tokenized expression against one fixed table; the text of the value is asked
/// for every time.
void evaluateFixed(benchmark::State &state, const char *text, const VariableTable &variables)
{
    Expression expression(QString::fromUtf8(text));
    if (!expression.tokenizeExpr().isNull()) {
        state.SkipWithError("expression does not tokenize");
        return;
    }
    for (auto _ : state) {
        const QString message = expression.evaluateWith(variables);
        benchmark::DoNotOptimize(message);
        benchmark::DoNotOptimize(expression.value().constData());
    }
    state.SetItemsProcessed(state.iterations());
}

VariableTable threeNumbers()
{
    VariableTable variables;
    variables.setNumber(u"#x", 1.25);
    variables.setNumber(u"#y", -3.5);
    variables.setNumber(u"#z", 7.0);
    return variables;
}

void BM_Arithmetic(benchmark::State &state)
{
    evaluateFixed(state, "#x*2.5+#y^2-#z/3", threeNumbers());
}
BENCHMARK(BM_Arithmetic);

/// The plot loop: new values written into the table (as "%.8g" text, made when asked for),
/// evaluated, read back; with `text`, the value's text is asked for too.
void evaluateNewValues(benchmark::State &state, bool text)
{
    Expression expression(QStringLiteral("#x*2.5+#y^2-#z/3"));
    expression.tokenizeExpr();
    VariableTable variables = threeNumbers();
    double x = 0;
    double sum = 0;
    for (auto _ : state) {
        x += 0.001;
        variables.setNumber(u"#x", x);
        variables.setNumber(u"#y", -x);
        variables.setNumber(u"#z", x * 3);
        expression.evaluateWith(variables);
        double value = 0;
        expression.numericValue(&value);
        sum += value;
        if (text)
            benchmark::DoNotOptimize(expression.value().constData());
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations());
}

void BM_ArithmeticNewValuesEachTime(benchmark::State &state)
{
    evaluateNewValues(state, false);
}
BENCHMARK(BM_ArithmeticNewValuesEachTime);

void BM_ArithmeticNewValuesAndTheirTextEachTime(benchmark::State &state)
{
    evaluateNewValues(state, true);
}
BENCHMARK(BM_ArithmeticNewValuesAndTheirTextEachTime);

void BM_FunctionHeavy(benchmark::State &state)
{
    evaluateFixed(state, "sqrt(#x^2+#y^2)*sin(#z)+abs(cos(#x))-exp(-#y/10)+mod(#z,0.7)", threeNumbers());
}
BENCHMARK(BM_FunctionHeavy);

/// A text built from variables and compared, as the text conditionals do.
void BM_TextComparison(benchmark::State &state)
{
    VariableTable variables;
    variables.setValue(QStringLiteral("#name"), QStringLiteral("Particle"));
    variables.setValue(QStringLiteral("#kind"), QStringLiteral("velocity"));
    Expression expression(QStringLiteral("uppercase(#name)&\"_\"&chars(\"1\\3\\\"&#kind)"));
    expression.tokenizeExpr();
    const QString expected = QStringLiteral("PARTICLE_vel");
    int matches = 0;
    for (auto _ : state) {
        expression.evaluateWith(variables);
        matches += expression.value() == expected;
    }
    if (matches != int(state.iterations()))
        state.SkipWithError("wrong text");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TextComparison);

#ifdef CORVANTA_HAVE_MUPARSER
/// The same formula through muparser, with the same three values bound as doubles.
void evaluateMuparser(benchmark::State &state, const char *formula)
{
    double x = 1.25;
    double y = -3.5;
    double z = 7.0;
    mu::Parser parser;
    parser.DefineVar("x", &x);
    parser.DefineVar("y", &y);
    parser.DefineVar("z", &z);
    parser.DefineFun("mod", [](double a, double b) { return std::fmod(a, b); });
    parser.SetExpr(formula);
    for (auto _ : state)
        benchmark::DoNotOptimize(parser.Eval());
    state.SetItemsProcessed(state.iterations());
}

void BM_MuparserArithmetic(benchmark::State &state)
{
    evaluateMuparser(state, "x*2.5+y^2-z/3");
}
BENCHMARK(BM_MuparserArithmetic);

void BM_MuparserFunctionHeavy(benchmark::State &state)
{
    evaluateMuparser(state, "sqrt(x^2+y^2)*sin(z)+abs(cos(x))-exp(-y/10)+mod(z,0.7)");
}
BENCHMARK(BM_MuparserFunctionHeavy);

/// The plot loop through muparser: the same new values each time, bound as doubles (where our
/// table holds them as "%.8g" texts, with their numbers beside them).
void BM_MuparserArithmeticNewValuesEachTime(benchmark::State &state)
{
    double x = 0;
    double y = 0;
    double z = 0;
    mu::Parser parser;
    parser.DefineVar("x", &x);
    parser.DefineVar("y", &y);
    parser.DefineVar("z", &z);
    parser.SetExpr("x*2.5+y^2-z/3");
    double step = 0;
    double sum = 0;
    for (auto _ : state) {
        step += 0.001;
        x = step;
        y = -step;
        z = step * 3;
        sum += parser.Eval();
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MuparserArithmeticNewValuesEachTime);
#endif

} // namespace

BENCHMARK_MAIN();
