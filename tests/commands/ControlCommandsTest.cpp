// The statements of the commands language, run through the back end on its worker thread.
#include "RecordingController.h"

#include "commands/AnalysisType.h"
#include "commands/MessagePanelHost.h"
#include "language/CommandParcer.h"
#include "platform/Document.h"

#include <gtest/gtest.h>

// Runs whole command texts through the back end and checks what reaches the window: printed
// output, errors, coloured echoes and the value reported at the end. The tables give a text with
// its expected output and error to a shared runner, while tests that need a document, a message
// panel or a second run to compare with prepare their own Interpretation. What a test sets on the
// window has to be in place before run. The shared panel and the switch for keeping readings
// outlive one Interpretation, so they are put back after use.
TEST(ControlCommands, Conditionals)
{
    // With 3 < abc one side is no number, so the texts are compared and the digit sorts before the
    // letter. An unknown operator such as => gives false without an error, so Else runs. IfDef
    // takes its argument as written: #b[#k] is undefined although #k is 1 and #b[1] is set. In the
    // last two rows a false condition has to find its EndIf to go on, and reaches the end of the
    // text instead.
    runInterpretCases({
        {"numbers", "If 3 > 2.5\nWriteLine yes\nEndIf\n", "yes\n", nullptr, nullptr},
        {"a text on the right compares as texts", "If 3 < abc\nWriteLine yes\nEndIf\n", "yes\n", nullptr, nullptr},
        {"a text on the left", "If abc > 3\nWriteLine yes\nEndIf\n", "yes\n", nullptr, nullptr},
        {"zero alone is false", "If 0\nWriteLine yes\nElse\nWriteLine no\nEndIf\n", "no\n", nullptr, nullptr},
        {"two alone is true", "If 2\nWriteLine yes\nEndIf\n", "yes\n", nullptr, nullptr},
        {"is", "#k = 3\nIf #k is 3\nWriteLine yes\nEndIf\n", "yes\n", nullptr, nullptr},
        {"unknown operator is false", "If 3 => 2\nWriteLine yes\nElse\nWriteLine no\nEndIf\n", "no\n", nullptr, nullptr},
        {"else if chain", "#k = 2\nIf #k = 1\nWriteLine one\nElse If #k = 2\nWriteLine two\nElse\nWriteLine other\nEndIf\n",
         "two\n", nullptr, nullptr},
        {"texts without case", "IfStr Abc = abc\nWriteLine yes\nEndIf\n", "yes\n", nullptr, nullptr},
        {"texts exactly", "IfStr Abc == abc\nWriteLine yes\nElse\nWriteLine no\nEndIf\n", "no\n", nullptr, nullptr},
        {"texts in order", "IfStr b > A\nWriteLine yes\nEndIf\n", "yes\n", nullptr, nullptr},
        {"empty text alone is false", "IfStr \"\"\nWriteLine yes\nElse\nWriteLine no\nEndIf\n", "no\n", nullptr, nullptr},
        {"defined", "#a = 1\nIfDef #a\nWriteLine yes\nEndIf\n", "yes\n", nullptr, nullptr},
        {"element named through a variable", "#k = 1\n#b[1] = 5\nIfDef #b[#k]\nWriteLine yes\nElse\nWriteLine no\nEndIf\n",
         "no\n", nullptr, nullptr},
        {"quoted name", "#a = 1\nIfDef \"#a\"\nWriteLine yes\nElse\nWriteLine no\nEndIf\n", "no\n", nullptr, nullptr},
        {"not defined", "IfNDef #zz\nWriteLine yes\nEndIf\n", "yes\n", nullptr, nullptr},
        {"a number", "IfNum 2.5e3\nWriteLine yes\nEndIf\n", "yes\n", nullptr, nullptr},
        {"not quite a number", "IfNum 2.5x\nWriteLine yes\nElse\nWriteLine no\nEndIf\n", "no\n", nullptr, nullptr},
        {"false without endif", "If 0\nWriteLine yes\n", "", "End of conditional block not found:", "If, 0"},
        {"IfNum false without endif", "IfNum x\nWriteLine yes\n", "", "End of conditional block not found.", nullptr},
    });
}

TEST(ControlCommands, Loops)
{
    // A finished loop leaves the variable at the last value used, so 1,3 ends with #i at 3 and not
    // 4. A loop that never runs still sets it to the start, so 3,1 prints 3 afterwards, and it
    // still needs its EndRepeat to know where to go on. The name is quoted because arguments are
    // evaluated first: a bare #i without a value stops the run before Repeat can take it as a
    // name.
    runInterpretCases({
        {"one to three", "Repeat \"#i\",1,3\nWriteLine #i\nEndRepeat\nWriteLine #i\n", "1\n2\n3\n3\n", nullptr, nullptr},
        {"never runs", "Repeat \"#i\",3,1\nWriteLine #i\nEndRepeat\nWriteLine #i\n", "3\n", nullptr, nullptr},
        {"counting down", "Repeat \"#i\",3,1,-1\nWriteLine #i\nEndRepeat\n", "3\n2\n1\n", nullptr, nullptr},
        {"start equals end", "Repeat \"#i\",2,2\nWriteLine #i\nEndRepeat\n", "2\n", nullptr, nullptr},
        {"endless until break",
         "#n = 0\nRepeat\n#n += 1\nIf #n >= 3\nBreak\nEndIf\nEndRepeat\nWriteLine #n\n", "3\n", nullptr, nullptr},
        {"continue", "Repeat \"#i\",1,3\nIf #i = 2\nContinue\nEndIf\nWriteLine #i\nEndRepeat\n", "1\n3\n", nullptr, nullptr},
        {"zero step", "Repeat \"#i\",1,3,0\nEndRepeat\n", "", "Step size of zero not allowed:", "Repeat, #i, 1, 3, 0"},
        {"unquoted undefined name", "Repeat #i,1,3\nEndRepeat\n", "", "Undefined variable #i used in expression", nullptr},
        {"not a variable", "Repeat \"x\",1,3\nEndRepeat\n", "", "First parameter in <repeat> command not a variable:", nullptr},
        {"missing bounds", "Repeat \"#i\",1\n", "", "<Repeat> command needs more than 2 arguments.", nullptr},
        {"never runs, no end", "Repeat \"#i\",3,1\nWriteLine #i\n", "", "Matching <endrepeat> cound not be found:", nullptr},
        {"endrepeat alone", "EndRepeat\n", "", "<endrepeat> not in a loop:", "EndRepeat"},
        {"continue alone", "Continue\n", "", "<continue> not in a loop:", "Continue"},
    });
}

TEST(ControlCommands, SubroutinesAndStop)
{
    // The subroutine name is evaluated too, so #s holding show works like the bare word. Stop goes
    // by its message: one that begins with Warning: is printed with the command below it and the
    // run goes on, while bad news ends the run as its error and the 2 is not printed.
    runInterpretCases({
        {"gosub", "Sub show #x\nWriteLine #x\nEndSub\nGoSub show, 5\nGoSub show, 6\n", "5\n6\n", nullptr, nullptr},
        {"name from a variable", "Sub show\nWriteLine shown\nEndSub\n#s = \"show\"\nGoSub #s\n", "shown\n", nullptr, nullptr},
        {"unknown subroutine", "GoSub nope\n", "", "Subroutine not found: ", "GoSub, nope"},
        {"warning stop goes on", "Stop \"Warning: careful\"\nWriteLine 2\n",
         "Warning: careful\n\tStop, Warning: careful\n2\n", nullptr, nullptr},
        {"stop with a message", "Stop \"bad news\"\nWriteLine 2\n", "", "bad news", "Stop, bad news"},
    });

    // Stop alone ends the run quietly: no error, no solver input, the window told -1.
    Interpretation run;
    run.run("WriteLine 1\nStop\nWriteLine 2\n");
    EXPECT_EQ(run.window.output, "1\n");
    EXPECT_TRUE(run.window.errors.isEmpty());
    // Comparing the whole list also fails when the end is reported more than once.
    EXPECT_EQ(run.window.done, QList<int>{-1});
}

// Dump takes effect after its own line, so the line that switches echoes on is not echoed, while
// Dump off still is, in both forms. Each option flips a switch: parced and parsed name the same
// one, so giving both turns it on and off again and leaves only the evaluated echo. An unknown
// option warns, and the options after it still count.
TEST(ControlCommands, OutputStatements)
{
    // What an analysis prints stands inside one comment of its solver input, so echoes carry no
    // comment marks of their own there.
    runInterpretCases({
        {"write", "Write 1,2\n", "1\t2", nullptr, nullptr},
        {"writeline alone", "WriteLine\n", "\n", nullptr, nullptr},
        {"clear", "WriteLine 1\nClear\nWriteLine 2\n", "2\n", nullptr, nullptr},
        {"dump parsed", "#x = 4\nDump parsed\nWriteLine #x\n", "[PARCED COMMAND]:WriteLine, #x\n4\n", nullptr,
         nullptr},
        {"dump both, then off", "Dump\nWriteLine 1\nDump off\nWriteLine 2\n",
         "[PARCED COMMAND]:WriteLine, 1\n[EVALUATED COMMAND]:WriteLine, 1\n1\n"
         "[PARCED COMMAND]:Dump, off\n[EVALUATED COMMAND]:Dump, off\n2\n",
         nullptr, nullptr},
        {"dump toggles", "Dump evaluated, parced, parsed\nWriteLine 1+1\n", "[EVALUATED COMMAND]:WriteLine, 2\n2\n",
         nullptr, nullptr},
        {"unknown dump option", "Dump loud, evaluated\nWriteLine 1\n",
         "Warning: unknown option in <dump> command:\n\tDump, loud, evaluated\n[EVALUATED COMMAND]:WriteLine, 1\n1\n",
         nullptr, nullptr},
    });

    Interpretation run;
    run.run("Dump parsed\nWriteLine 1\n");
    // Only the first two entries matter here, and mid returns fewer when the list is shorter, so a
    // missing entry fails the comparison instead of being read past the end.
    EXPECT_EQ(run.window.coloured.mid(0, 2), QStringList({"dump:[PARCED COMMAND]:WriteLine, 1\n", "default:1\n"}));
}

// Arguments are evaluated and joined with a tab, so a, 2*3 is appended as a and 6; without
// arguments the text is set to nothing instead.
TEST(ControlCommands, MessagePanel)
{
    RecordingMessagePanel panel;
    MessagePanelHost::setShared(&panel);
    Interpretation run;
    run.run("Message a, 2*3\nMessage\n");
    // The panel is a local of this test, so it is withdrawn before the test ends; a later Message
    // could otherwise reach a destroyed object.
    MessagePanelHost::setShared(nullptr);
    EXPECT_EQ(panel.texts, QStringList({"append:a\t6", "set:"}));
    // The commands run on a worker thread, so the panel calls have to be handed over to the main
    // thread.
    EXPECT_FALSE(panel.offMainThread);
    EXPECT_TRUE(run.window.errors.isEmpty());
}

TEST(ControlCommands, LinesAndWords)
{
    const char *text = "#t = \"a\" & return & \"b\" & return & \"c\"\n";
    const auto with = [text](const char *rest) { return std::string(text) + rest; };
    const std::string linesFromTwo = with("Lines l, 2, 0, #t\nWriteLine l[0], l[1], l[2]\n");
    const std::string linesBackwards = with("Lines l, 3, 1, #t\nWriteLine l[0]\n");
    const std::string linesPastTheEnd = with("Lines \"#l\", 5, 0, #t\nWriteLine #l[0]\n");
    const std::string linesKeepOld = with("Lines l, 1, 0, #t\nLines l, 3, 3, #t\nWriteLine l[0], l[1], l[2]\n");
    // A given separator keeps empty words, so a,,b makes three, whereas two blanks in a row count
    // as one gap. Zero and negative positions count back from the end: in a b c d the last word is
    // 0 and c is -1, so -1 to 0 gives c and d.
    runInterpretCases({
        {"lines two to the end", linesFromTwo.c_str(), "2\tb\tc\n", nullptr, nullptr},
        {"last before first", linesBackwards.c_str(), "0\n", nullptr, nullptr},
        {"first past the end", linesPastTheEnd.c_str(), "0\n", nullptr, nullptr},
        {"elements beyond the count stay", linesKeepOld.c_str(), "1\tc\tb\n", nullptr, nullptr},
        {"words with a separator", "Words w, 1, 0, \"a,,b\", \",\"\nWriteLine w[0], w[1], w[2], w[3]\n", "3\ta\t\tb\n",
         nullptr, nullptr},
        {"words at blanks", "Words w, 1, 0, \"a  b\"\nWriteLine w[0], w[1], w[2]\n", "2\ta\tb\n", nullptr, nullptr},
        {"counted from the end", "Words w, -1, 0, \"a b c d\"\nWriteLine w[0], w[1], w[2]\n", "2\tc\td\n", nullptr,
         nullptr},
        {"too few lines arguments", "Lines l, 1, 2\n", "", "Lines command needs at least four arguments.", nullptr},
        {"too few words arguments", "Words w\n", "", "Words command needs at least four arguments.", nullptr},
        {"lines name", "Lines 1x, 1, 2, abc\n", "", "First parameter in Lines command not a variable name:", nullptr},
        {"words name", "Words \"\", 1, 2, abc\n", "", "First parameter in Words command not a variable name:", nullptr},
    });
}

TEST(ControlCommands, ScriptSwitch)
{
    Document saved;
    saved.setFilePath("/tmp/scripts/run.kvcmd");
    Document unsaved;

    struct ScriptCase
    {
        const char *name;
        const char *text;
        // Set on the window before the run; with 2 the Script command is refused, with 0 it may go
        // on.
        int option;
        // Null gives the same message as a document without a path.
        Document *document;
        const char *output;
        const char *error;
    };
    // In the second row WriteLine has already printed when Script refuses, so its 1 is expected
    // beside the error; an assignment before Script does no harm. Message works in an ordinary run
    // but is unknown in script mode.
    const ScriptCase cases[] = {
        {"run with Run", "Script\n", 2, &saved, "", "'Script' document must be run using the interpret command."},
        {"not first", "WriteLine 1\nScript\n", 0, &saved, "1\n", "'Script' command must be first command in a script."},
        {"assignments before it do not count", "#a = 1\nScript\n", 0, &saved, "", nullptr},
        {"never saved", "Script\n", 0, &unsaved, "", "Script documents must be saved before interpretaion."},
        {"no document", "Script\n", 0, nullptr, "", "Script documents must be saved before interpretaion."},
        {"statements work in script mode", "Script\nRepeat \"#i\",1,2\nWriteLine #i\nEndRepeat\n", 0, &saved, "1\n2\n",
         nullptr},
        {"analysis commands do not", "Script\nMessage hello\n", 0, &saved, "", "Unknown command encountered:"},
        {"an object command needs a known word", "Script\nNone.class\n", 0, &saved, "", "Unrecognized object command"},
    };
    for (const ScriptCase &c : cases) {
        Interpretation run;
        run.window.option = c.option;
        run.window.document = c.document;
        run.server = RunServer::initWithController(&run.window);
        run.run(QString::fromUtf8(c.text));
        EXPECT_EQ(run.window.output, QString::fromUtf8(c.output)) << c.name;
        EXPECT_EQ(run.firstError(), c.error ? QString::fromUtf8(c.error) : QString()) << c.name;
        if (!c.error) {
            EXPECT_EQ(run.server->runStyle(), 2) << c.name;
            // a control script writes no solver input; its window comes to the front
            EXPECT_EQ(run.window.done, QList<int>{AnalysisType::PlaneStressMPM}) << c.name;
            EXPECT_EQ(run.window.calls.last(), "display") << c.name;
        }
    }
}

TEST(ControlCommands, IfDefAsksScriptObjectsOfScriptedRuns)
{
    // The none value never counts as defined, in a scripted run or in script mode.
    Interpretation run;
    // The text has no Script line, so this covers the scripted run alone. IfDef and IfNDef have to
    // give opposite answers, hence one line from each block.
    run.window.scripted = true;
    run.run("IfDef None\nWriteLine yes\nElse\nWriteLine no\nEndIf\nIfNDef None\nWriteLine undefined\nEndIf\n");
    EXPECT_EQ(run.window.printed(), "no\nundefined\n");
}

// The two runs are compared only with each other. The first text adds 2*1 to 2*30 and so brings #s
// to 930, but that number is not checked: a mistake made alike in both runs would pass.
TEST(ControlCommands, KeptLinesRunAsLinesReadAfresh)
{
    // Inside loops and subroutines lines are read once and kept, with what the back end made of
    // them; every run must end exactly as it does when each line is read afresh.
    const char *const texts[] = {
        "#s = 0\n#t = \"\"\nRepeat \"#i\", 1, 30\n  #s += #i*2\n  #name = \"part\" & #i\n  If #s < 0\n"
        "    #t = \"neg\"\n  EndIf\nEndRepeat\nWriteLine #s, #name, #t\n",
        // else-if chains, texts compared, break and continue, loops in loops
        "Repeat \"#i\", 1, 6\n  If #i = 1\n    WriteLine one\n  Else If #i < 4\n    Write #i\n  Else\n"
        "    IfStr #i == 5\n      Continue\n    EndIf\n    WriteLine other #i\n  EndIf\nEndRepeat\n",
        "#n = 0\nRepeat\n  #n += 1\n  Repeat \"#j\", #n, 1, -1\n    If #j = 2\n      Break\n    EndIf\n"
        "    Write #j\n  EndRepeat\n  If #n >= 4\n    BreakAll\n  EndIf\nEndRepeat\nWriteLine done #n\n",
        // arrays, indexed names, words and lines, a value changing from number to text
        "Repeat \"#i\", 1, 5\n  #a[#i] = #i^2\n  #k = #a[#i] & \"x\"\n  #k = #k\nEndRepeat\n"
        "Words \"w\", 1, 0, \"a b c\"\nRepeat \"#i\", 1, 3\n  WriteLine #w[#i], #a[#i+1], #k\nEndRepeat\n",
        // subroutines called from loops, with loops of their own and early returns
        "Sub add #v\n  Repeat \"#q\", 1, 3\n    #total += #v*#q\n    If #total > 40\n      Return\n    EndIf\n"
        "  EndRepeat\nEndSub\n#total = 0\nRepeat \"#i\", 1, 5\n  GoSub add, #i\nEndRepeat\nWriteLine #total\n",
        // echoes switched on part way, evaluated commands and unknown options
        "Repeat \"#i\", 1, 3\n  If #i = 2\n    Dump parsed\n  EndIf\n  #x = #i/3\n  WriteLine #x\nEndRepeat\n",
        // errors on a later pass: undefined variable, texts in arithmetic, unknown command
        "Repeat \"#i\", 1, 5\n  If #i = 3\n    #w = #nothing\n  EndIf\n  #x = #i\nEndRepeat\n",
        "#v = 1\nRepeat \"#i\", 1, 5\n  If #i = 4\n    #v = \"text\"\n  EndIf\n  WriteLine #v*2\nEndRepeat\n",
        "Repeat \"#i\", 1, 3\n  If #i = 3\n    Frobnicate #i\n  EndIf\nEndRepeat\n",
        "Repeat \"#i\", 1, 3\n  Stop \"stopped at \" & #i\nEndRepeat\n",
        // conditionals on numbers whose texts are made only when shown: a branch without its
        // end, one word, too many words, an operator that is a number, a text to compare with
        "Repeat \"#i\", 1, 3\n  #v = #i*1.5\n  If #v\n    Write #v\n  EndIf\n  If #v > 100\n    WriteLine x\nEndRepeat\n",
        "Repeat \"#i\", 1, 3\n  #v = #i/7\n  If #v < 2 3\n    Write #v\n  EndIf\n  If #v #i 3\n    Write no\n"
        "  EndIf\n  If #v < abc\n    Write #i\n  EndIf\n  If #i*0.25 == #v*1.75\n    Write same\n  EndIf\nEndRepeat\n",
        "Repeat \"#i\", 1, 4\n  If #i-3\n  Else\n    WriteLine three #i\n  EndIf\n  If 1e300*1e300 > #i\n    Write big\n"
        "  EndIf\nEndRepeat\n",
        // a loop that does not end, reported at the end of the text
        "Repeat \"#i\", 1, 3\n  WriteLine #i\n",
        // the material block takes its lines the ordinary way
        "Repeat \"#i\", 1, 2\n  Material \"m\" & #i, Steel, isotropic\n  E 1000*#i\n  nu 0.33\n  done\nEndRepeat\n"
        "Material m1, Other, 1\n",
    };
    for (const char *text : texts) {
        Interpretation afresh;
        // The switch is static and holds until it is set again, so it goes back to true for the
        // second run and for the tests that follow.
        CommandParcer::setKeepingReadings(false);
        afresh.run(QString::fromUtf8(text));
        CommandParcer::setKeepingReadings(true);
        Interpretation kept;
        kept.run(QString::fromUtf8(text));

        EXPECT_EQ(kept.window.output, afresh.window.output) << text;
        EXPECT_EQ(kept.window.calls, afresh.window.calls) << text;
        EXPECT_EQ(kept.window.coloured, afresh.window.coloured) << text;
        EXPECT_EQ(kept.window.done, afresh.window.done) << text;
        // The loop below indexes both lists by the size of one, so unequal sizes have to end the
        // test here. Keeping is already switched on again, so leaving early does not affect other
        // tests.
        ASSERT_EQ(kept.window.errors.size(), afresh.window.errors.size()) << text;
        for (qsizetype k = 0; k < kept.window.errors.size(); ++k) {
            const RecordingController::Error &a = kept.window.errors[k];
            const RecordingController::Error &b = afresh.window.errors[k];
            EXPECT_EQ(a.message, b.message) << text;
            EXPECT_EQ(a.command, b.command) << text;
            // A kept line has to report the place it was read from, also when it fails on a later
            // pass.
            EXPECT_EQ(a.location, b.location) << text;
        }
    }
}
