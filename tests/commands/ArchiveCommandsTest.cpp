// The archiving commands: archive root and times, the flag strings of ToArchive with their
// bit-set characters, global archiving and the FEA output flags.
#include "CommandDriver.h"
#include "RecordingController.h"

#include <gtest/gtest.h>

// Each flag is one character at a fixed position, and "Y" switches a plain quantity on. Histories
// and tractions share positions in groups: a character there holds one bit for each member, except
// that the first member alone is written as "Y".
TEST(ArchiveCommands, FlagStrings)
{
    struct Case
    {
        const char *name;
        std::initializer_list<const char *> lines;
        const char *mpmOrder;
        const char *crackOrder;
    };
    // Histories 1 to 4 set bits 1, 2, 4 and 8 on 0x30, so 1 and 2 give 0x33, "3", and 3 and 4 give
    // 0x3C, "<", which is written as "|". The later groups hold five members on a base of 0x20:
    // histories 5 and 9 give 0x20 + 1 + 16 = 0x31, "1", and tractions 1 and 3 give 0x25, "%".
    const Case cases[] = {
        {"start values", {}, "iYYYYNNNNNNNNNNNNNNNNN", "iYNNN"},
        {"the first ToArchive drops the defaults", {"ToArchive"}, "iYNNNNNNNNNNNNNNNNNNNNNNN", "iYNNNNN"},
        {"velocity and stress", {"ToArchive velocity Stress"}, "iYYYNNNNNNNNNNNNNNNNNNNNN", "iYNNNNN"},
        {"plain positions", {"ToArchive workenergy temperature PlasticEnergy shearcomponents strainenergy"},
         "iYNNNNNYYYNYYNNNNNNNNNNNN", "iYNNNNN"},
        {"more positions", {"ToArchive plasticstrain porepressure heatenergy elementcrossings rotstrain damagenormal lp wp size"},
         "iYNNNYNNNNNNNNYYYYYYYNNNY", "iYNNNNN"},
        {"history 1", {"ToArchive history1"}, "iYNNNNNNNNNNNYNNNNNNNNNNN", "iYNNNNN"},
        {"histories 1 and 2", {"ToArchive history1 history2"}, "iYNNNNNNNNNNN3NNNNNNNNNNN", "iYNNNNN"},
        {"histories 3 and 4 are made safe", {"ToArchive history3 history4"}, "iYNNNNNNNNNNN|NNNNNNNNNNN", "iYNNNNN"},
        {"history 5", {"ToArchive history5"}, "iYNNNNNNNNNNNNNNNNNNNYNNN", "iYNNNNN"},
        {"histories 6 and 7 are made safe", {"ToArchive history6 history7"}, "iYNNNNNNNNNNNNNNNNNNNfNNN", "iYNNNNN"},
        {"histories 5 and 9", {"ToArchive history5 history9"}, "iYNNNNNNNNNNNNNNNNNNN1NNN", "iYNNNNN"},
        {"histories 10 to 19", {"ToArchive history10 history14 history16 history19"}, "iYNNNNNNNNNNNNNNNNNNNN12N",
         "iYNNNNN"},
        {"two commands add up", {"ToArchive history1", "ToArchive history2"}, "iYNNNNNNNNNNN3NNNNNNNNNNN", "iYNNNNN"},
        {"a bit added to a safe character", {"ToArchive history6 history7", "ToArchive history9"},
         "iYNNNNNNNNNNNNNNNNNNNvNNN", "iYNNNNN"},
        {"crack quantities", {"ToArchive jintegral stressintensity czmdisp traction6"}, "iYNNNNNNNNNNNNNNNNNNNNNNN",
         "iYYYYNY"},
        {"tractions", {"ToArchive traction1 traction3 traction10"}, "iYNNNNNNNNNNNNNNNNNNNNNNN", "iYNNN%0"},
    };
    for (const Case &c : cases) {
        // The driver starts afresh for each case, so the row without commands sees the untouched
        // start values. The first ToArchive replaces those, and later ones add to what is there.
        CommandDriver driver;
        EXPECT_TRUE(driver.perform(c.lines)) << c.name << ": " << driver.error().toStdString();
        EXPECT_EQ(driver.run().mpmOrder, QString::fromUtf8(c.mpmOrder)) << c.name;
        EXPECT_EQ(driver.run().crackOrder, QString::fromUtf8(c.crackOrder)) << c.name;
    }

    // An unknown word stops at once: the plain positions before it stay set, the bit sets are
    // not written back.
    CommandDriver driver;
    // The unknown word comes last on purpose, so that both a plain flag and a history bit have
    // been read when the command stops.
    EXPECT_FALSE(driver.perform({"ToArchive velocity history1 speed"}));
    EXPECT_EQ(driver.error(), "Unknown option for MPM archiving (speed).");
    EXPECT_EQ(driver.run().mpmOrder, "iYYNNNNNNNNNNNNNNNNNNNNNN");

    // The number in a row is the analysis type the commands run under, here 0 for FEA.
    runCommandCases({
        {"ToArchive in FEA", 0, {"ToArchive velocity"}, "The 'ToArchive' command can only be used for MPM analyses."},
    });
}

TEST(ArchiveCommands, RootAndTimes)
{
    // The expected text is a fragment of the output, and what follows a value can matter: an
    // ArchiveTime directly followed by the archive order proves that no first time was written.
    // Times are given in ms and written in s, so 2 becomes 0.002, but an entity is passed on
    // unconverted. A second ArchiveTime turns both into ArchiveGroup elements, each with its own
    // start and maxProps.
    runWrittenCases({
        {"empty root", "Archive \"\"\n", "<ArchiveRoot>results/data.</ArchiveRoot>"},
        {"a dot appended", "Archive \"out/run\"\n", "<ArchiveRoot>out/run.</ArchiveRoot>"},
        {"a dot kept", "Archive \"out/run.\"\n", "<ArchiveRoot>out/run.</ArchiveRoot>"},
        {"unique", "ArchiveUnique \"out/run\"\n", "<ArchiveRoot unique='1'>out/run.</ArchiveRoot>"},
        {"a later Archive is not unique", "ArchiveUnique \"a\"\nArchive \"b\"\n", "<ArchiveRoot>b.</ArchiveRoot>"},
        {"times with the root", "Archive \"a\", 2, 4\n",
         "<ArchiveTime>0.002</ArchiveTime>\n    <FirstArchiveTime>0.004</FirstArchiveTime>"},
        {"a negative interval is 0", "ArchiveTime -5\n", "<ArchiveTime>0</ArchiveTime>\n    <MPMArchiveOrder>"},
        {"no first time at 0", "ArchiveTime 1, 0, 3\n", "<ArchiveTime maxProps='3'>0.001</ArchiveTime>\n    <MPMArchiveOrder>"},
        {"an entity", "Entity t, 5\nArchiveTime t, \"&t;\"\n",
         "<ArchiveTime>&t;</ArchiveTime>\n    <FirstArchiveTime>&t;</FirstArchiveTime>"},
        {"two blocks", "ArchiveTime 1\nArchiveTime 2, 10, 4\n",
         "<Timing max='-0.001' step='1e+12'/>\n    <ArchiveRoot>results/data.</ArchiveRoot>\n"
         "    <ArchiveGroup time='0.001'/>\n    <ArchiveGroup time='0.002' maxProps='4' start='0.01'/>"},
        {"global time", "GlobalArchive \"sxx\"\nGlobalArchiveTime 100\n", "<GlobalArchiveTime>0.1</GlobalArchiveTime>"},
        {"global time alone is not written", "GlobalArchiveTime 100\n", "<CrackArchiveOrder>iYNNN</CrackArchiveOrder>\n  </MPMHeader>"},
    });

    // A number must be valid as a whole: "2.5x" is not read as 2.5, and as it names no entity
    // either, the command fails.
    runInterpretCases({
        {"Archive in FEA", "Analysis 0\nArchive \"a\"\n", "", "The 'Archive' command can only be used for MPM analyses.",
         nullptr},
        {"ArchiveTime in FEA", "Analysis 0\nArchiveTime 1\n", "",
         "The 'ArchiveTime' command can only be used for MPM analyses.", nullptr},
        {"neither number nor entity", "ArchiveTime 2.5x\n", "", "A parameter is neither a valid number nor a defined entity.",
         nullptr},
        {"root needed", "Archive\n", "", "<Archive> command needs more than 0 arguments.", nullptr},
    });
}

TEST(ArchiveCommands, GlobalArchive)
{
    // The block defines m1 as the first material, so a command naming m1 is written with material
    // number 1.
    const char *material = "XMLData material, m1\n<M/>\nEndXMLData\n";
    // The table row keeps only the pointer from c_str(), so this string must stay alive and
    // unchanged until the cases have run.
    const std::string withMaterial = std::string(material) + "GlobalArchive \"sxx\", m1\n";
    // What follows the quantity decides its meaning. One argument is a material or, for reactions
    // and heat, a negative boundary ID; two are a point in the plane; a third adds z and a fourth
    // the archive time, so 50 ms becomes 0.05.
    runWrittenCases({
        {"a type alone", "GlobalArchive \"kineticEnergy\"\n", "<GlobalArchive type='kineticEnergy'/>"},
        {"a material", withMaterial.c_str(), "<GlobalArchive type='sxx' material='1'/>"},
        {"a boundary ID", "GlobalArchive \"reactiony\", -2\n", "<GlobalArchive type='reactiony' material='-2'/>"},
        {"heat of a boundary", "GlobalArchive \"heatWatts\", -3\n", "<GlobalArchive type='heatWatts' material='-3'/>"},
        {"a tracer point", "GlobalArchive \"sxx\", 1, 2\n", "<GlobalArchive type='sxx' pt='1,2'/>"},
        {"a 3D tracer point and a time", "GlobalArchive \"sxx\", 1.5, 2, 0.25, 50\n",
         "<GlobalArchiveTime>0.05</GlobalArchiveTime>\n    <GlobalArchive type='sxx' pt='1.5,2,0.25'/>"},
    });

    // A boundary ID must be negative, so 2 is looked up as a material and not found. The same
    // happens to -2 after "reactionxy", which has ten characters and is not taken as a reaction.
    runInterpretCases({
        {"no such material", "GlobalArchive \"sxx\", m2\n", "", "Undefined material in 'GlobalArchive' command.", nullptr},
        {"a positive boundary", "GlobalArchive \"reactionx\", 2\n", "", "Undefined material in 'GlobalArchive' command.",
         nullptr},
        {"reaction needs nine characters", "GlobalArchive \"reactionxy\", -2\n", "",
         "Undefined material in 'GlobalArchive' command.", nullptr},
        {"a tracer point needs a number", "GlobalArchive \"sxx\", 1x, 2\n", "",
         "Invalid tracer particle position in 'GlobalArchive' command.", nullptr},
        {"in FEA", "Analysis 0\nGlobalArchive \"sxx\"\n", "",
         "The 'GlobalArchive' command can only be used for MPM analyses.", nullptr},
    });
}

TEST(ArchiveCommands, OutputFlags)
{
    struct Case
    {
        const char *name;
        const char *commands;
        const char *flags; ///< null: no Output element
    };
    // The six flags start as "YYYYNY" and each pair changes one of them. "forces, no" turns the
    // second to N and "energy, selected" the sixth to C. In the last row two commands add up:
    // reactivities sets the fifth to Y and nodal stresses the fourth to N.
    const Case cases[] = {
        {"none", "Analysis 0\n", nullptr},
        {"defaults", "Analysis 0\nOutput\n", "YYYYNY"},
        {"pairs", "Analysis 0\nOutput forces, no, energy, selected\n", "YNYYNC"},
        {"any case", "Analysis 0\nOutput Reactivities, YES\nOutput NodalStresses, No\n", "YYYNYY"},
    };
    for (const Case &c : cases) {
        Interpretation run;
        run.run(QString::fromUtf8(c.commands));
        EXPECT_TRUE(run.window.errors.isEmpty()) << c.name << ": " << run.firstError().toStdString();
        // Without an Output command the element must be absent altogether, not written with
        // default flags.
        if (c.flags)
            EXPECT_TRUE(run.window.output.contains(QStringLiteral("<Output>%1</Output>").arg(c.flags))) << c.name;
        else
            EXPECT_FALSE(run.window.output.contains(QStringLiteral("<Output>"))) << c.name;
    }

    runInterpretCases({
        {"in MPM", "Output forces, no\n", "", "The 'Output' command can only be used for FEA analyses.", nullptr},
        {"bad option", "Analysis 0\nOutput forces, maybe\n", "", "'Output' option must be 'yes', 'no', or 'selected'.",
         nullptr},
        {"bad quantity", "Analysis 0\nOutput strains, yes\n", "", "Unrecognized 'Output' option.", nullptr},
        {"an option missing", "Analysis 0\nOutput forces\n", "", "<Output> command needs more than 1 arguments.", nullptr},
    });
}

// The three characters that would break the XML are replaced by the ones with bit 0x40 added: "&"
// is 0x26 and becomes 0x66, "f". The lower bits stay as they were, so a later command can still
// add to them: "f" with bit 16 is 0x76, the "v" expected in FlagStrings.
TEST(ArchiveCommands, XmlSafe)
{
    EXPECT_EQ(RunServer::xmlSafe(u'&'), u'f');
    EXPECT_EQ(RunServer::xmlSafe(u'<'), u'|');
    EXPECT_EQ(RunServer::xmlSafe(u'>'), u'~');
    // Characters that need no replacement come back unchanged.
    EXPECT_EQ(RunServer::xmlSafe(u'3'), u'3');
}
