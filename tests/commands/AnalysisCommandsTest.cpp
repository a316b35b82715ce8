// The analysis setup commands: analysis and element types, consistent units, the description
// and the processor count.
#include "CommandDriver.h"
#include "RecordingController.h"

#include "commands/AnalysisType.h"

#include <gtest/gtest.h>

namespace {

/// The text of the first <tag> element of an output, or none.
QString firstElement(const QString &xml, const char *tag)
{
    const QString open = u'<' + QString::fromLatin1(tag) + u'>';
    // The closing ">" is part of the search text, so an opening tag with attributes is not found.
    const qsizetype from = xml.indexOf(open);
    const qsizetype to = xml.indexOf(QStringLiteral("</") + QString::fromLatin1(tag) + u'>', from);
    // For "<Analysis>10</Analysis>" the tag is 10 characters long, from is 0 and to is 12, so
    // mid(10, 2) yields "10". A missing opening or closing tag gives a null string, which compares
    // equal to an empty one.
    return from < 0 || to < 0 ? QString() : xml.mid(from + open.size(), to - from - open.size());
}

} // namespace

// Runs whole scripts and checks both the type handed to the window and the one written to the
// output. A refused type, or an Analysis command that comes too late, must give its exact message.
TEST(AnalysisCommands, AnalysisTypes)
{
    struct Case
    {
        const char *command;
        // The type without the spin part: code 113 is expected as 13 with spin set, just as the
        // words ending in "+ps" give the plain MPM type plus the spin element.
        int type;
        bool spin;
    };
    const Case cases[] = {
        {"Analysis \"plane strain\"", 0, false},
        {"Analysis \"Plane Stress FEA\"", 1, false},
        {"Analysis \"axisymmetric\"", 2, false},
        {"Analysis \"plane strain mpm\"", 10, false},
        {"Analysis \"axisymmetric mpm\"", 13, false},
        {"Analysis 113", 13, true},
        {"Analysis \"3D MPM+PS\"", 12, true},
        {"Analysis \"plane stress mpm+ps\"", 11, true},
        {"Analysis 110", 10, true},
        // the later of two Analysis commands holds while nothing locked the type
        {"Analysis 113\nAnalysis 12", 12, false},
        {"Title t\nName n\nComment c\nEntity e, 1\nConsistentUnits\nAnalysis 0", 0, false},
    };
    for (const Case &c : cases) {
        // A new Interpretation for each case keeps a type, a lock or output from reaching the next
        // one.
        Interpretation run;
        run.run(QString::fromUtf8(c.command) + u'\n');
        EXPECT_TRUE(run.window.errors.isEmpty()) << c.command << ": " << run.firstError().toStdString();
        // Comparing with a one-element list also fails when the type is reported twice or not at
        // all.
        EXPECT_EQ(run.window.done, QList<int>{c.type}) << c.command;
        EXPECT_EQ(firstElement(run.window.output, "Analysis"), QString::number(c.type)) << c.command;
        EXPECT_EQ(run.window.output.contains("<TrackParticleSpin/>"), c.spin) << c.command;
    }

    // A row holds a name, the script, the text expected to be printed, the error message and,
    // where given, the offending command with its arguments joined by commas, so "Analysis 9"
    // becomes "Analysis, 9". A null pointer leaves the error or the command out. An Archive
    // command, or an element given with the type, is enough to bar a later Analysis.
    runInterpretCases({
        {"nine", "Analysis 9\n", "", "Analysis type (1st parameter) not recognized.", "Analysis, 9"},
        {"three", "Analysis 3\n", "", "Analysis type (1st parameter) not recognized.", nullptr},
        {"a spin code too far", "Analysis 114\n", "", "Analysis type (1st parameter) not recognized.", nullptr},
        {"a word", "Analysis \"plane mpm\"\n", "", "Analysis type (1st parameter) not recognized.", nullptr},
        {"after an MPM command", "Archive \"a\"\nAnalysis 0\n", "",
         "'Analysis' command not allowed. It must come earlier and there can only be one.", nullptr},
        {"after an element", "Analysis 0, 1\nAnalysis 1\n", "",
         "'Analysis' command not allowed. It must come earlier and there can only be one.", nullptr},
        {"MPM command in FEA", "Analysis 0\nArchive \"a\"\n", "", "The 'Archive' command can only be used for MPM analyses.",
         nullptr},
    });
}

TEST(AnalysisCommands, ElementTypes)
{
    // An MPM type without an element takes the element its grid allows (the 4-node
    // quadrilateral in 2D, the 8-node brick in 3D); FEA takes none.
    {
        CommandDriver driver;
        ASSERT_TRUE(driver.perform({"Analysis 10"}));
        EXPECT_EQ(driver.run().lnameEl, 2);
        // The default element does not lock the type, which is why a second Analysis command may
        // still follow, whereas an element named in the script bars it.
        EXPECT_FALSE(driver.run().npLocked);
    }
    {
        CommandDriver driver;
        ASSERT_TRUE(driver.perform({"Analysis 112"}));
        // Code 112 is type 12 with particle spin, and the spin part does not change the default
        // element.
        EXPECT_EQ(driver.run().lnameEl, 7);
    }
    {
        CommandDriver driver;
        ASSERT_TRUE(driver.perform({"Analysis 0"}));
        // 0 means that no element has been chosen yet.
        EXPECT_EQ(driver.run().lnameEl, 0);
    }

    struct Case
    {
        const char *name;
        // An initializer_list does not own its array. The arrays live as long as the local cases
        // table, so a Case must not be kept beyond the test.
        std::initializer_list<const char *> lines;
        int element; ///< the element type afterwards
        const char *error;
    };
    const char *refused = "Element type not allowed or incompatible with other elements.";
    // A known element that is refused is stored all the same: after "Element 1" and "Element 8"
    // the run holds 8 along with the error. An unknown number such as 9 is rejected earlier and
    // leaves the value at 0.
    const Case cases[] = {
        {"FEA quadratic", {"Analysis 0", "Element 3"}, 3, nullptr},
        {"FEA compatible", {"Analysis 1", "Element 1", "Element 5"}, 5, nullptr},
        {"FEA incompatible", {"Analysis 1", "Element 1", "Element 8"}, 8, refused},
        {"FEA brick", {"Analysis 2", "Element 7"}, 7, refused},
        {"MPM quadrilateral", {"Analysis 11", "Element 2"}, 2, nullptr},
        {"MPM triangle", {"Analysis 11", "Element 1"}, 1, refused},
        {"MPM brick in 2D", {"Analysis 11", "Element 7"}, 7, refused},
        {"3D brick", {"Analysis 12", "Element 7"}, 7, nullptr},
        {"3D brick given with the type", {"Analysis 12 7"}, 7, nullptr},
        {"3D quadrilateral", {"Analysis 12", "Element 2"}, 2, refused},
        {"the Analysis command's second argument", {"Analysis 0 6"}, 6, nullptr},
        {"unknown", {"Analysis 0", "Element 9"}, 0, "Element type (2nd parameter) is not valid."},
    };
    for (const Case &c : cases) {
        CommandDriver driver;
        // The result of perform is ignored because the table mixes accepted and refused elements;
        // the error text below tells them apart.
        driver.perform(c.lines);
        // A null error in the table means that no message is expected, so the driver's error must
        // be empty.
        EXPECT_EQ(driver.error(), c.error ? QString::fromUtf8(c.error) : QString()) << c.name;
        EXPECT_EQ(driver.run().lnameEl, c.element) << c.name;
    }

    // words in any case; an element locks the type
    runInterpretCases({
        {"word", "Analysis \"plane strain\", \"8 Node Quadrilateral\"\nAnalysis 1\n", "",
         "'Analysis' command not allowed. It must come earlier and there can only be one.", nullptr},
        {"unknown word", "Analysis 0\nElement \"quadrilateral\"\n", "", "Element type (2nd parameter) is not valid.",
         nullptr},
    });
}

// Checks the units element, the effect on written times, and the rules on argument count and
// position.
TEST(AnalysisCommands, ConsistentUnits)
{
    struct Case
    {
        const char *command;
        const char *units;
    };
    // Without arguments the units are m, kg and s; given names are written in lower case, so "MM,
    // G, Ms" becomes mm, g and ms. The start time step stays 1e+15 here, while the archive tests,
    // which set no units, see it converted to 1e+12.
    const Case cases[] = {
        {"ConsistentUnits", "<ConsistentUnits length='m' mass='kg' time='s'/>"},
        {"ConsistentUnits MM, G, Ms", "<ConsistentUnits length='mm' mass='g' time='ms'/>"},
        {"ConsistentUnits micron, ug, us", "<ConsistentUnits length='micron' mass='ug' time='us'/>"},
    };
    for (const Case &c : cases) {
        Interpretation run;
        run.run(QString::fromUtf8(c.command) + u'\n');
        EXPECT_TRUE(run.window.output.contains(QString::fromUtf8(c.units))) << c.command;
        // consistent units: times are written as given
        EXPECT_TRUE(run.window.output.contains("<TimeStep>1e+15</TimeStep>")) << c.command;
    }

    // Two arguments are an error, but a fourth only brings a warning and the first three still
    // count. "Analysis 10, 2" names an element and so locks the type, which makes the units
    // command too late.
    runInterpretCases({
        {"two arguments", "ConsistentUnits m, kg\n", "", "ConsistentUnits command must have 0 or 3 arguments", nullptr},
        {"a second one", "ConsistentUnits\nConsistentUnits\n", "", "Only one 'ConsistentUnits' command is allowed.", nullptr},
        {"after the type is locked", "Analysis 10, 2\nConsistentUnits\n", "",
         "'ConsistentUnits' command should come before analysis command.", nullptr},
        {"length", "ConsistentUnits ft, kg, s\n", "",
         "Length (#1) in ConsistentUnits command must be km, m, dm cm, mm um (or microns), or nm.", nullptr},
        {"mass", "ConsistentUnits m, lb, s\n", "", "Mass (#1) in ConsistentUnits command must be kg, g, mg, or ug.",
         nullptr},
        {"time", "ConsistentUnits m, kg, min\n", "",
         "Time (#3) in ConsistentUnits command must be s (or sec), ms (or msec), or us.", nullptr},
        {"more arguments are a warning", "ConsistentUnits m, kg, s, x\n",
         "Warning: <ConsistentUnits> command has more than expected 3 arguments.\n\tConsistentUnits, m, kg, s, x\n",
         nullptr, nullptr},
    });
}

TEST(AnalysisCommands, DescriptionAndProcessors)
{
    Interpretation run;
    run.run("Title\nTitle \"Beam\", extra\nName \"Ann\"\nComment a, b\nComment\nComment 1+1\n");
    // Two Title commands leave one title line, while the three Comment commands add a line each.
    // Arguments are evaluated and rejoined, so "1+1" becomes 2 and "a, b" stays a list. The
    // trailing spaces are the indentation of the closing tag.
    EXPECT_EQ(firstElement(run.window.output, "Description"),
              "\nTitle: Beam\nUser Name: Ann\nComment: a, b\nComment: \nComment: 2\n    ");
    // only the Title with an extra argument warns; Comment takes any number
    EXPECT_EQ(run.window.printed(),
              "Warning: <Title> command has more than expected 1 arguments.\n\tTitle, Beam, extra\n");

    Interpretation processors;
    processors.run("Processors 4\n");
    // The processor count reaches the window as a single recorded call.
    EXPECT_EQ(processors.window.calls.count("processors"), 1);
    runInterpretCases({{"processors needs a count", "Processors\n", "", "<Processors> command needs more than 0 arguments.",
                        nullptr}});
}
