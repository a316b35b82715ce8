// The block operations driven the way the statement handlers drive them: a small run loop that
// evaluates arguments, performs assignments and calls the reader for if, repeat and gosub.
#include "language/CommandParcer.h"
#include "language/Expression.h"
#include "language/NumericStart.h"
#include "language/VariableTable.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <vector>

using namespace Qt::StringLiterals;

namespace {

// What one run leaves behind. Errors are stored as text and not thrown, so a case can compare what
// was written before the failure as well.
struct RunResult
{
    QStringList written; ///< one entry per write, its arguments joined by blanks
    QString error;       ///< the first failure: marker or message, then the command's words
    // Set only when the text ends normally with a loop still open; a run that stops on an error
    // leaves it false.
    bool openLoop = false;
    // The one store of variables: assignments, evaluation, loops and subroutine parameters all
    // work on it.
    VariableTable variables;
};

// Stands in for the interpreter around the reader. nextCommand gives the words of a command,
// perform evaluates and acts on them, and for block commands it calls back into the reader, which
// moves its place in the text. The next nextCommand then continues from there, so jumps need no
// code in the loop itself.
class Driver
{
public:
    explicit Driver(const QString &text) : m_parce(text) {}

    RunResult run()
    {
        // Has to come before the first nextCommand, so that gosub can find its targets. A null
        // string means success; otherwise the message is the whole result and no command runs.
        const QString subError = m_parce.findSubroutines();
        if (!subError.isNull()) {
            m_run.error = subError;
            return m_run;
        }
        // a step limit, so that a fault in the reader fails the test instead of hanging it
        for (int steps = 0; steps < 5'000'000 && m_run.error.isNull(); ++steps) {
            // An empty optional is the normal end of the text. Failures arrive as a command whose
            // first word is a marker.
            std::optional<QStringList> command = m_parce.nextCommand();
            if (!command) {
                m_run.openLoop = m_parce.inLoop();
                return m_run;
            }
            perform(*command);
        }
        // Reached with no error only when the steps ran out.
        if (m_run.error.isNull())
            m_run.error = u"step limit"_s;
        return m_run;
    }

private:
    // Puts a blank between message and words and a bar between the words, which gives for instance
    // "End of conditional block not found: if|0".
    void fail(const QString &message, const QStringList &words) { m_run.error = message + u' ' + words.join(u'|'); }

    // Turns a word into its value. A quoted word gives its contents, so `"#i"` yields the name #i,
    // which repeat needs, while a bare #i yields the value of the variable. An error does not end
    // the current command; run() sees it before the next step.
    QString evaluate(const QString &word)
    {
        Expression expression(word);
        const QString error = expression.evaluateWith(m_run.variables);
        if (!error.isNull())
            m_run.error = error;
        return expression.value();
    }

    // Compares exactly, with no tolerance. The word operator has a blank on each side because the
    // reader delivers it that way, and `<>` needs no branch because the reader has already turned
    // it into `!=`. An operator not listed makes the condition false.
    static bool compare(double a, const QString &op, double b)
    {
        if (op == u"=" || op == u"==" || op == u" is ")
            return a == b;
        if (op == u"!=")
            return a != b;
        if (op == u"<")
            return a < b;
        if (op == u"<=")
            return a <= b;
        if (op == u">")
            return a > b;
        return op == u">=" && a >= b;
    }

    // Takes the words by value, because the arguments are overwritten by their results. There is
    // no branch for else, endif, break, breakall, return or endsub: the reader deals with those
    // inside nextCommand, and only their failures get here, as markers.
    void perform(QStringList words)
    {
        // Lower case is used for the dispatch only. The words keep their spelling, so an error can
        // show BreakAll as it was typed.
        const QString word = words.first().toLower();
        // A marker is no command, so it is reported with its words as they are, before anything is
        // evaluated.
        if (word.startsWith(u'_')) {
            fail(words.first(), words.mid(1));
            return;
        }
        // Assignments come before the general evaluation, which would replace the variable on the
        // left by its value. An if with an equals sign does not match, since its operator is the
        // third word and not the second.
        if (words.size() > 2 && words.at(1) == u"=") {
            m_run.variables.setValue(Expression::getVariable(words.first(), m_run.variables), evaluate(words.at(2)));
            return;
        }
        // Every word after the first is evaluated once, before the dispatch, including the
        // operator of an if and the name given to gosub. Messages therefore show values and not
        // the source text.
        for (qsizetype i = 1; i < words.size(); ++i)
            words[i] = evaluate(words.at(i));
        const auto number = [&words](qsizetype i) { return zvq_numericStartOrZero(words.at(i)); };

        if (word == u"if") {
            // Four words are the command, left side, operator and right side; any other count is a
            // single value that holds unless it is zero. When the condition holds nothing is done,
            // and the reader simply runs on into the branch.
            const bool holds = words.size() == 4 ? compare(number(1), words.at(2), number(3)) : number(1) != 0;
            if (!holds && !m_parce.skipIfBlock(false))
                fail(u"End of conditional block not found:"_s, words);
        } else if (word == u"repeat") {
            if (words.size() == 1) {
                // A repeat without arguments has no variable and a step of 0, and goes round until
                // something such as break leaves it.
                m_parce.repeatCmd_from_to_step_variables(QString(), 0, 0, 0, m_run.variables);
                return;
            }
            // The words are the variable, start, end and an optional step, which is 1 when left
            // out: `repeat "#i",1,10,4` gives 1, 10 and 4.
            const double start = number(2), end = number(3), step = words.size() > 4 ? number(4) : 1;
            m_parce.repeatCmd_from_to_step_variables(words.at(1), start, end, step, m_run.variables);
            // The loop is opened first and then left at once if it cannot run even once. breakCmd
            // needs an open loop to leave, and the variable has its start value by then: with 3 to
            // 1 and step 1 the body is skipped and #i stays 3.
            if (((step > 0 && start > end) || (step < 0 && start < end)) && !m_parce.breakCmd(false))
                fail(u"Matching <endrepeat> cound not be found:"_s, words);
        } else if (word == u"endrepeat" || word == u"continue") {
            // Both words ask for the next pass. The flag tells the reader whether it stands at the
            // end of the loop, as it does for endrepeat, or somewhere in the body, as for
            // continue.
            if (!m_parce.continueCmd(m_run.variables, word == u"endrepeat"))
                fail(u"not in a loop:"_s, words);
        } else if (word == u"gosub") {
            const QString error = m_parce.callSubroutine(words, m_run.variables);
            // A null string means the call succeeded and the reader now stands in the body. The
            // messages end with a blank of their own, which is why the expected texts have two
            // blanks before gosub.
            if (!error.isNull())
                fail(error, words);
        } else if (word == u"write") {
            m_run.written.append(words.mid(1).join(u' '));
        } else {
            fail(u"Unknown command encountered:"_s, words);
        }
    }

    // Holds the place in the text and the open loops and calls, so a Driver is good for one run of
    // its text.
    CommandParcer m_parce;
    RunResult m_run;
};

// One script and its expected outcome, with the writes in a single string so that a whole run fits
// on a line.
struct Case
{
    const char *name;
    const char *text;
    const char *written; ///< the writes joined by "/"
    const char *error;   ///< nullptr: none
};

// Gives each case a new Driver, so no variable or open loop passes from one to the next. Writes
// are compared even when an error is expected, which shows how far the script got.
void expectRuns(const std::vector<Case> &cases)
{
    for (const Case &c : cases) {
        const RunResult run = Driver(QString::fromUtf8(c.text)).run();
        EXPECT_EQ(run.written.join(u'/'), QString::fromUtf8(c.written)) << c.name;
        EXPECT_EQ(run.error, c.error ? QString::fromUtf8(c.error) : QString()) << c.name;
    }
}

} // namespace

// Covers both ways into an else: skipIfBlock takes a false condition there, and a branch that has
// run meets it and must jump to the endif.
TEST(CommandParcerBlocks, ConditionalBranches)
{
    const char *chain = "if #x = 1\n  write one\nelse if #x = 2\n  write two\nelse\n  write other\nendif\nwrite end";
    // The first element spells out the pair type, and the others take it from there.
    for (const auto &[x, branch] : {std::pair{"1", "one"}, {"2", "two"}, {"3", "other"}}) {
        const RunResult run = Driver(u"#x = "_s + QString::fromUtf8(x) + u'\n' + QString::fromUtf8(chain)).run();
        EXPECT_EQ(run.written, QStringList({QString::fromUtf8(branch), u"end"_s})) << "#x = " << x;
        EXPECT_TRUE(run.error.isNull()) << run.error.toStdString();
    }

    // A skipped branch is scanned and not split into words, so `#bad` and the open quotes in it
    // raise no error. In the first case the inner else belongs to the inner if, and only the outer
    // one may stop the scan. A missing endif is noticed when the scan needs it: at once for a
    // false if, but only at the else after a true one, when `a` is already written.
    expectRuns({
        {"nested if in a skipped branch",
            "#x = 0\nif #x = 1\n  if #x = 0\n    write a\n  else\n    write b\n  endif\n  write c\nelse\n  write d\nendif\nwrite e",
            "d/e", nullptr},
        {"else line with a command, condition false", "if 0\nwrite yes\nelse write no\nendif", "no", nullptr},
        {"else line with a command, condition true", "if 1\nwrite yes\nelse write no\nendif", "yes", nullptr},
        {"endif never checks for an open if", "endif\nwrite a", "a", nullptr},
        {"unreadable lines in a skipped branch are passed", "if 0\n#bad\nwrite \"open\n\"x\nendif\nwrite a", "a",
            nullptr},
        {"ELSE in any case", "If 0\nwrite a\nELSE\nwrite b\nEndIf", "b", nullptr},
        {"if without endif, false", "if 0\nwrite a", "", "End of conditional block not found: if|0"},
        {"else without endif", "if 1\nwrite a\nelse rest\nwrite b",
            "a", "_logic_error_ End of conditional block not found:|else|rest"},
    });
}

// Covers counting, leaving a loop from different places, and commands used outside a loop.
TEST(CommandParcerBlocks, RepeatLoops)
{
    // With step 4 the values are 1, 5 and 9; 13 would pass 10, so the loop ends and #i keeps 9.
    // Steps of 0.1 have no exact double, yet 0 to 1 must give eleven passes. A break on the first
    // pass has to search for the endrepeat and count nested loops on the way; after a full pass
    // the end is known. If the attached form `Repeat"#b"` were not counted, its endrepeat would be
    // taken for the outer one and `inside` would be written.
    expectRuns({
        {"variable keeps its last value", "repeat \"#i\",1,10\nendrepeat\nwrite #i", "10", nullptr},
        {"step 4 stops at 9", "repeat \"#i\",1,10,4\n write #i\nendrepeat\nwrite #i", "1/5/9/9", nullptr},
        {"negative step", "repeat \"#i\",3,1,-1\n write #i\nendrepeat", "3/2/1", nullptr},
        {"cannot run once", "repeat \"#i\",3,1\n write #i\nendrepeat\nwrite after #i", "after 3", nullptr},
        {"accumulated steps", "repeat \"#t\",0,1,0.1\n write #t\nendrepeat",
            "0/0.1/0.2/0.3/0.4/0.5/0.6/0.7/0.8/0.9/1", nullptr},
        {"break on the first pass, nested loop between",
            "repeat \"#o\",1,2\n repeat \"#i\",1,3\n  write #o #i\n  break\n  repeat \"#j\",1,2\n  endrepeat\n endrepeat\n write after\nendrepeat",
            "1 1/after/2 1/after", nullptr},
        {"break after the end is known", "repeat \"#i\",1,5\n if #i = 3\n  break\n endif\n write #i\nendrepeat\nwrite #i",
            "1/2/3", nullptr},
        {"continue", "repeat \"#i\",1,3\n write #i\n if #i > 1\n  continue\n endif\n write body\nendrepeat\nwrite after #i",
            "1/body/2/3/after 3", nullptr},
        {"continue on the only pass finds the end", "repeat \"#i\",1,1\n continue\n write never\nendrepeat\nwrite after",
            "after", nullptr},
        {"endless loop left by break",
            "#k = 0\nrepeat\n #k = #k+1\n if #k >= 3\n  break\n endif\nendrepeat\nwrite #k", "3", nullptr},
        {"breakall leaves every loop",
            "repeat \"#a\",1,2\n repeat \"#b\",1,2\n  repeat \"#c\",1,2\n   write #a #b #c\n   breakall\n  endrepeat\n endrepeat\nendrepeat\nwrite out",
            "1 1 1/out", nullptr},
        {"repeat word with its quoted variable attached counts as a loop",
            "repeat \"#a\",1,1\n break\n Repeat\"#b\",1,2\n endrepeat\n write inside\nendrepeat\nwrite out", "out", nullptr},
        {"break outside a loop", "write a\nbreak", "a",
            "_logic_error_ break command not in a loop or end of loop not found:|break"},
        {"break in a loop without endrepeat", "repeat \"#i\",1,2\nbreak", "",
            "_logic_error_ break command not in a loop or end of loop not found:|break"},
        {"breakall outside a loop", "BreakAll", "",
            "_logic_error_ breakAll command not in a loop or end of loop not found:|BreakAll"},
        {"endrepeat outside a loop", "endrepeat", "", "not in a loop: endrepeat"},
    });

    // A text that ends inside a loop is no error for the reader. The body runs once, since no
    // endrepeat sends it back, and the open loop is reported separately.
    const RunResult open = Driver(u"repeat \"#i\",1,3\nwrite #i"_s).run();
    EXPECT_EQ(open.written, QStringList({u"1"_s}));
    EXPECT_TRUE(open.openLoop);
}

// Covers calls, the boundary between the loops of a subroutine and those of its caller, and faulty
// definitions.
TEST(CommandParcerBlocks, Subroutines)
{
    // Parameters are ordinary variables that outlive the call: after `gosub show 3 4`, #a is 3.
    // Loops belong to the call that opened them, so breakall in the body leaves two loops and then
    // writes insub, once for each of the caller's two passes, and a break cannot reach the
    // caller's loop. Definitions count only ahead of the first command; a later sub is passed on
    // as a command and is unknown. Errors in a definition come from findSubroutines, before
    // anything has run.
    expectRuns({
        {"call with parameters that stay set",
            "sub show #a #b\n write #a #b\nendsub\n\n! main\ngosub show 1 2\ngosub show 3 4\nwrite #a", "1 2/3 4/3",
            nullptr},
        {"return skips the rest of the body", "sub s\n write in\n return 5\n write never\nendsub\ngosub s\nwrite out",
            "in/out", nullptr},
        {"recursion", "sub down #n\n write #n\n if #n > 0\n  gosub down #n-1\n endif\nendsub\ngosub down 3\nwrite end #n",
            "3/2/1/0/end 0", nullptr},
        {"called from a loop", "sub s #v\n write #v\nendsub\nrepeat \"#i\",1,3\n gosub s #i*10\nendrepeat",
            "10/20/30", nullptr},
        {"breakall leaves only the subroutine's loops",
            "sub s\n repeat \"#a\",1,3\n  repeat \"#b\",1,3\n   write #a #b\n   breakall\n  endrepeat\n endrepeat\n write insub\nendsub\n"
            "repeat \"#i\",1,2\n gosub s\nendrepeat\nwrite end",
            "1 1/insub/1 1/insub/end", nullptr},
        {"break cannot leave the caller's loop", "sub s\n break\nendsub\nrepeat \"#i\",1,2\n gosub s\nendrepeat", "",
            "_logic_error_ break command not in a loop or end of loop not found:|break"},
        {"return closes the subroutine's own loops",
            "sub s\n repeat \"#a\",1,3\n  return\n endrepeat\nendsub\nrepeat \"#i\",1,2\n gosub s\n write #i\nendrepeat",
            "1/2", nullptr},
        {"endsub inside a loop", "sub s\n repeat \"#a\",1,3\nendsub\ngosub s", "",
            "_logic_error_ Subroutine ended with endSub while still in a repeat loop|endsub"},
        {"too many arguments", "sub s #a\nendsub\ngosub s 1 2", "",
            "Number of subroutine arguments does not match its definition:  gosub|s|1|2"},
        {"unknown subroutine", "gosub nowhere", "", "Subroutine not found:  gosub|nowhere"},
        {"names compare exactly", "sub S\nendsub\ngosub s", "", "Subroutine not found:  gosub|s"},
        {"return outside a subroutine", "Return", "", "_logic_error_ return command not in a subroutine: |Return"},
        {"a sub block after a command is an ordinary command", "write a\nsub late\nendsub", "a",
            "Unknown command encountered: sub|late"},
        {"endsub outside a subroutine", "endsub", "", "_logic_error_ endsub command not in a subroutine: |endsub"},
        {"duplicate name", "sub s\nendsub\nsub s\nendsub", "", "Duplicate Subroutine name."},
        {"missing name", "sub\nendsub", "", "Subroutine name is missing."},
        {"invalid parameter", "sub s #a b\nendsub", "", "Subroutine s has invalid variable name: b"},
        {"missing endsub", "sub s #a\nwrite a\n", "", "Subroutine s has no matching 'endsub' command."},
    });
}

// Each level hands perform one if and one gosub, about 40,000 steps in all and well below the
// limit in run().
TEST(CommandParcerBlocks, DeepRecursionUsesNoStack)
{
    // every call is a record in a list, so a depth far beyond what C++ recursion would allow
    // only costs memory
    const RunResult run = Driver(u"sub down #n\n if #n > 0\n  gosub down #n-1\n endif\nendsub\ngosub down 20000\nwrite #n"_s).run();
    // The deepest call sets #n to 0, and nothing restores it on the way back.
    EXPECT_EQ(run.written, QStringList({u"0"_s}));
    EXPECT_TRUE(run.error.isNull()) << run.error.toStdString();
}
