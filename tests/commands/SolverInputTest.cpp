// The solver input of an analysis: the golden files (small commands files and the exact solver
// input each must give), what the run printed kept inside a comment, the Entity, Header and
// XMLData commands, and the pass-through of ready solver input.
#include "CommandDriver.h"
#include "GoldenFiles.h"
#include "RecordingController.h"

#include "commands/AnalysisType.h"
#include "commands/BinaryPathResolver.h"
#include "commands/PrintedOutput.h"
#include "inputmodel/CrackInput.h"
#include "inputmodel/GenericCustomTask.h"
#include "inputmodel/MPMCracksInfo.h"
#include "platform/UserDefaults.h"

#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <functional>

#include <gtest/gtest.h>

namespace {

/// The tests resolve the DTD paths themselves, as the application would from its preferences.
class SolverInput : public ::testing::Test
{
protected:
    // The resolver is one setting for the whole program, and a run asks it for the DTD path that
    // goes into the DOCTYPE.
    void SetUp() override { BinaryPathResolver::install(&testDTD); }
    // Taking the resolver out again also covers the tests that install another one halfway, so
    // none of them leaves its own path to the next test.
    void TearDown() override { BinaryPathResolver::install(nullptr); }
};

QString goldenFolder()
{
    // The source folder as the build names it: __FILE__ may be relative to wherever the object
    // was compiled (a shared compiler cache), and the tests do not run from there.
    return QStringLiteral(CORVANTA_TEST_SOURCE_DIR "/golden");
}

/// The text between <tag> and </tag>, or none.
QString elementText(const QString &xml, const QString &tag)
{
    // The tag is searched as a bare name in angle brackets, so an element written with attributes
    // is not found.
    const QString open = u'<' + tag + u'>';
    const qsizetype from = xml.indexOf(open);
    // The search for the end tag starts at the opening one, so an earlier end tag is passed over.
    // If there was no opening tag, this result is discarded by the test below.
    const qsizetype to = xml.indexOf(QStringLiteral("</") + tag + u'>', from);
    if (from < 0 || to < 0)
        return QString();
    // For "<a>xy</a>" the opening tag is at 0 with size 3 and the end tag at 5, so 5 - 0 - 3 = 2
    // characters are taken from position 3.
    return xml.mid(from + open.size(), to - from - open.size());
}

/// Interprets `text` and answers the output of a run that must succeed, checked well-formed.
QString solverInputOf(const QString &text, const char *name)
{
    // The checks here do not end the test, so after a failure the caller still gets the output and
    // goes on. The name tells which of its inputs went wrong.
    Interpretation run;
    run.run(text);
    EXPECT_TRUE(run.window.errors.isEmpty()) << name << ": " << run.firstError().toStdString();
    const QString problem = xmlWellFormednessError(run.window.output);
    EXPECT_TRUE(problem.isNull()) << name << ": " << problem.toStdString();
    return run.window.output;
}

} // namespace

TEST_F(SolverInput, GoldenFiles)
{
    struct Case
    {
        const char *name;
        int type;
    };
    // A name stands for two files of the golden folder, the commands and the solver input they
    // must give. The type is what the window has to be told at the end of the run.
    const Case cases[] = {
        {"defaults", AnalysisType::PlaneStressMPM},   {"sections", AnalysisType::PlaneStressMPM},
        {"archiving", AnalysisType::PlaneStrainMPM},  {"archivegroups", AnalysisType::ThreeDMPM},
        {"grid", AnalysisType::PlaneStressMPM},       {"grid3d", AnalysisType::ThreeDMPM},
        {"fea", AnalysisType::PlaneStrainFEA},
    };
    for (const Case &c : cases) {
        const QString base = goldenFolder() + u'/' + QString::fromUtf8(c.name);
        const QString commands = readFile(base + QStringLiteral(".kvcmd"));
        const QString expected = readFile(base + QStringLiteral(".xml"));
        // An empty text here points to a missing or unreadable file. The test ends at once, since
        // comparing with nothing would only hide that cause behind a long difference.
        ASSERT_FALSE(commands.isEmpty()) << c.name;
        ASSERT_FALSE(expected.isEmpty()) << c.name;

        Interpretation run;
        run.run(commands);
        EXPECT_TRUE(run.window.errors.isEmpty()) << c.name << ": " << run.firstError().toStdString();
        EXPECT_EQ(run.window.done, QList<int>{c.type}) << c.name;
        // The texts are compared as a plain condition, so a failure prints the first difference
        // instead of two complete files.
        EXPECT_TRUE(run.window.output == expected) << c.name << ", " << firstDifference(expected, run.window.output);
        const QString problem = xmlWellFormednessError(run.window.output);
        EXPECT_TRUE(problem.isNull()) << c.name << ": " << problem.toStdString();
    }
}

// The settings other command families keep in the run state, each written where it belongs.
TEST_F(SolverInput, RunStateSettingsInTheirSections)
{
    // A case starts from a fresh run state of type np, changes it through set and looks for the
    // written piece in the result. The piece includes line ends and indents, so it also fixes the
    // order of neighbouring elements.
    struct Case
    {
        const char *name;
        int np;
        std::function<void(RunSettings &)> set;
        const char *written;
    };
    // Times in legacy units are divided by 1000: the start time step 1e15 is written as 1e+12 and
    // a maximum time of 5 as 0.005, while an entity is written as it stands. Points per element
    // are given along one direction, so 2 becomes 4 in 2D and 3 becomes 27 in 3D. Some settings
    // depend on others: the CPDI radius is left out for shape method 1, and an unknown shape
    // method gives a GIMP element without a type.
    const Case cases[] = {
        {"maximum time as an entity", 11, [](RunSettings &r) { r.entities.insert("t", "5"); r.maxTimeEntity = "&t;"; },
         "<TimeStep>1e+12</TimeStep>\n    <MaxTime>&t;</MaxTime>\n"},
        {"maximum time in legacy units, factors", 11,
         [](RunSettings &r) { r.mpmMaxTime = 5; r.mpmFudge = 0.5; r.transportFudge = 0.2; },
         "<TimeStep>1e+12</TimeStep>\n    <TimeFactor>0.5</TimeFactor>\n    <MaxTime>0.005</MaxTime>\n"
         "    <TransTimeFactor>0.2</TransTimeFactor>\n"},
        {"CPDI radius", 11, [](RunSettings &r) { r.shapeMethod = 2; r.CPDIrcrit = 0.5; },
         "<GIMP type='lCPDI'/>\n    <CPDIrcrit>0.5</CPDIrcrit>\n"},
        {"no CPDI radius for GIMP", 11, [](RunSettings &r) { r.shapeMethod = 1; r.CPDIrcrit = 0.5; },
         "<GIMP type='uGIMP'/>\n    <TimeStep>"},
        {"an unknown shape method", 11, [](RunSettings &r) { r.shapeMethod = 9; }, "<GIMP/>"},
        {"points per element in 2D", 11, [](RunSettings &r) { r.mpmPtsPerElement = 2; },
         "<MatlPtsPerElement>4</MatlPtsPerElement>"},
        {"points per element in 3D", 12, [](RunSettings &r) { r.mpmPtsPerElement = 3; },
         "<MatlPtsPerElement>27</MatlPtsPerElement>"},
        {"no damping but PIC", 11, [](RunSettings &r) { r.PICDamping = 0.5; r.XPICOrder = 2; },
         "<Damping PIC='0.5'>0</Damping>\n    <XPIC order='2'/>\n"},
        {"damping functions", 11, [](RunSettings &r) { r.mpmDampFunction = "t<2"; r.mpmPDampFunction = "1"; },
         "<Damping function='t&lt;2'>0</Damping>\n    <PDamping function='1'>0</PDamping>\n"},
        {"feedback damping", 11,
         [](RunSettings &r) { r.mpmFeedbackDamping = 1; r.feedbackTarget = "300"; r.maxAlpha = 2; r.mpmPFeedbackDamping = 3; },
         "<FeedbackDamping target='300' max='2'>1</FeedbackDamping>\n    <PFeedbackDamping>3</PFeedbackDamping>\n"},
        {"poroelasticity and diffusion styles", 11,
         [](RunSettings &r) { r.refTemp = 20; r.hasDiffusion = 2; r.concViscosity = 3; r.otherDiffusion = {3, 4}; },
         "<StressFreeTemp>20</StressFreeTemp>\n    <Poroelasticity reference='0' viscosity='3'/>\n"
         "    <Diffusion style='3'/>\n    <Diffusion style='4'/>\n"},
        {"diffusion without limit", 11, [](RunSettings &r) { r.hasDiffusion = 1; r.noLimitConc = true; r.otherDiffusion = {5}; },
         "<Diffusion reference='0' nolimit='1'/>\n    <Diffusion style='5'/>\n"},
        {"multimaterial with given normals", 11,
         [](RunSettings &r) { r.multiMaterialMode = true; r.mmLump = 1; r.mmNormals = 4; r.mmAzimuth = 30; r.mmPolar = 60; },
         "<MultiMaterialMode Lumping='1' Normals='4' Azimuth='30' Polar='60'>\n      <Friction>0</Friction>\n"
         "    </MultiMaterialMode>"},
        {"multimaterial interface", 11,
         [](RunSettings &r) { r.multiMaterialMode = true; r.mmRigidBias = 10; r.mmUseInterface = true; r.mmDn = 1; r.mmDt = 2; },
         "<MultiMaterialMode Normals='2' RigidBias='10'>\n      <Friction Dn='1' Dt='2'>11</Friction>\n"},
        {"multimaterial contact law and position", 11,
         [](RunSettings &r) {
             r.multiMaterialMode = true;
             // A contact law set for the material contact wins over the interface switched on in
             // the next line: the Friction element then carries the law and no Dn or Dt.
             r.mmDefaultFrictionMat = 2;
             r.mmUseInterface = true;
             // The contact position is kept with the crack settings even when multimaterial
             // contact uses it. In that mode it is written inside MultiMaterialMode.
             r.crackSettings->setContactPosition(0.8);
         },
         "<Friction law='2'/>\n      <ContactPosition>0.8</ContactPosition>\n    </MultiMaterialMode>"},
        {"limits and switches", 11,
         [](RunSettings &r) { r.leaveLimit = 5; r.deleteLimit = 3; r.extrapolateRigid = true; r.exactTractions = true; },
         "<LeaveLimit>5</LeaveLimit>\n    <DeleteLimit>3</DeleteLimit>\n    <ExtrapolateRigid/>\n    <ExactTractions/>\n"},
        {"a crack takes the contact position", 11,
         [](RunSettings &r) {
             // Without multimaterial mode the same setting needs a crack to belong to, and it
             // moves to the Cracks element.
             r.crackSettings->setContactPosition(0.5);
             r.currentCrack = std::make_shared<CrackInput>(nullptr, RawXMLData("    <pt x='0' y='0'/>"));
         },
         "<Cracks>\n      <ContactPosition>0.5</ContactPosition>\n    </Cracks>\n  </MPMHeader>"},
        {"cracks from the first", 11,
         [](RunSettings &r) {
             // A crack holds the one before it, and the run state holds the latest. The output has
             // to begin with the first, so the chain is written in the opposite direction to its
             // links.
             auto first = std::make_shared<CrackInput>(nullptr, RawXMLData("    <first/>"));
             r.currentCrack = std::make_shared<CrackInput>(first, RawXMLData("    <second/>"));
         },
         "<CrackList>\n    <first/>\n  </CrackList>\n\n  <CrackList>\n    <second/>\n  </CrackList>"},
        {"thermal MPM", 11,
         [](RunSettings &r) {
             r.hasConduction = r.doCrackTipHeating = r.doMatContactHeating = r.doEnergyCoupling = true;
             // The gravity text is put between the tags as it is, so it has to bring its own
             // leading line end and indent.
             r.gravity = "\n    <BodyXForce>0.0</BodyXForce>";
         },
         "<Thermal>\n    <Conduction/>\n    <CrackTipHeating/>\n    <ContactHeating/>\n    <EnergyCoupling/>\n"
         "  </Thermal>\n\n  <Gravity>\n    <BodyXForce>0.0</BodyXForce>\n  </Gravity>"},
        {"energy coupling without conduction", 11, [](RunSettings &r) { r.doEnergyCoupling = true; },
         "<Thermal>\n    <EnergyCoupling/>\n  </Thermal>"},
        {"custom tasks", 11,
         [](RunSettings &r) {
             // Tasks are linked forwards, unlike the cracks: firstTask is the head of the chain
             // and leads to the next one. Writing from currentTask would lose "A".
             r.firstTask = std::make_shared<GenericCustomTask>("A");
             r.firstTask->setNextTask(std::make_shared<GenericCustomTask>("B"));
             r.currentTask = r.firstTask->nextTask();
         },
         "<CustomTasks>\n    <Schedule name='A'>\n    </Schedule>\n  \n    <Schedule name='B'>\n    </Schedule>\n"
         "  </CustomTasks>"},
        {"FEA temperature", 0,
         [](RunSettings &r) { r.feaDeltaTemp = "t * 2 > \"a b\""; r.refTemp = 5; },
         "<Thermal>\n    <Temperature>t*2>&quot;a b&quot;</Temperature>\n    <StressFreeTemp>5</StressFreeTemp>\n"
         "  </Thermal>"},
        {"FEA grid requests", 0,
         [](RunSettings &r) {
             r.periodic = 3;
             // These flags decide whether an attribute appears, and the values are stored apart
             // from them. The x slope is flagged but not given a value, so it is written as 0,
             // while the y delta is not flagged and is missing from the output.
             r.periodicDelta[0] = r.periodicSlope[0] = r.periodicSlope[1] = true;
             r.theDelta[0] = 0.5;
             // The second slope belongs to y, where the attribute is called shear instead of
             // slope.
             r.theSlope[1] = 2;
             r.cracktipKey = "P1";
             r.resequenceKey = "";
             r.resequenceX = 1;
             r.resequenceY = 2;
         },
         "<GridBCs>\n    <Cracktip keypt='P1'/>\n    <Periodic dof='x' delta='0.5' slope='0'/>\n"
         "    <Periodic dof='y' shear='2'/>\n    <Resequence x='1' y='2'/>\n  </GridBCs>"},
    };
    for (const Case &c : cases) {
        // A new driver for each case keeps one case's settings out of the next.
        CommandDriver driver(c.np);
        c.set(driver.run());
        // The output is written straight from the run state, with no commands interpreted, so a
        // failure points to the writing and not to the reading of a command.
        driver.server->writeXML();
        const QString &output = driver.window.output;
        EXPECT_TRUE(output.contains(QString::fromUtf8(c.written))) << c.name << "\n" << output.toStdString();
        // Finding the piece does not show that the rest around it is sound, so the whole output is
        // parsed as well. This would catch an unescaped "<" in a damping function, for instance.
        const QString problem = xmlWellFormednessError(output);
        EXPECT_TRUE(problem.isNull()) << c.name << ": " << problem.toStdString();
    }
}

// The solver reads its input with a validating XML parser; one check with another parser than
// ours makes sure "well-formed" means what it says.
TEST_F(SolverInput, XmllintAcceptsTheSolverInput)
{
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    // A missing tool fails the test instead of skipping it, so the check cannot drop out
    // unnoticed.
    ASSERT_FALSE(xmllint.isEmpty()) << "xmllint (Debian package libxml2-utils) is needed";
    const QString output = solverInputOf(readFile(goldenFolder() + QStringLiteral("/sections.kvcmd")), "sections");
    const QString path = TestEnvironment::makeTempFolder() + QStringLiteral("/input.xml");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(output.toUtf8());
    // Closing the file writes out what is still buffered; the other process could otherwise read
    // an incomplete text.
    file.close();

    QProcess lint;
    // The options suppress the printed copy and forbid network access. Validation is not asked
    // for, so the DTD named in the DOCTYPE need not exist.
    lint.start(xmllint, {QStringLiteral("--noout"), QStringLiteral("--nonet"), path});
    // There is no time limit, and the result is also false when the program could not be started,
    // in which case the exit code would mean nothing.
    ASSERT_TRUE(lint.waitForFinished(-1));
    EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().toStdString();
}

TEST(PrintedOutput, KeepsPrintedTextFitForAComment)
{
    // The pieces stand for separate prints of one run and shown for their comment text, piece by
    // piece. The closing depends on how the last piece ended.
    struct Case
    {
        const char *name;
        QStringList pieces;
        QStringList shown;
        const char *closing;
    };
    // An XML comment must not contain two dashes in a row or end in one, so a space goes between
    // them: "a--b" becomes "a- -b" and "--->" becomes "- - ->". If the last text has no line end,
    // the closing supplies one, which also keeps a last dash away from the end mark. Characters
    // that XML forbids, among them half of a surrogate pair, are replaced by U+FFFD; a complete
    // pair stays.
    const Case cases[] = {
        {"plain lines", {"a\n", "b\n"}, {"a\n", "b\n"}, "-->\n"},
        {"no line end at the end", {"a"}, {"a"}, "\n-->\n"},
        {"two dashes", {"a--b\n"}, {"a- -b\n"}, "-->\n"},
        {"three dashes", {"--->\n"}, {"- - ->\n"}, "-->\n"},
        {"dashes across two prints", {"a-", "-b"}, {"a-", " -b"}, "\n-->\n"},
        {"a last dash", {"a-"}, {"a-"}, "\n-->\n"},
        {"comment marks", {"<!-- x -->\n"}, {"<!- - x - ->\n"}, "-->\n"},
        {"characters XML does not allow", {QString::fromUtf16(u"a\u0001b\uFFFE\n")}, {QString::fromUtf16(u"a\uFFFDb\uFFFD\n")}, "-->\n"},
        {"a lone surrogate", {QString(QChar(0xD800)) + u'x'}, {QString(QChar(0xFFFD)) + u'x'}, "\n-->\n"},
        {"a surrogate pair stays", {QString::fromUtf8("\xF0\x9F\x98\x80\n")}, {QString::fromUtf8("\xF0\x9F\x98\x80\n")},
         "-->\n"},
    };
    for (const Case &c : cases) {
        // One object takes the pieces of a case in order, because it has to remember how the
        // previous one ended. After "a-" the piece "-b" becomes " -b"; seen alone it would need no
        // space.
        PrintedOutput printed;
        QStringList shown;
        for (const QString &piece : c.pieces)
            shown << printed.commentSafe(piece);
        EXPECT_EQ(shown, c.shown) << c.name;
        EXPECT_EQ(printed.opening(), "<!--\n") << c.name;
        EXPECT_EQ(printed.closing(), QString::fromUtf8(c.closing)) << c.name;
        // The comment is put in front of a small root element, since a comment alone is not a
        // well-formed document.
        const QString xml = printed.opening() + shown.join(QString()) + printed.closing() + QStringLiteral("<a/>");
        EXPECT_TRUE(xmlWellFormednessError(xml).isNull()) << c.name << ": " << xmlWellFormednessError(xml).toStdString();
    }

    PrintedOutput nothing;
    // An empty print does not count as printing, so there is no opening or closing and no empty
    // comment is written.
    EXPECT_TRUE(nothing.commentSafe(QString()).isEmpty());
    EXPECT_FALSE(nothing.any());
    EXPECT_TRUE(nothing.opening().isEmpty());
    EXPECT_TRUE(nothing.closing().isEmpty());
}

// Whatever a run prints, echoes or warns lands between the DOCTYPE and the root element, and
// the solver input must stay well-formed.
TEST_F(SolverInput, WhatARunPrintsStaysInOneComment)
{
    // "Dump parsed" echoes the commands that follow it, so the text of WriteLine appears twice,
    // and its "-->" is broken up both times. Write leaves the line open after "a-", so the next
    // echo continues on that line. The last command causes a warning, which goes into the same
    // comment.
    const QString output = solverInputOf(
        "Dump parsed\nWriteLine \"<Body mat='1'/> & --> too\"\nWrite \"a-\"\nDump loud\n", "printing");
    EXPECT_TRUE(output.contains("'>\n<!--\n[PARCED COMMAND]:WriteLine, \"<Body mat='1'/> & - -> too\"\n"
                                "<Body mat='1'/> & - -> too\n"))
        << output.toStdString();
    // The warning ends its own line, so the end mark follows directly, without an extra line end.
    EXPECT_TRUE(output.contains("a-[PARCED COMMAND]:Dump, loud\nWarning: unknown option in <dump> command:\n"
                                "\tDump, loud\n-->\n<ZVQFEAInput version='3'>"))
        << output.toStdString();

    // nothing printed, no comment
    const QString quiet = solverInputOf("Title quiet\n", "quiet");
    EXPECT_TRUE(quiet.contains("TarvekMPM.dtd'>\n<ZVQFEAInput version='3'>")) << quiet.toStdString();

    // a Clear after printing leaves an empty comment, still well-formed
    solverInputOf("WriteLine 1\nClear\n", "cleared");
}

TEST_F(SolverInput, TheDescriptionAndTheEntities)
{
    // The Entity commands are mixed with the Comment commands to show that each kind is gathered
    // in its own place. The entities go into the DOCTYPE and the comments into the description,
    // whatever their order in the text.
    const QString output = solverInputOf("Comment a, b\nEntity x, 1\nComment \"c\"\n"
                                         "Entity y, 2\nEntity x, 3\nName \"O'Neil <ed>\"\n",
                                         "description");
    // a later Entity of the same name replaces the text; quotes and "%" keep the declaration whole
    EXPECT_TRUE(output.contains("SYSTEM '/dtd/TarvekMPM.dtd'\n[\n  <!ENTITY x \"3\">\n  <!ENTITY y \"2\">\n]>\n"))
        << output.toStdString();
    // The lines for title and user name come first, and the title line is there although no title
    // was given. In the name the apostrophe and "<" are escaped, while ">" may stand as it is in
    // XML text. The comments keep their order.
    EXPECT_EQ(elementText(output, "Description"),
              "\nTitle: \nUser Name: O&apos;Neil &lt;ed>\nComment: a, b\nComment: c\n    ");

    // The argument evaluates to: say "hi" 100%. Inside a declaration a double quote would end the
    // value and a "%" would begin a parameter entity reference, so they are written as the
    // character references 34 and 37.
    const QString quoted = solverInputOf("Entity x, \"say \"&quote&\"hi\"&quote&\" 100%\"\n", "quoted entity");
    EXPECT_TRUE(quoted.contains("<!ENTITY x \"say &#34;hi&#34; 100&#37;\">")) << quoted.toStdString();

    // a DTD path with a single quote in it is written in double quotes
    BinaryPathResolver::install([](const QString &) { return QStringLiteral("/home/bob/Bob's files/mpm.dtd"); });
    // A system literal in XML has no way to escape its own delimiter, so the writer has to change
    // the kind of quote to suit the path.
    const QString quotedPath = solverInputOf("Title x\n", "quoted path");
    EXPECT_TRUE(quotedPath.contains("SYSTEM \"/home/bob/Bob's files/mpm.dtd\">")) << quotedPath.toStdString();
    // without a resolution the path is empty
    BinaryPathResolver::install(nullptr);
    EXPECT_TRUE(solverInputOf("Title x\n", "no path").contains("SYSTEM ''>"));
}

TEST_F(SolverInput, HeaderAndXMLDataCommands)
{
    // Header and XMLData take the lines that follow as raw text, so a missing end command is
    // reported with the opening command. A material block needs a name that is not used yet,
    // because materials are looked up by name. The second block named m1 is refused although its
    // text differs from the first.
    runInterpretCases({
        {"header without end", "Header\nsome text\n", "", "No matching EndHeader command was found", "Header"},
        {"xmldata without end", "XMLData\n<a/>\n", "", "No matching EndXMLData was found", "XMLData"},
        {"unknown section", "XMLData nowhere\n<a/>\nEndXMLData\n", "", "Unknown type of XML data element",
         "XMLData, nowhere"},
        {"material without ID", "XMLData material\n<a/>\nEndXMLData\n", "",
         "XML material element needs to provide the material name", nullptr},
        {"duplicate material ID",
         "XMLData material, m1\n<a/>\nEndXMLData\nXMLData material, m1\n<b/>\nEndXMLData\n", "",
         "Duplicate material ID in XML material element.", nullptr},
        {"entity needs a text", "Entity x\n", "", "<Entity> command needs more than 1 arguments.", nullptr},
        {"section words in any case", "XMLData END\n<Note/>\nEndXMLData\nXMLData End\n<Note2/>\nEndXMLData\n", "",
         nullptr, nullptr},
    });

    // two blocks for one section are joined by one line end; the default section is "end"
    const QString output = solverInputOf("XMLData\n  <A/>\nEndXMLData\nXMLData end\n  <B/>\nEndXMLData\n", "end");
    // Comparing the end of the output fixes the place of this section too: behind the mesh and
    // directly before the end of the root element.
    EXPECT_TRUE(output.endsWith("  </MPMHeader>\n\n  <Mesh output='file'>\n  </Mesh>\n  <A/>\n  <B/>\n\n</ZVQFEAInput>"))
        << output.toStdString();
}

TEST_F(SolverInput, ReadySolverInputIsPassedThrough)
{
    // The 12 in this header is the type that "done" must report in the cases below, although no
    // command sets it.
    const QString header = QStringLiteral("<Header>\n<Analysis>12</Analysis>\n</Header>\n");
    struct Case
    {
        const char *name;
        QString text;
        bool validation;
        QString output; ///< null: the text unchanged
        int processors;  ///< 0: none set
    };
    // The internal subset declares an entity, so the cases can show that replacing the DTD path
    // leaves the declarations around it alone.
    const QString doctype = QStringLiteral("<?xml version='1.0'?>\n<!DOCTYPE ZVQFEAInput SYSTEM \"old.dtd\" [\n"
                                           "  <!ENTITY a \"1\">\n]>\n<ZVQFEAInput>");
    // The path is replaced only while validation is switched on, and a text without a DOCTYPE does
    // not get one. A processor count is taken from a comment and needs to be at least 1. The
    // comment may even lack its end mark, so "<!--processors 3" at the very end of the text still
    // counts. The comment itself stays in the output.
    const Case cases[] = {
        {"unchanged without validation", doctype + header + "</ZVQFEAInput>\n", false, QString(), 0},
        {"the DTD path replaced", doctype + header + "</ZVQFEAInput>\n", true,
         "<?xml version='1.0'?>\n<!DOCTYPE ZVQFEAInput SYSTEM '/dtd/TarvekMPM.dtd' [\n  <!ENTITY a \"1\">\n]>\n"
         "<ZVQFEAInput>" + header + "</ZVQFEAInput>\n",
         0},
        {"without a DOCTYPE", "<?xml version='1.0'?>\n<ZVQFEAInput>" + header + "</ZVQFEAInput>\n", true, QString(), 0},
        {"processors", "<?xml version='1.0'?>\n<!--processors 6-->\n<ZVQFEAInput>" + header + "</ZVQFEAInput>\n", false,
         QString(), 6},
        {"processors without an end", "<?xml version='1.0'?>\n<ZVQFEAInput>" + header + "</ZVQFEAInput><!--processors 3",
         false, QString(), 3},
        {"no processors below 1", "<?xml version='1.0'?>\n<!--processors 0-->\n<ZVQFEAInput>" + header + "</ZVQFEAInput>\n",
         false, QString(), 0},
    };
    for (const Case &c : cases) {
        // The preference has to be set before the run, which reads it while passing the text
        // through. Each case sets it, so none depends on the one before.
        UserDefaults::standard().setValue(QStringLiteral("DTD Validation"), c.validation);
        Interpretation run;
        run.run(c.text);
        EXPECT_TRUE(run.window.errors.isEmpty()) << c.name;
        EXPECT_EQ(run.window.output, c.output.isNull() ? c.text : c.output) << c.name;
        EXPECT_EQ(run.window.done, QList<int>{AnalysisType::ThreeDMPM}) << c.name;
        // The window is told about processors once when there is a usable number, and not at all
        // otherwise.
        EXPECT_EQ(run.window.calls.count("processors"), c.processors > 0 ? 1 : 0) << c.name;
    }
    // Preferences outlive this test, so the value is removed for the tests that follow. The loop
    // has no check that ends the test early, so this line is reached even after a failure.
    UserDefaults::standard().removeValue(QStringLiteral("DTD Validation"));
}

TEST(SolverInputText, FindAnalysis)
{
    const QString missing = "No <Analysis> command could be found in the <Header>.";
    const QString notANumber = "The <Analysis> element in the <Header> does not hold an analysis type number.";
    struct Case
    {
        const char *text;
        int result;
        QString problem;
    };
    // A negative result is the location of the tag to blame. The first line takes 8 characters, so
    // Header stands at 8 and Analysis behind it at 16; with "</Header>" in front, Header moves to
    // 17. If Header is missing the result is -1. The whole Analysis element has to lie inside the
    // header: when its end tag comes after "</Header>", the result is -16. Tags are compared with
    // case.
    const Case cases[] = {
        {"<?xml?>\n<Header><Analysis>10</Analysis></Header>", 10, QString()},
        {"<?xml?>\n<Header><Analysis> 2 </Analysis></Header>", 2, QString()},
        {"<?xml?>\n<Head/>", -1, missing},
        {"<?xml?>\n<Header><Analysis>10</Analysis>", -8, missing},
        {"<?xml?>\n</Header><Header><Analysis>10</Analysis>", -17, missing},
        {"<?xml?>\n<Header></Header><Analysis>10</Analysis>", -8, missing},
        {"<?xml?>\n<Header><Analysis>10</Header></Analysis>", -16, missing},
        // what would have been read as 0 (a plane strain FEA) or as a location
        {"<?xml?>\n<Header><Analysis>mpm</Analysis></Header>", -16, notANumber},
        {"<?xml?>\n<Header><Analysis></Analysis></Header>", -16, notANumber},
        {"<?xml?>\n<Header><Analysis>10x</Analysis></Header>", -16, notANumber},
        {"<?xml?>\n<Header><Analysis>-5</Analysis></Header>", -16, notANumber},
        {"<?xml?>\n<Header><analysis>10</analysis></Header>", -8, missing},
    };
    for (const Case &c : cases) {
        QString problem;
        EXPECT_EQ(RunServer::findAnalysis(QString::fromUtf8(c.text), &problem), c.result) << c.text;
        EXPECT_EQ(problem, c.problem) << c.text;
    }

    // the window is told at the location of the tag
    Interpretation run;
    // The first line takes 22 characters with its line end and "<Header>" takes 8, so the Analysis
    // tag stands at 30. The window receives this as a positive location.
    run.run("<?xml version='1.0'?>\n<Header><Analysis>plane strain</Analysis></Header>\n");
    ASSERT_EQ(run.window.errors.size(), 1);
    EXPECT_EQ(run.window.errors[0].message, "Undefined analysis type.");
    // The text that normally shows the command carries the detailed reason here, since no command
    // was involved.
    EXPECT_EQ(run.window.errors[0].command, notANumber);
    EXPECT_EQ(run.window.errors[0].location, 30);
    EXPECT_EQ(run.window.done, QList<int>{-1});
    // The type is looked up before anything is passed on, so a text that is refused leaves no
    // partial output.
    EXPECT_TRUE(run.window.output.isEmpty());
}

TEST(SolverInputText, FixDOCTYPE)
{
    const QString path = "/d/new.dtd";
    struct Case
    {
        const char *text;
        const char *fixed; ///< null: unchanged
    };
    // Only a quoted path directly in the DOCTYPE is replaced; it comes back in single quotes with
    // one space before it, while the rest keeps its form. The ">" in 'x>y' lies inside a quoted
    // value and does not end the declaration. A path without quotes, a quote that is not closed
    // and a declaration without an end leave the text as it was, because the extent of the path or
    // the declaration is not certain.
    const Case cases[] = {
        {"<!DOCTYPE A SYSTEM 'old.dtd'><A/>", "<!DOCTYPE A SYSTEM '/d/new.dtd'><A/>"},
        {"<!DOCTYPE A SYSTEM   \"old.dtd\"\n><A/>", "<!DOCTYPE A SYSTEM '/d/new.dtd'\n><A/>"},
        {"<!DOCTYPE A SYSTEM 'old.dtd' [<!ENTITY b 'x>y'>]><A/>", "<!DOCTYPE A SYSTEM '/d/new.dtd' [<!ENTITY b 'x>y'>]><A/>"},
        // the SYSTEM of an entity in the internal subset is not the DTD's
        {"<!DOCTYPE A [<!ENTITY b SYSTEM 'b.xml'>]><A/>", nullptr},
        {"<A/>", nullptr},
        {"<!DOCTYPE A><A SYSTEM='x'/>", nullptr},
        {"<!DOCTYPE A SYSTEM old.dtd><A/>", nullptr},
        {"<!DOCTYPE A SYSTEM 'old.dtd><A/>", nullptr},
        {"<!DOCTYPE A SYSTEM 'old.dtd' [<!ENTITY b 'x'>", nullptr},
    };
    for (const Case &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        // For an unchanged case the expected text is the input itself, so any stray edit would
        // show.
        EXPECT_EQ(RunServer::fixDOCTYPE(text, path), c.fixed ? QString::fromUtf8(c.fixed) : text) << c.text;
    }
}
