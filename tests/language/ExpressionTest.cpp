/*
 * Exercises Expression as a whole, from operators, array keys and error messages to delegates,
 * threads and very long input. Most tests evaluate a text against a VariableTable; a null message
 * means success, and the value is then compared as text. Others keep one Expression alive, because
 * its tokens and remembered look-ups outlast an evaluation and must follow changes of text or
 * table. A further test runs formulas through both evaluateWith and evaluatePlainWith and requires
 * the same outcome down to the bits of the number.
 */
#include "ExpressionCases.h"

#include "language/Expression.h"
#include "language/VariableTable.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <thread>
#include <vector>

TEST(Expression, ArithmeticPrecedenceAndTextJoin)
{
    // Powers group from the left, so 2^3^2 is 8^2 = 64 and not 2^9. A leading minus applies after
    // the power, hence -2^2 = -4. The join binds loosest: 1+2&3 adds first, then joins 3 and 3 to
    // 33. Without brackets an intermediate result keeps its full double, so 1/3*3 is 1. Text that
    // begins with a number counts as that number in arithmetic, as 12abc does.
    expectCases({
        {"2+3*4", "14"},
        {"2^3^2", "64"},
        {"-2^2", "-4"},
        {"-2*3", "-6"},
        {"+5", "5"},
        {"10-4-3", "3"},
        {"12/4/3", "1"},
        {"(1/3)*3", "0.99999999"}, // a group keeps eight significant digits
        {"1/3*3", "1"},
        {"1+2&3", "33"},
        {"\"a\"&1+2", "a3"},
        {"0.1+0.2", "0.3"},
        {"1/3", "0.33333333"},
        {"1e20", "1e+20"},
        {"2.5e-3*2", "0.005"},
        {"1e+2", "100"},
        {".5+5.", "5.5"},
        {"5e+1", "50"},
        {"5e*2", "10"},   // "5e" is a word, whose text begins with the number 5
        {"5e+x", nullptr, "Addition or subtraction with a non-number or function out of range"},
        {"2#x", "2#x"},   // only operators, brackets and commas end a word
        {"1/0", "inf"},
        {"-1/0", "-inf"},
        {"0/0", "nan"},
        {"(1/0)*2", "inf"},
        {"tab&quote", "\t\""},
        {"RETURN", "\n"},
        {"PI", "3.1415927"},
        {"\"12abc\"*2", "24"},
        {"\"a,b\"", "a,b"},
        {"\"ab&c", "\"ab&c"}, // an unclosed quote joins the rest of the text
        {"", ""},
        {"@foo.bar", "@foo.bar"},
        {"x", "x"},
    });
}

TEST(Expression, VariablesWordsAndArrayKeys)
{
    // Array elements are ordinary entries whose key includes the evaluated indices, so #a[2] is
    // one flat key and #a itself has no entry. The fractional #i and the huge #big probe how an
    // index is rounded and bounded.
    const VariableTable variables = makeTable({
        {"#x", "3"},
        {"#pi", "3.14159265358979"},
        {"x", "5"},
        {"#i", "1.5"},
        {"#a[0]", "zero"},
        {"#a[2]", "two"},
        {"#b[1]", "2"},
        {"#m[1][2]", "twelve"},
        {"#big", "1e300"},
        {"#name", "info"},
    });
    // An index behaves as if 0.5 were added and the fraction then cut off toward zero: 1.5 gives
    // 2, 2.49 gives 2, -1 gives 0, but -1.6 gives -1 and is rejected. Text without a number counts
    // as 0. Nested indices resolve from the inside out: #b[1] is 2, so #a[#b[1]] reads #a[2]. A
    // bad index and a good key that is absent from the table give different messages.
    expectCases(
        {
            {"#x*2", "6"},
            {"-#x", "-3"},
            {"x+1", "6"}, // a bare name assigned by the back end
            {"y", "y"},
            {"#pi", "3.14159265358979"}, // a value passes unchanged
            {"(#pi)", "3.14159265358979"},
            {"(#pi*1)", "3.1415927"},
            {"#a[#i]", "two"},
            {"#a[2.49]", "two"},
            {"#a[-1]", "zero"},
            {"#a[-0.7]", "zero"},
            {"#a[\"abc\"]", "zero"},
            {"#a[#b[1]]", "two"},
            {"#m[1][1+1]", "twelve"},
            {"#a[@q]", "zero"}, // indices are evaluated without the delegate
            {"#name*1", nullptr, "Multiplication or division with a non-number or function out of range"},
            {"#a[-2]", nullptr, "Invalid or negative array index expression for #a[]"},
            {"#a[-1.6]", nullptr, "Invalid or negative array index expression for #a[]"},
            {"#a[]", nullptr, "Invalid or negative array index expression for #a[]"},
            {"#a[#big]", nullptr, "Invalid or negative array index expression for #a[]"},
            {"#a[1/0]", nullptr, "Invalid or negative array index expression for #a[]"},
            {"#a[0/0]", nullptr, "Invalid or negative array index expression for #a[]"},
            {"#a[#nothing]", nullptr, "Invalid or negative array index expression for #a[]"},
            {"#a[5]", nullptr, "Undefined variable #a[5] used in expression"},
            {"x[1]", nullptr, "Undefined variable x[1] used in expression"},
            {"#nothing+1", nullptr, "Undefined variable #nothing used in expression"},
            // Variables are looked up before any arithmetic is done.
            {"\"a\"*2+#nothing", nullptr, "Undefined variable #nothing used in expression"},
        },
        variables);
}

TEST(Expression, MalformedExpressionsGiveTheirMessages)
{
    // Messages are compared word for word, so rewording one breaks this test. Similar mistakes can
    // end differently: a sign after * is refused as an operator out of place, while 2^-1 gets past
    // that and ends with tokens left over. A word directly before an opening bracket is taken as a
    // function name, which is why 2(3) complains about a function called 2.
    expectCases({
        {"-", nullptr, "An expression with just a plus or minus sign"},
        {"+", nullptr, "An expression with just a plus or minus sign"},
        {"[1]", nullptr, "Invalid array index ('[]...[]') usage."},
        {"\"s\"[1]", nullptr, "Array index ('[]') does not follow variable."},
        {"2[1]", nullptr, "Array index ('[]') does not follow variable."},
        {")", nullptr, "Expression begins in ')'"},
        {"2*-3", nullptr, "Operator '-' not valid as used in expression."},
        {"(2)3", nullptr, "Number '3' not valid as used in expression."},
        {"(2)\"a\"", nullptr, "String 'a' not valid as used in expression."},
        {"(2)x", nullptr, "String(or variable) 'x' not valid as used in expression."},
        {"(2)@x", nullptr, "@String '@x' not valid as used in expression."},
        {"(2)#x", nullptr, "Variable '#x' not valid as used in expression."},
        {"(2)sin(1)", nullptr, "Function 'sin' not valid as used in expression."},
        {"1+)", nullptr, "Close ')' not valid as used in expression."},
        {"(*2)", nullptr, "Open group not followed by valid character"},
        {"(2))", nullptr, "Unmatched parentheses in expression"},
        {"(2", nullptr, "Unmatched parentheses in expression"},
        {"2]", nullptr, "Unmatched array index brackets in expression"},
        {"#a[1", nullptr, "Unmatched array index brackets in expression"},
        {"1+", nullptr, "Expression ends in an operator"},
        {"2^", nullptr, "Expression ends in an operator"},
        {"2(3)", nullptr, "Invalid text or custom function '2' in expression"},
        {"myfunc(3)", nullptr, "Invalid text or custom function 'myfunc' in expression"},
        {"(1)(2)", nullptr, "Expression ended with unevaluated tokens"},
        {"2^-1", nullptr, "Expression ended with unevaluated tokens"},
        {"\"abc\"*2", nullptr, "Multiplication or division with a non-number or function out of range"},
        {"*2", nullptr, "Multiplication or division with a non-number or function out of range"},
        {"\"a\"+1", nullptr, "Addition or subtraction with a non-number or function out of range"},
        {"\"a\"^2", nullptr, "Power operation with a non-number"},
        {"^2", nullptr, "Power operation with a non-number"},
        {"-\"a\"", nullptr, "Negative sign on 'a' which is not a number"},
        {"sin(\"a\")", nullptr, "Function argument 'a' not a number"},
    });
}

TEST(Expression, FailureLeavesTheLastValueAndTokensAreReused)
{
    VariableTable variables = makeTable({{"#x", "2"}});
    Expression expression(QStringLiteral("#x*10"));
    EXPECT_TRUE(expression.usedVariables().isEmpty()) << "no variables before tokenizing";
    ASSERT_TRUE(expression.tokenizeExpr().isNull());
    ASSERT_TRUE(expression.evaluateWith(variables).isNull());
    EXPECT_EQ(expression.value(), QStringLiteral("20"));
    double number = 0;
    EXPECT_TRUE(expression.numericValue(&number));
    EXPECT_EQ(number, 20.0);

    // word*10 cannot be computed. The failure leaves 20 in place, so a caller must look at the
    // message before relying on value().
    variables.setValue(QStringLiteral("#x"), QStringLiteral("word"));
    EXPECT_FALSE(expression.evaluateWith(variables).isNull());
    EXPECT_EQ(expression.value(), QStringLiteral("20"));

    variables.setNumber(QStringLiteral("#x"), 0.5);
    ASSERT_TRUE(expression.evaluateWith(variables).isNull());
    EXPECT_EQ(expression.value(), QStringLiteral("5"));

    // New text discards the old tokens; evaluateWith then tokenizes again by itself.
    expression.setString(QStringLiteral("\"abc\""));
    EXPECT_FALSE(expression.isTokenized());
    ASSERT_TRUE(expression.evaluateWith(variables).isNull());
    // A successful evaluation need not give a number: abc is a valid value, but numericValue
    // answers false.
    EXPECT_FALSE(expression.numericValue(&number));
}

TEST(Expression, UsedVariablesListsEachVariableOnce)
{
    // #x occurs twice but is one key, #a is listed without its indices, #i is found inside an
    // index, and #q is quoted and therefore plain text.
    Expression expression(QStringLiteral("#x+#y*#x+#a[#i][2]&\"#q\""));
    ASSERT_TRUE(expression.tokenizeExpr().isNull());
    VariableTable used = expression.usedVariables();
    QStringList keys = used.keys();
    keys.sort();
    EXPECT_EQ(keys, QStringList({"#a", "#i", "#x", "#y"}));
    EXPECT_EQ(used.value(u"#x"), QStringLiteral(""));
}

TEST(Expression, RemoveWhiteSpacesKeepsQuotedBlanks)
{
    QString text = QStringLiteral(" #a + \"b c\"\t& d ");
    // The text is changed in place and also returned, so both are checked; a caller that still
    // needs the original must pass a copy.
    EXPECT_EQ(Expression::removeWhiteSpaces(text), QStringLiteral("#a+\"b c\"&d"));
    EXPECT_EQ(text, QStringLiteral("#a+\"b c\"&d"));
}

TEST(Expression, ValidVariableNames)
{
    // The end characters are static state that outlives this test, so they are saved here and
    // restored at the end. The checks in the loop use EXPECT, which carries on after a failure and
    // so reaches the restore; an ASSERT would skip it.
    const QString saved = Expression::allowedEndCharacters();
    struct Case
    {
        const char *name;
        bool validWithDollar;
        bool validWithoutEnd;
    };
    // An end character may close only the name part, directly before the indices or the end of the
    // word, so #a$[1] passes and #a$b does not. Brackets must be filled and balanced, and nothing
    // may follow the last one.
    const Case cases[] = {
        {"#a", true, true},
        {"#_x1", true, true},
        {"#a$", true, false},
        {"#a$[1]", true, false},
        {"#a$[]", false, false},
        {"#a[1][2]", true, true},
        {"#a[#b[2]][1]", true, true},
        {"#a[1][#b[2]]", true, true},
        {"#", false, false},
        {"#1a", false, false},
        {"a", false, false},
        {"#a[1]x", false, false},
        {"#a$b", false, false},
        {"#a[", false, false},
        {"#a-b", false, false},
    };
    for (const Case &c : cases) {
        Expression::setAllowedEndCharacters(QStringLiteral("$"));
        EXPECT_EQ(Expression::validVarname(QString::fromUtf8(c.name)), c.validWithDollar) << c.name << " with $";
        Expression::setAllowedEndCharacters(QString());
        EXPECT_EQ(Expression::validVarname(QString::fromUtf8(c.name)), c.validWithoutEnd) << c.name << " without";
    }
    Expression::setAllowedEndCharacters(saved);
}

TEST(Expression, GetVariableMakesTheTableKey)
{
    const VariableTable variables = makeTable({{"#i", "1.5"}, {"#j", "-3"}});
    struct Case
    {
        const char *word;
        const char *key; // nullptr: no key
    };
    // Indices follow the rules of evaluation: 1.5 rounds to 2, and 1.5*2 gives 3. The result does
    // not promise an entry: name[0] is returned although the table has none. A negative or
    // undefined index, text after the last bracket, an open bracket or a leading sign gives no
    // key.
    const Case cases[] = {
        {"#a", "#a"},
        {"#a+b", "#a+b"}, // no "[": the word is its own key
        {"#a[#i]", "#a[2]"},
        {"#a[1][#i*2]", "#a[1][3]"},
        {"name[0]", "name[0]"},
        {"#a[#j]", nullptr},
        {"#a[#undefined]", nullptr},
        {"#a[1]x", nullptr},
        {"#a[1", nullptr},
        {"-#a[1]", nullptr},
    };
    for (const Case &c : cases) {
        const QString key = Expression::getVariable(QString::fromUtf8(c.word), variables);
        if (c.key) {
            EXPECT_EQ(key, QString::fromUtf8(c.key)) << c.word;
        } else {
            // Asks for null explicitly, because a null QString compares equal to an empty one.
            EXPECT_TRUE(key.isNull()) << c.word << " gave " << key.toStdString();
        }
    }
}

namespace {

/// Answers "@" words as the back end does; optionally rewrites the table while answering.
class TestDelegate : public Expression::AtDelegate
{
public:
    // Without a table the delegate only records and answers; given the table under evaluation, it
    // also rewrites that table in the middle of the run.
    explicit TestDelegate(VariableTable *table = nullptr) : m_table(table) {}
    QString evaluateAtString(const QString &word) override
    {
        asked << word;
        if (m_table) {
            // Replacing every value frees the texts an evaluation may be looking at.
            m_table->clear();
            m_table->setValue(QStringLiteral("#v"), QStringLiteral("changed"));
        }
        return word == u"@x.y" ? QStringLiteral("7") : QStringLiteral("?");
    }
    QStringList asked;

private:
    VariableTable *m_table;
};

} // namespace

TEST(Expression, AtWordsAreAnsweredByTheDelegate)
{
    // Declared before the expression that is handed its address, so it is destroyed after the
    // expression.
    TestDelegate delegate;
    Expression expression(QStringLiteral("@x.y*2&@z"));
    expression.setAtDelegate(&delegate);
    ASSERT_TRUE(expression.evaluateWith({}).isNull());
    // @x.y answers 7, 7*2 is 14, and the join adds the ? given for @z.
    EXPECT_EQ(expression.value(), QStringLiteral("14?"));
    EXPECT_EQ(delegate.asked, QStringList({"@x.y", "@z"}));

    Expression copy = expression;
    // A copy points to the same delegate, so the delegate has to outlive copies too.
    EXPECT_EQ(copy.atDelegate(), &delegate);
}

TEST(Expression, DelegateThatChangesTheTableDoesNotLeaveDanglingValues)
{
    VariableTable variables = makeTable({{"#v", "first"}, {"#w", "second"}});
    TestDelegate delegate(&variables);
    // The first #v has been read when @x.y clears the table, so its text has to survive the loss
    // of its entry until the join is made.
    Expression expression(QStringLiteral("#v&@x.y&#v"));
    expression.setAtDelegate(&delegate);
    ASSERT_TRUE(expression.evaluateWith(variables).isNull());
    // Each value is read when its token is reached, so the later #v sees the new table.
    EXPECT_EQ(expression.value(), QStringLiteral("first7changed"));
}

TEST(Expression, CopiesEvaluateConcurrentlyWithTheSameResults)
{
    // The first formula is purely numeric; the second mixes text functions, joins and an array
    // key. For row 0 it joins VALUE0, a dash, the letters alu, the length 6 and e0 to
    // VALUE0-alu6e0.
    const QStringList texts = {
        QStringLiteral("sqrt(#x^2+#y^2)*sin(#z)-mod(#x,3)/(1+abs(#y))"),
        QStringLiteral("uppercase(#s)&\"-\"&chars(\"2\\4\\\"&#s)&length(#s)&#a[#x/10]"),
    };
    // Each thread reads the tables of all rows; only the expression copies are per thread.
    constexpr int Rows = 400;
    std::vector<VariableTable> tables(Rows);
    for (int row = 0; row < Rows; ++row) {
        VariableTable &table = tables[size_t(row)];
        table.setNumber(u"#x", row * 0.37);
        table.setNumber(u"#y", 5.0 - row * 0.11);
        table.setNumber(u"#z", row * 0.013);
        table.setValue(QStringLiteral("#s"), QStringLiteral("value%1").arg(row));
        // The largest #x is 399*0.37 = 147.63, so #x/10 rounds to at most 15 and sixteen elements
        // cover each row.
        for (int k = 0; k < 16; ++k)
            table.setValue(QStringLiteral("#a[%1]").arg(k), QStringLiteral("e%1").arg(k));
    }
    for (const QString &text : texts) {
        Expression original(text);
        ASSERT_TRUE(original.tokenizeExpr().isNull()) << text.toStdString();
        std::vector<QString> expected;
        for (int row = 0; row < Rows; ++row) {
            // Reference values come from a fresh copy per row on one thread, so no earlier row can
            // influence them.
            Expression single = original;
            ASSERT_TRUE(single.evaluateWith(tables[size_t(row)]).isNull()) << text.toStdString() << " row " << row;
            expected.push_back(single.value());
        }

        constexpr int Threads = 8;
        // One result list per thread, created before any thread starts: a thread appends only to
        // its own list, and the outer vector does not grow while they run.
        std::vector<std::vector<QString>> results(Threads);
        std::vector<std::thread> threads;
        for (int t = 0; t < Threads; ++t) {
            // t is captured by value because the loop variable moves on while the thread runs.
            threads.emplace_back([&, t] {
                // evaluateWith stores its result in the expression, so threads may share the
                // tables and the original for reading, but each needs its own copy to evaluate.
                Expression copy = original;
                for (int pass = 0; pass < 3; ++pass) {
                    for (int row = 0; row < Rows; ++row) {
                        const QString message = copy.evaluateWith(tables[size_t(row)]);
                        results[size_t(t)].push_back(message.isNull() ? copy.value() : message);
                    }
                }
            });
        }
        // All threads are joined before the next ASSERT, which can return from the test:
        // destroying a std::thread that is still joinable ends the program.
        for (std::thread &thread : threads)
            thread.join();
        for (int t = 0; t < Threads; ++t) {
            // Three passes give 1200 results per thread, and k % Rows maps each back to its row:
            // result 401 belongs to row 1.
            for (size_t k = 0; k < results[size_t(t)].size(); ++k)
                ASSERT_EQ(results[size_t(t)][k], expected[k % Rows]) << text.toStdString() << " thread " << t;
        }
    }
}

TEST(Expression, DeepNestingAndLongTextsEvaluateOrFailWithoutExhaustingTheStack)
{
    constexpr int Depth = 10000;
    // A generated text under a short name, because the text itself is too long to print in a
    // failure; message is nullptr where a value is expected.
    struct Case
    {
        const char *name;
        QString text;
        QString value;
        const char *message;
    };
    // The rows cover shapes that could recurse once per level or operator. The index row has to
    // fail: #a[0] is 0, so shallow nesting would resolve to 0 at each level, but ten thousand
    // levels must end in the index message. The unbalanced text lacks a single closing bracket.
    const Case cases[] = {
        {"parentheses", QString(Depth, u'(') + QStringLiteral("-2") + QString(Depth, u')'), QStringLiteral("-2"), nullptr},
        {"functions", QStringLiteral("abs(").repeated(Depth) + QStringLiteral("-2") + QString(Depth, u')'), QStringLiteral("2"), nullptr},
        {"text functions", QStringLiteral("uppercase(").repeated(Depth) + QStringLiteral("\"a\"") + QString(Depth, u')'), QStringLiteral("A"), nullptr},
        {"indices", QStringLiteral("#a[").repeated(Depth) + QStringLiteral("0") + QString(Depth, u']'), QString(),
         "Invalid or negative array index expression for #a[]"},
        {"sums", QStringLiteral("1+").repeated(50000) + QStringLiteral("1"), QStringLiteral("50001"), nullptr},
        {"joins", QStringLiteral("\"ab\"&").repeated(20000) + QStringLiteral("\"\""), QStringLiteral("ab").repeated(20000), nullptr},
        {"unbalanced", QString(Depth, u'(') + QStringLiteral("1") + QString(Depth - 1, u')'), QString(),
         "Unmatched parentheses in expression"},
    };
    const VariableTable variables = makeTable({{"#a[0]", "0"}});
    for (const Case &c : cases) {
        const Outcome outcome = evaluate(c.text, variables);
        if (c.message) {
            EXPECT_EQ(outcome.message, QString::fromUtf8(c.message)) << c.name;
        } else {
            EXPECT_TRUE(outcome.message.isNull()) << c.name << ": " << outcome.message.toStdString();
            EXPECT_EQ(outcome.value, c.value) << c.name;
        }
    }
}

namespace {

/// Evaluates each text through the numeric program and token by token against each table and
/// expects the same outcome: the message, or the value with the number it reads as.
void expectProgramAgreesWithPlainEvaluation(const std::vector<const char *> &texts,
                                            const std::vector<VariableTable> &tables)
{
    for (const char *text : texts) {
        // one expression over all the tables, as a plot evaluates one formula for many points
        Expression fast(QString::fromUtf8(text));
        for (size_t t = 0; t < tables.size(); ++t) {
            // The plain side is built anew for each table, so it carries no tokens or look-ups
            // over from the table before.
            Expression plain(QString::fromUtf8(text));
            const QString fastMessage = fast.evaluateWith(tables[t]);
            const QString plainMessage = plain.evaluatePlainWith(tables[t]);
            ASSERT_EQ(fastMessage, plainMessage) << text << " table " << t;
            // After a failure fast may still hold the value of an earlier table, while plain is
            // new, so comparing their values would mean nothing.
            if (!plainMessage.isNull())
                continue;
            ASSERT_EQ(fast.value(), plain.value()) << text << " table " << t;
            double fastNumber = 0;
            double plainNumber = 0;
            const bool fastNumeric = fast.numericValue(&fastNumber);
            ASSERT_EQ(fastNumeric, plain.numericValue(&plainNumber)) << text << " table " << t;
            if (fastNumeric) {
                // Bits are compared because under == nan is unequal to itself and -0 equals 0; a
                // difference too small for the eight-digit text is caught as well.
                ASSERT_EQ(std::bit_cast<std::uint64_t>(fastNumber), std::bit_cast<std::uint64_t>(plainNumber))
                    << text << " table " << t;
            }
            // stored by the expression, by a copy of it (which carries what it knows of its
            // number) and handed over, against the text stored and read as any text is
            VariableTable plainStored;
            plainStored.setValue(QStringLiteral("#r"), plain.value());
            const VariableTable::Entry *b = plainStored.findEntry(u"#r");
            VariableTable stored[3];
            const Expression copy = fast;
            // moveValueInto acts on a copy of its own, since fast is needed again for the next
            // table.
            Expression handed = fast;
            fast.storeValue(stored[0], QStringLiteral("#r"));
            copy.storeValue(stored[1], QStringLiteral("#r"));
            handed.moveValueInto(stored[2], stored[2].entryFor(QStringLiteral("#r")));
            for (const VariableTable &table : stored) {
                const VariableTable::Entry *a = table.findEntry(u"#r");
                ASSERT_EQ(a->text(), b->text()) << text;
                ASSERT_EQ(a->numeric, b->numeric) << text;
                ASSERT_EQ(a->whole, b->whole) << text;
                // The number is compared even where numeric is false, so an entry holding a mere
                // text must carry the same number on each route.
                ASSERT_EQ(std::bit_cast<std::uint64_t>(a->number), std::bit_cast<std::uint64_t>(b->number)) << text;
            }
        }
    }
}

} // namespace

TEST(Expression, NumericProgramGivesThePlainValue)
{
    // Each text meets each table, so one text can take several outcomes: #x*x is 1.25*4 = 5 with
    // the first table and an error where #x is word.
    const std::vector<const char *> texts = {
        // arithmetic, each operator, order and grouping
        "#x*2.5+#y^2-#z/3", "#x-#y-#z", "#x/#y/#z", "2^3^2", "#y^2", "#y^0.5", "-#y^2", "-(#x+#y)*#z", "+#x*1",
        "(#x)", "((#x))", "(#x+0)", "((#x*3))/7", "-#x", "+#x", "#x", "x", "#x*x", "1/3*3", "(1/3)*3", "pi*(#x)",
        "(pi)", "2.5", "(0.123456789)", "\"7.5\"*2", "(\"3abc\")*2", "\"3abc\"",
        // functions of one and two arguments, nested, with grouped arguments kept at eight digits
        "sqrt(#x^2+#y^2)*sin(#z)+abs(cos(#x))-exp(-#y/10)+mod(#z,0.7)", "mod(#z,#x/7)", "ramp(#x,#z/10)",
        "sin(#x)^2+cos(#x)^2", "-sin(#z)", "int(#x*1000/3)", "log(#z)", "sqrt(#y)", "sinbox(#x,0.25)", "erf(#x/10)",
        // not plain arithmetic: evaluated the plain way by both
        "#x&#y", "\"part\"&#x", "#x&\"_\"&2.50&y", "&#x", "uppercase(#s)", "#a[#x]", "mod(#z)", "sin(1)(2)",
        // failures: undefined variables, texts in arithmetic
        "#undefined+1", "#s*2", "-#s", "sqrt(#s)", "#s", "#s&#undefined",
    };
    std::vector<VariableTable> tables;
    const auto table = [&](const char *x, const char *y, const char *z) {
        VariableTable variables = makeTable({{"#x", x}, {"#y", y}, {"#z", z}, {"#s", "word"}, {"x", "4"}, {"#a[1]", "e"}});
        tables.push_back(variables);
    };
    table("1.25", "-3.5", "7");
    table("3abc", "  2.5e1", "-0");           // numeric starts of texts, white before a number
    table("nan", "inf", "-inf");              // the texts "%.8g" writes for them
    table("1e300", "1e-300", "0");            // out of range on the way
    // 12345678.5 lies exactly halfway between two eight-digit numbers, and 99999999.5 between the
    // largest of them and 100000000, so a difference in rounding would show.
    table("12345678.5", "0.000123456785", "99999999.5"); // eight-digit ties
    table("word", "", "2");                   // a variable that is no number
    // These rows set #x, #y and #z as numbers instead of texts. #x runs from -20 to 53.63, #y
    // falls from 5 to 2.811 and #z stays below 0.27. No #a element exists, so #a[#x] must fail
    // alike on both sides: with a bad index at -20, with an undefined variable at 53.63.
    for (int row = 0; row < 200; ++row) {
        VariableTable variables;
        variables.setNumber(u"#x", row * 0.37 - 20);
        variables.setNumber(u"#y", 5.0 - row * 0.011);
        variables.setNumber(u"#z", (row + 1) * 1.3e-3);
        variables.setValue(QStringLiteral("#s"), QStringLiteral("word"));
        variables.setValue(QStringLiteral("x"), QString::number(row));
        tables.push_back(variables);
    }
    expectProgramAgreesWithPlainEvaluation(texts, tables);
}

TEST(Expression, KeptLookUpsFollowTheTable)
{
    // An expression remembers where its variables live; keys that come and go, a table that
    // is replaced or copied, must all be seen.
    VariableTable variables = makeTable({{"#x", "2"}});
    Expression product(QStringLiteral("#x*10"));
    Expression joined(QStringLiteral("\"v\"&#x"));
    Expression lone(QStringLiteral("#x"));
    // Evaluates all three against the current table and returns the results in that order, with
    // error standing for a message.
    const auto values = [&] {
        QStringList result;
        for (Expression *e : {&product, &joined, &lone})
            result << (e->evaluateWith(variables).isNull() ? e->value() : QStringLiteral("error"));
        return result;
    };
    // This first round makes the expressions look #x up; the later rounds check that what they
    // kept still follows the table, so the order of the steps matters.
    EXPECT_EQ(values(), QStringList({"20", "v2", "2"}));
    variables.setNumber(u"#x", 3);
    EXPECT_EQ(values(), QStringList({"30", "v3", "3"}));
    // With the key gone, a remembered place must not yield the old 3.
    variables.remove(u"#x");
    EXPECT_EQ(values(), QStringList({"error", "error", "error"}));
    variables.setValue(QStringLiteral("#x"), QStringLiteral("4"));
    EXPECT_EQ(values(), QStringList({"40", "v4", "4"}));
    VariableTable copy = variables;
    copy.setValue(QStringLiteral("#x"), QStringLiteral("5"));
    // Assignment replaces the content while variables remains the same object, so its address
    // alone cannot tell the expressions that something changed.
    variables = copy;
    EXPECT_EQ(values(), QStringList({"50", "v5", "5"}));
    // Clearing and then adding the same key again may produce an entry much like the old one, yet
    // its new text must be read.
    variables.clear();
    variables.setValue(QStringLiteral("#x"), QStringLiteral("6"));
    EXPECT_EQ(values(), QStringList({"60", "v6", "6"}));
}
