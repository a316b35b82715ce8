// The interpreter back end: the command loop, handler names, assignments, argument evaluation,
// errors and warnings, the end of a run, threads, and the run state with its shared lookups.
#include "RecordingController.h"

#include "commands/AnalysisType.h"
#include "platform/TestAlertResponder.h"

#include "support/TestEnvironment.h"

#include <gtest/gtest.h>


// A command word finds its handler without regard to case, and a word that finds none ends the run
// with an error before anything is printed. A digit or an underscore in front gives the same error
// as the unregistered "Foo", and so does the empty word before the comma in ",WriteLine 2".
TEST(RunServer, CommandWordsNameHandlersInAnyCase)
{
    // A row holds its name, the commands, the expected output, the error message and the command
    // text shown with the error. In the last row "Lines" does find a handler, and the complaint
    // about missing arguments comes after that lookup.
    runInterpretCases({
        {"any mix of case", "WRITELINE 1\nwriteLine 2\nwRiTeLiNe 3\n", "1\n2\n3\n", nullptr, nullptr},
        {"digit first", "1abc 2\n", "", "Unknown command encountered:", "1abc, 2"},
        {"underscore first", "_writeline 2\n", "", "Unknown command encountered:", "_writeline, 2"},
        {"empty command word", ",WriteLine 2\n", "", "Unknown command encountered:", nullptr},
        {"no such handler", "Foo\n", "", "Unknown command encountered:", "Foo"},
        {"too few arguments", "Lines\n", "", "Lines command needs at least four arguments.", nullptr},
    });
    // The pattern takes the first letter raised and then the rest of the lower-case word, so
    // "archivetime" becomes doArchivetime. Only the first letter is raised, which is why a
    // handler's name has no further capitals in it.
    EXPECT_EQ(RunServer::handlerFor("do%c%@:", "archivetime"), &RunServer::doArchivetime);
    EXPECT_EQ(RunServer::handlerFor("do%c%@:", "writeline"), &RunServer::doWriteline);
    // The same word under another pattern gives another function, so the cmdFormat of the run
    // state decides which family of handlers a command word can reach.
    EXPECT_EQ(RunServer::handlerFor("script%c%@:", "writeline"), &RunServer::scriptWriteline);
    // A pattern and word without a matching function give null, which a caller has to test before
    // it calls the result.
    EXPECT_EQ(RunServer::handlerFor("script%c%@:", "message"), nullptr);
}

TEST(RunServer, AssignmentsAndVariableSettings)
{
    // In "#n += 2*#k" with n = 1 and k = 2 the right side counts as a unit: 1 + 2*2 = 5, where
    // working from left to right would give 6. An array index is evaluated before the value is
    // stored, so "#a[#i]" with i = 2 fills the element that "#a[2]" reads. A name without "#" can
    // be assigned too, and several words on the right are joined, so "1, 2" becomes "12".
    runInterpretCases({
        {"sum", "#a = 1 + 2\nWriteLine #a\n", "3\n", nullptr, nullptr},
        {"plus form", "#a = 3\n#a += 1\nWriteLine #a\n", "4\n", nullptr, nullptr},
        {"plus form keeps precedence", "#k = 2\n#n = 1\n#n += 2*#k\nWriteLine #n\n", "5\n", nullptr, nullptr},
        {"join form", "#s = \"ab\"\n#s &= \"cd\"\nWriteLine #s\n", "abcd\n", nullptr, nullptr},
        {"bare name", "x = 5\nWriteLine x\n", "5\n", nullptr, nullptr},
        {"bare name, quoted operator", "x = 5\nx += 2\nWriteLine x\n", "7\n", nullptr, nullptr},
        {"several words joined", "x = 1, 2\nWriteLine x\n", "12\n", nullptr, nullptr},
        {"array element", "#i = 2\n#a[#i] = 7\nWriteLine #a[2]\n", "7\n", nullptr, nullptr},
        {"index that does not evaluate", "#a[#nope] = 1\n", "", "Invalid array variable name", "#a[#nope], =, 1"},
        {"variable word alone", "#a\n", "", "Equation or conditional formatting error:", "#a"},
        {"right side fails", "#a = #nope\n", "", "Undefined variable #nope used in expression", nullptr},
    });
}

TEST(RunServer, ArgumentsAreEvaluatedBeforeTheHandlerRuns)
{
    // Write puts a tab between its arguments and no line end after them, hence "8", a tab and
    // "ab". In "WriteLine 1, #nope" the first argument is good, yet nothing is printed, because
    // one failing argument keeps the handler from running at all. The error shows the words as
    // they were written, not their values.
    runInterpretCases({
        {"expressions", "#x = 4\nWrite #x*2, \"a\"&\"b\"\n", "8\tab", nullptr, nullptr},
        {"unclosed group", "WriteLine (1\n", "", "Unterminated quotes or expression block:", nullptr},
        {"undefined variable", "WriteLine 1, #nope\n", "", "Undefined variable #nope used in expression",
         "WriteLine, 1, #nope"},
        // The "@" word reports its own error; the handler must not run on what it left behind.
        {"unknown @ word", "WriteLine @foo.x\n", "", "Unrecognized keyword in '@' expression", ""},
        {"@ word in an assignment", "#a = @foo\nWriteLine 1\n", "", "Unrecognized keyword in '@' expression", ""},
    });
}

TEST(RunServer, AnErrorStopsTheRunAndNamesItsLine)
{
    Interpretation run;
    // The first line takes 12 characters with its line end and "Foo 1" takes 6 more, which puts
    // the reader at 18 when the error is raised.
    run.run("WriteLine 1\nFoo 1\nWriteLine 2\n");
    EXPECT_EQ(run.window.output, "1\n");
    ASSERT_EQ(run.window.errors.size(), 1);
    EXPECT_EQ(run.window.errors[0].message, "Unknown command encountered:");
    EXPECT_EQ(run.window.errors[0].command, "Foo, 1");
    // the reader stands just past the failing line; the window selects the line of location - 1
    EXPECT_EQ(run.window.errors[0].location, 18);
    // The window is cleared before the first output and told "done" last, even after an error. The
    // third command adds no second "append", so the run did stop at "Foo".
    EXPECT_EQ(run.window.calls, QStringList({"clear", "append", "error", "done"}));
    // A run that fails reports -1 in place of an analysis type.
    EXPECT_EQ(run.window.done, QList<int>{-1});
    EXPECT_FALSE(run.window.offMainThread);
}

TEST(RunServer, OneErrorPerRun)
{
    RecordingController window;
    auto server = RunServer::initWithController(&window);
    // This puts the run state into its running condition. Without it the errors below would not be
    // raised within a run, and the rule of one error for a run could not be seen.
    server->initRunSettings(nullptr);
    const QStringList command{"Cmd"};
    server->outputError("first", &command);
    // The first error has already changed the control to RunStoppedByError, so this one is dropped
    // and the window keeps the message that names the real cause.
    server->outputError("second", &command);
    // A text that starts with "Warning:" is printed in the error colour instead of being reported
    // as an error, and it still gets through after the run has stopped. With no command given,
    // just a line end is added to it.
    server->outputError("Warning: still shown", nullptr);
    ASSERT_EQ(window.errors.size(), 1);
    EXPECT_EQ(window.errors[0].message, "first");
    // No commands text has been read here, so there is no place to point to and the location is
    // -1.
    EXPECT_EQ(window.errors[0].location, -1);
    EXPECT_EQ(window.coloured, QStringList{"error:Warning: still shown\n"});
    EXPECT_EQ(server->control(), RunStoppedByError);
}

TEST(RunServer, WarningsArePrintedAndTheRunGoesOn)
{
    // Clear takes no arguments, so the extra "1" is worth a warning but does not stop the run. The
    // warning carries the command on a second, indented line, and the "2" of the next command
    // follows in the default colour.
    Interpretation run;
    run.run("Clear 1\nWriteLine 2\n");
    EXPECT_TRUE(run.window.errors.isEmpty());
    // (the solver input follows)
    EXPECT_EQ(run.window.coloured.mid(0, 2),
              QStringList({"error:Warning: <Clear> command has more than expected 0 arguments.\n\tClear, 1\n",
                           "default:2\n"}));
    // A run that reaches its end reports its analysis type. Nothing here chooses one, so it is the
    // start value of the run state.
    EXPECT_EQ(run.window.done, QList<int>{AnalysisType::PlaneStressMPM});
}

TEST(RunServer, EndOfTextChecks)
{
    // In the open loop the body has run once and printed "1" before the end of the text shows that
    // EndRepeat is missing. The nameless Sub is found while subroutines are collected, ahead of
    // the first command, so its WriteLine prints nothing. These errors belong to no single command
    // and carry a fixed label in its place.
    runInterpretCases({
        {"open loop", "Repeat\nWriteLine 1\n", "1\n", "Commands ended while still in a loop.", "Final status check"},
        {"subroutine error before any command", "Sub\nEndSub\nWriteLine 1\n", "", "Subroutine name is missing.",
         "Subroutine parcing error"},
        {"open image region", "BMPRegion \"photo.bmp\",10,10\n", "", "Commands ended while still in BMPRegion definition.",
         "Final status check"},
    });

    // An open material block loses its material unless the end of the text says so.
    RecordingController window;
    auto server = RunServer::initWithController(&window);
    server->initRunSettings(nullptr);
    // With nothing open the check passes and reports no error, which the count of one error
    // further down relies on.
    EXPECT_TRUE(server->finalStatusCheck());
    // A material set as the current one is how the run state looks inside a material block, so no
    // commands are needed to bring the check to this point.
    server->runSettings().currentMat = MaterialEntry{"steel", nullptr, nullptr};
    EXPECT_FALSE(server->finalStatusCheck());
    ASSERT_EQ(window.errors.size(), 1);
    EXPECT_EQ(window.errors[0].message, "Commands ended while still in material definition.");
    EXPECT_EQ(window.errors[0].command, "Final status check");
}

TEST(RunServer, ReadySolverInputIsPassedThrough)
{
    // The text comes out unchanged, and the 10 in its Analysis element becomes the type given to
    // "done". The window is cleared first, as for a commands text.
    Interpretation run;
    const QString xml = "<?xml version='1.0'?>\n<ZVQFEAInput><Header><Analysis>10</Analysis></Header></ZVQFEAInput>\n";
    run.run(xml);
    EXPECT_EQ(run.window.output, xml);
    EXPECT_EQ(run.window.calls.first(), "clear");
    EXPECT_EQ(run.window.done, QList<int>{AnalysisType::PlaneStrainMPM});

    // without a line end the same line is a command
    Interpretation single;
    single.run("<?xml version='1.0'?>");
    EXPECT_EQ(single.firstError(), "Unknown command encountered:");
}

TEST(RunServer, ScriptModeVariable)
{
    // Without a table of start variables the run counts as started from the window, and
    // #ScriptMode is false.
    Interpretation window;
    window.run("WriteLine #ScriptMode\n");
    EXPECT_EQ(window.window.printed(), "false\n");

    // Handing over a table, even one with an unrelated variable in it, turns script mode on. The
    // value can be read as #ScriptMode and as _ScriptMode_, and #x keeps the 7 it was given.
    Interpretation scripted;
    VariableTable seed;
    seed.setValue("#x", "7");
    scripted.run("WriteLine #ScriptMode, _ScriptMode_, #x\n", &seed);
    EXPECT_EQ(scripted.window.printed(), "true\ttrue\t7\n");
    // the run worked on a copy
    EXPECT_FALSE(seed.contains(QStringLiteral("#ScriptMode")));
    // The variables of the run stay readable through the back end after the run has ended.
    EXPECT_EQ(scripted.server->variables().value(QStringLiteral("#x")), "7");
}

TEST(RunServer, StopFromTheWindowEndsTheRunBeforeTheNextCommand)
{
    Interpretation run;
    // The hook runs while the first printed line is being delivered, in the middle of the loop
    // body. The loop has no exit of its own, so without this stop the run would not end.
    run.window.onAppend = [&] { run.server->setControl(RunIdle); };
    run.run("Repeat\nWriteLine 1\nEndRepeat\n");
    EXPECT_EQ(run.window.output, "1\n");
    // A stop is no error: the window gets no message, though "done" still reports -1 because no
    // solver input was made.
    EXPECT_TRUE(run.window.errors.isEmpty());
    EXPECT_EQ(run.window.done, QList<int>{-1});

    // and the back end takes the next run
    run.window.onAppend = nullptr;
    // The idle control left by the stop must not keep the same back end from running again. The
    // list of "done" values grows over both runs, while the printed text starts afresh.
    run.run("WriteLine 2\n");
    EXPECT_EQ(run.window.printed(), "2\n");
    EXPECT_EQ(run.window.done, QList<int>({-1, AnalysisType::PlaneStressMPM}));
}

TEST(RunServer, TheBackEndOutlivesItsWindow)
{
    auto window = std::make_unique<RecordingController>();
    std::shared_ptr<RunServer> server = RunServer::initWithController(window.get());
    // A weak pointer watches the back end without keeping it alive, so the test can tell when the
    // last owner has let go.
    std::weak_ptr<RunServer> alive = server;
    window->onAppend = [&] {
        // the window closes in the middle of the run: it stops the run, lets go and is gone
        server->setControl(RunIdle);
        // Detaching has to come before the reset, which empties the pointer it is called through.
        // From here on the run has no window to call, while the run itself must keep the back end
        // alive until it has returned from this hook.
        server->detachController();
        server.reset();
    };
    window->document = nullptr;
    server->doAnalysisThread("Repeat\nWriteLine 1\nEndRepeat\n");
    // The test holds no owning pointer any more, so the weak one expires when the run gives up its
    // own.
    waitUntil([&] { return alive.expired(); });
    // There is no "done" in the list: a detached window hears nothing further, not even that the
    // run has ended.
    EXPECT_EQ(window->calls, QStringList({"clear", "append"}));
    EXPECT_FALSE(window->offMainThread);
}

TEST(RunServer, WithoutAControllerNothingStarts)
{
    // The alert responder is shared by the tests, so messages of earlier ones are removed before
    // the exact list is compared.
    TestEnvironment::alerts().clear();
    // A back end without a window can be made; the lack is noticed when a run is started. As there
    // is no window to report to, the message goes to an alert, and the control stays idle.
    auto server = RunServer::initWithController(nullptr);
    server->doAnalysisThread("WriteLine 1\n");
    EXPECT_EQ(TestEnvironment::alerts().messages(), QStringList{"Thread Error"});
    EXPECT_EQ(TestEnvironment::alerts().records().first().alert.informativeText,
              "RunServer class called without the required <InterpretController>");
    EXPECT_EQ(server->control(), RunIdle);
}

TEST(RunServer, EveryRunStartsFromTheStartValues)
{
    RecordingController window;
    auto server = RunServer::initWithController(&window);
    server->initRunSettings(nullptr);
    RunSettings &run = server->runSettings();
    // The values changed here are of different kinds: a number, a string, two containers and the
    // handler pattern. A second call of initRunSettings must undo them all, or one run would leak
    // into the next.
    run.np = 0;
    run.mpmOrder = "iN";
    run.materials.push_back({"steel", nullptr, nullptr});
    run.entities.insert("tmax", "2");
    run.cmdFormat = "script%c%@:";
    server->initRunSettings(nullptr);

    // The state is fetched again, so nothing below depends on a reference taken before the second
    // start.
    const RunSettings &fresh = server->runSettings();
    EXPECT_EQ(fresh.np, 11);
    // The order string is an "i", four "Y" and seventeen "N", 22 characters in all.
    EXPECT_EQ(fresh.mpmOrder, "iYYYYNNNNNNNNNNNNNNNNN");
    EXPECT_EQ(fresh.mpmOrder.size(), 22);
    EXPECT_EQ(fresh.crackOrder, "iYNNN");
    EXPECT_TRUE(fresh.materials.empty());
    EXPECT_TRUE(fresh.entities.isEmpty());
    EXPECT_EQ(fresh.cmdFormat, "do%c%@:");
    EXPECT_EQ(fresh.mpmArchPath, "results/data.");
    EXPECT_EQ(fresh.mpmTimeStep, 1e15);
    EXPECT_EQ(fresh.mpmMethod, 2);
    EXPECT_TRUE(fresh.skipPostExtrapolation);
    EXPECT_EQ(fresh.mmDnc, -101);
    // The description starts empty but not null, while the title starts null. The two states are
    // kept apart, so a change of either start value can alter code that asks for null.
    EXPECT_TRUE(fresh.description.isEmpty() && !fresh.description.isNull());
    EXPECT_TRUE(fresh.runTitle.isNull());
    // The nine sections exist from the start with a null text, so a section that received nothing
    // differs from one that was given an empty text.
    EXPECT_EQ(fresh.rawXML.size(), 9);
    for (const char *section : {"header", "mpmheader", "end", "doctype", "mesh", "thermal", "customtasks", "gravity", "grid"})
        EXPECT_TRUE(fresh.rawXML.value(section).xmlData().isNull()) << section;
    EXPECT_EQ(fresh.scriptObjects.keys(), QStringList{"None"});
    EXPECT_TRUE(server->getNoneType().isNone());
    // Starting the state also sets the control to running, so a caller need not do that
    // separately.
    EXPECT_EQ(server->control(), RunRunning);
    EXPECT_EQ(server->runStyle(), 0);
}

TEST(RunServer, GetCodeFor)
{
    static const RunServer::CodeWord table[] = {
        {QLatin1StringView("zero"), 0}, {QLatin1StringView("one"), 1}, {QLatin1StringView("thirteen"), 13},
    };
    struct CodeCase
    {
        const char *word;
        bool anyInt;
        int code;
    };
    // A word is matched in any case, and a number counts if the table has it as a code: "13"
    // passes and "7" does not, unless any integer is allowed. "0" is accepted as itself, while
    // "00" and "nothing" are not, so text that merely reads as 0 is not mistaken for code 0.
    // Trailing letters after a number are ignored, so "1x" gives 1.
    const CodeCase cases[] = {
        {"One", false, 1},        {"THIRTEEN", false, 13},
        {"13", false, 13},        {"7", false, RunServer::CodeNotFound},
        {"7", true, 7},           {"0", false, 0},
        {"zero", false, 0},       {"nothing", true, RunServer::CodeNotFound},
        {"00", false, RunServer::CodeNotFound}, {"1x", false, 1},
    };
    for (const CodeCase &c : cases)
        EXPECT_EQ(RunServer::getCodeFor(c.word, table, c.anyInt), c.code) << c.word << " " << c.anyInt;
}

TEST(RunServer, ReadMatID)
{
    RecordingController window;
    auto server = RunServer::initWithController(&window);
    server->initRunSettings(nullptr);
    // Materials are numbered from 1 by their place in the list, whether or not they hold raw XML,
    // so "glue" is 2. That leaves 0 free for "no such material".
    server->runSettings().materials = {{"steel", nullptr, nullptr}, {"glue", nullptr, std::make_shared<RawXMLData>("<x/>")}};
    int number = -99;
    EXPECT_EQ(server->readMatID("glue"), 2);
    EXPECT_EQ(server->readMatID("steel"), 1);
    // Names are compared with case, so "Steel" is not "steel". The number is overwritten with 0 as
    // well, since the word is not numeric.
    EXPECT_EQ(server->readMatID("Steel", &number), 0);
    EXPECT_EQ(number, 0);
    // Unlike the material names, this reserved word is accepted in any case and has its own
    // negative result.
    EXPECT_EQ(server->readMatID("ExTeRiOr"), -2);
    // A plain number is no material name, so the result is 0, but the caller gets the 4 through
    // the second argument and can decide whether to accept it.
    EXPECT_EQ(server->readMatID("4", &number), 0);
    EXPECT_EQ(number, 4);

    const QStringList command{"Cmd", "glue"};
    server->read().setCommand(command);
    // Without an argument the next word of the current command is read, and the reader moves past
    // it. The second call therefore finds nothing left and gives -1 with an error, distinct from
    // the 0 of an unknown name.
    EXPECT_EQ(server->readMatID(), 2);
    EXPECT_EQ(server->readMatID(), -1);
    ASSERT_EQ(window.errors.size(), 1);
    EXPECT_EQ(window.errors[0].message, "<Cmd> command needs more than 1 arguments.");
}

TEST(RunServer, ReadDouble)
{
    RecordingController window;
    auto server = RunServer::initWithController(&window);
    server->initRunSettings(nullptr);
    server->runSettings().entities.insert("tmax", "5");
    const QStringList command{"Cmd", "2.5", "tmax", "&tmax;", "2.5x"};
    server->read().setCommand(command);
    double value = 0;
    // The old text shows that a plain number resets the entity to null; otherwise a caller would
    // write a leftover entity in place of the number.
    QString entity = "&old;";
    EXPECT_TRUE(server->readDouble(&value, &entity, &command));
    EXPECT_EQ(value, 2.5);
    EXPECT_TRUE(entity.isNull());
    // An entity can be named bare or already in its reference form. Both come back as "&tmax;",
    // ready to be written into XML.
    EXPECT_TRUE(server->readDouble(&value, &entity, &command));
    EXPECT_EQ(entity, "&tmax;");
    EXPECT_TRUE(server->readDouble(&value, &entity, &command));
    EXPECT_EQ(entity, "&tmax;");
    // The whole word has to be a number here, so "2.5x" fails, where getCodeFor takes "1x" as 1.
    EXPECT_FALSE(server->readDouble(&value, &entity, &command));
    ASSERT_EQ(window.errors.size(), 1);
    EXPECT_EQ(window.errors[0].message, "A parameter is neither a valid number nor a defined entity.");
    EXPECT_EQ(window.errors[0].command, "Cmd, 2.5, tmax, &tmax;, 2.5x");
}

TEST(RunServer, AnalysisTypeGuardsAndTests)
{
    RecordingController window;
    auto server = RunServer::initWithController(&window);
    server->initRunSettings(nullptr);
    RunSettings &run = server->runSettings();
    // A passed guard also locks the analysis type, because a command that depends on it has now
    // been accepted.
    EXPECT_TRUE(server->mustBeMPMFor("'Archive' command", nullptr));
    EXPECT_TRUE(run.npLocked);
    EXPECT_FALSE(server->isThreeD());
    // Legacy units need the given factor; with consistent units there is nothing to convert and
    // the factor becomes 1.
    EXPECT_EQ(server->legacyUnitScaling(1000), 1000);
    run.hasConsistentUnits = true;
    EXPECT_EQ(server->legacyUnitScaling(1000), 1);

    struct TypeCase
    {
        int np;
        bool threeD;
        bool axisymmetric;
    };
    // Types 2 and 13 are the axisymmetric ones, one for FEA and one for MPM, and 12 is the
    // three-dimensional one. Type 0 is neither, so it checks that the two tests do not answer yes
    // by default.
    for (const TypeCase c : {TypeCase{0, false, false}, TypeCase{2, false, true}, TypeCase{12, true, false},
                             TypeCase{13, false, true}}) {
        run.np = c.np;
        EXPECT_EQ(server->isThreeD(), c.threeD) << c.np;
        EXPECT_EQ(server->isAxisymmetric(), c.axisymmetric) << c.np;
    }

    run.np = 0;
    // The earlier guard locked the type, so the lock is taken off along with the direct change of
    // np.
    run.npLocked = false;
    EXPECT_TRUE(server->mustBeFEAFor("'Keypoint' command", nullptr));
    EXPECT_FALSE(server->mustBeMPMFor("'Archive' command", nullptr));
    ASSERT_EQ(window.errors.size(), 1);
    EXPECT_EQ(window.errors[0].message, "The 'Archive' command can only be used for MPM analyses.");
    // A run reports a single error, so a fresh start is needed before the next failure can be
    // seen. It also brings back the MPM start type, which the FEA guard has to refuse.
    server->initRunSettings(nullptr);
    EXPECT_FALSE(server->mustBeFEAFor("'Keypoint' command", nullptr));
    EXPECT_EQ(window.errors.last().message, "The 'Keypoint' command can only be used for FEA analyses.");
}

TEST(RunServer, AtomsAndNamedObjects)
{
    RecordingController window;
    auto server = RunServer::initWithController(&window);
    server->initRunSettings(nullptr);
    VariableTable variables;
    variables.setValue("#p", "P2");
    variables.setValue("#name", "None");
    server->setVariables(variables);

    // The list covers a key, a defined variable, an undefined one, a lone "#" and a plain word.
    // Only the defined variable is replaced by its value; index 5 is one past the end and gives
    // null instead of failing.
    const QStringList atoms{"@key", "#p", "#q", "#", "x"};
    EXPECT_EQ(server->grabAtom(atoms, 0), "@key");
    EXPECT_EQ(server->grabAtom(atoms, 1), "P2");
    EXPECT_EQ(server->grabAtom(atoms, 2), "#q"); // undefined: kept
    EXPECT_EQ(server->grabAtom(atoms, 3), "#");
    EXPECT_TRUE(server->grabAtom(atoms, 5).isNull());

    EXPECT_TRUE(server->scriptObjectForKey("None").isNone());
    // After "^" the rest is read as an atom, so "#name" is first replaced by its value "None" and
    // that is the key looked up. A "^" with nothing behind it finds no object.
    EXPECT_TRUE(server->scriptObjectForKey("^#name").isNone());
    EXPECT_TRUE(server->scriptObjectForKey("^").isAbsent());
    // Keys are compared with case. Absent means that no object was found, while None is an object
    // that exists under its own key.
    EXPECT_TRUE(server->scriptObjectForKey("none").isAbsent());

    // findID works on a list of shared pointers to a type with a nameID method, so this small type
    // is enough to try it.
    struct Named
    {
        QString id;
        const QString &nameID() const { return id; }
    };
    const std::vector<std::shared_ptr<Named>> list{std::make_shared<Named>(Named{"A"}), std::make_shared<Named>(Named{"B"})};
    // The result is the pointer held in the list, not a copy of the object, and names are compared
    // with case.
    EXPECT_EQ(RunServer::findID("B", list), list[1]);
    EXPECT_EQ(RunServer::findID("b", list), nullptr);
}
