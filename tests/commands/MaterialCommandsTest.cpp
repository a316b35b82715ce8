// The Material command, the lines of a material block, and the friction and interface readers.
#include "RecordingController.h"

#include "commands/AnalysisType.h"
#include "inputmodel/CrackInput.h"
#include "inputmodel/MPMCracksInfo.h"
#include "inputmodel/materials/ImperfectInterface.h"
#include "inputmodel/materials/IsotropicMat.h"
#include "inputmodel/materials/Material.h"
#include "inputmodel/materials/Mooney.h"
#include "inputmodel/materials/TransIsotropic.h"
#include "inputmodel/materials/Viscoelastic.h"
#include "inputmodel/xml/XMLElement.h"

#include <gtest/gtest.h>

#include <deque>
#include <typeinfo>

namespace {

// The analysis type codes handed to Commands as np. A case names its code because the same input
// can mean different things: 5 makes an ImperfectInterface in FEA, while in MPM it is the code a
// Viscoelastic reports.
constexpr int fea = 1;
constexpr int mpm = 11;

/// The back end between the reset and the release of a run, driven one command at a time on
/// this thread, so that the materials can be looked at before the run state goes.
struct Commands
{
    // Declared before the server, which is given its address: members are destroyed in reverse
    // order, so the window is still there when this struct lets go of the server.
    RecordingController window;
    std::shared_ptr<RunServer> server = RunServer::initWithController(&window);
    /// The reader points into the words of the command it is bound to.
    std::deque<QStringList> kept;

    // The run settings have to exist before np can be stored in them, so initRunSettings comes
    // first. Tests that pass no np run as MPM.
    explicit Commands(int np = mpm)
    {
        server->initRunSettings(nullptr);
        server->runSettings().np = np;
    }

    // Stores a copy of the words and points the reader at that copy, so the caller may pass a
    // temporary. A deque keeps references to its elements valid when push_back adds another, which
    // a vector does not promise, so lists returned earlier stay usable.
    QStringList &bind(const QStringList &words)
    {
        kept.push_back(words);
        server->read().setCommand(kept.back());
        return kept.back();
    }

    // Binds the keyword and its three arguments, then lets doMaterial read them. On success
    // currentMat holds the open material; after a refusal it is empty.
    void material(const QString &id, const QString &name, const QString &type)
    {
        server->doMaterial(bind({"Material", id, name, type}));
    }

    /// One line of the open block, as the block takes it; "done" files the material.
    void line(const QStringList &words)
    {
        QStringList &bound = bind(words);
        RunSettings &run = server->runSettings();
        // Filing moves the open entry to the end of materials, and its place there, counted from
        // 1, is the number other materials refer to it by. A block must be open, since currentMat
        // is dereferenced.
        if (words.first().toLower() == QLatin1String("done")) {
            run.materials.push_back(std::move(*run.currentMat));
            // A moved-from entry still counts as present, so the reset is what marks the block as
            // closed.
            run.currentMat.reset();
            return;
        }
        // The keyword goes along in lower case for matching, while the words keep their spelling.
        // A property that is passed through needs that spelling: Hardening comes out as an element
        // with its capital letter.
        server->materialPropertyLine(bound, words.first().toLower());
        // Surplus arguments are looked at only while the run is still going, so a line that
        // stopped it adds no second message.
        if (server->control() == RunRunning)
            server->read().warnIfTooMany();
    }

    /// A whole block: the Material command, its lines and "done".
    void block(const QString &id, const QString &type, const std::vector<QStringList> &lines = {})
    {
        // The ID doubles as the name, which is why the block steel is written with the name steel.
        material(id, id, type);
        for (const QStringList &words : lines)
            line(words);
        line({"done"});
    }

    // The index counts from 0 while material numbers count from 1, so defined(2) is material 3. An
    // index that was not filed makes at() throw. The pointer stays owned by the entry, and is null
    // for an entry that holds only verbatim XML.
    Material *defined(std::size_t index) const { return server->runSettings().materials.at(index).material.get(); }

    /// The Material element the material at `index` writes, without its frame.
    QString xml(std::size_t index) const
    {
        // This parent only collects what addToNode appends. Its children are turned into text one
        // after another, so its own tags do not enter the result.
        XMLElement parent(QStringLiteral("ZVQFEAInput"));
        defined(index)->addToNode(&parent, server->runSettings().np);
        QString text;
        for (const auto &child : parent.children())
            child->appendXml(text);
        return text;
    }

    QString error() const { return window.errors.isEmpty() ? QString() : window.errors.first().message; }
};

// Returns what stands between the opening and the closing Material tag. The first quote followed
// by a closing bracket is taken as the end of the opening tag, so that tag must end in an
// attribute; the 2 steps over those two characters. The closing tag is searched from the back.
QString children(const QString &xml)
{
    const qsizetype start = xml.indexOf(QLatin1String("'>")) + 2;
    const qsizetype end = xml.lastIndexOf(QLatin1String("\n  </Material>"));
    return xml.mid(start, end - start);
}

} // namespace

// A number after the type word picks a variant: transverse gives code 2 and "Transverse 2" gives
// 3, tiviscoelastic gives 5 and with a 2 it gives 6. A bare number is the code itself; 17 and -2
// end up as plain Material objects that keep it.
TEST(MaterialCommands, MaterialMakesTheClassOfItsTypeWord)
{
    struct Case
    {
        const char *type;
        int np;
        // A type_info cannot be copied and lives as long as the program, so the case holds a
        // reference.
        const std::type_info &made;
        int code;
        bool locksTheType;
    };
    const Case cases[] = {
        {"isotropic", fea, typeid(IsotropicMat), 1, false},
        {"Transverse 2", fea, typeid(TransIsotropic), 3, false},
        {"transverse", mpm, typeid(TransIsotropic), 2, false},
        {"17", fea, typeid(Material), 17, false},
        {"-2", fea, typeid(Material), -2, false},
        {"interface", fea, typeid(ImperfectInterface), 5, false},
        {"5", fea, typeid(ImperfectInterface), 5, false},
        {"tiviscoelastic", mpm, typeid(Viscoelastic), 5, true},
        {"TIViscoelastic 2", mpm, typeid(Viscoelastic), 6, true},
        {"mooney", mpm, typeid(Mooney), 8, true},
    };
    for (const Case &c : cases) {
        Commands run(c.np);
        run.material(QStringLiteral("steel"), QStringLiteral("Steel"), QString::fromUtf8(c.type));
        // An assertion and not an expectation, because the next line dereferences currentMat,
        // which a refused command leaves empty.
        ASSERT_TRUE(run.error().isNull()) << c.type << ": " << run.error().toStdString();
        const MaterialEntry &open = *run.server->runSettings().currentMat;
        EXPECT_EQ(open.matID, QStringLiteral("steel")) << c.type;
        // Applied to this reference, typeid gives the class of the object behind it and not the
        // declared Material, which is what the comparison needs.
        const Material &material = *open.material;
        EXPECT_EQ(typeid(material), c.made) << c.type;
        EXPECT_EQ(material.matType(), c.code) << c.type;
        EXPECT_EQ(material.name(), QStringLiteral("Steel")) << c.type;
        // Only the MPM-only types are checked, and so lock the analysis type.
        EXPECT_EQ(run.server->runSettings().npLocked, c.locksTheType) << c.type;
        // Until its block closes the material has no number.
        EXPECT_EQ(run.server->readMatID(QStringLiteral("steel")), 0) << c.type;
    }
}

// In FEA an MPM-only type is refused in two ways. Given by number it is recognised and the message
// names the material, while the word tiviscoelastic is not found among the FEA words and gets the
// general message about the third parameter.
TEST(MaterialCommands, MaterialCommandMessages)
{
    struct Case
    {
        const char *name;
        int np;
        const char *id;
        const char *type;
        const char *error;
    };
    const Case cases[] = {
        {"MPM-only number in FEA", fea, "gel", "7", "The 'Viscoelastic' material can only be used for MPM analyses."},
        {"MPM-only word of both lists", fea, "rubber", "8", "The 'Mooney-Rivlin' material can only be used for MPM analyses."},
        {"rigid in FEA", fea, "wall", "36", "The 'Rigid' materials can only be used for MPM analyses."},
        {"MPM word in FEA", fea, "gel", "tiviscoelastic", "Material type (3rd parameter) not valid in FEA calculations."},
        {"unknown word in MPM", mpm, "gel", "jelly", "Material type (3rd parameter) not valid in MPM calculations."},
        {"interface is no MPM word", mpm, "glue", "interface", "Material type (3rd parameter) not valid in MPM calculations."},
        {"duplicate ID", mpm, "steel", "isotropic", "Duplicate material ID was used."},
        {"duplicate of a verbatim XML material", mpm, "xml", "isotropic", "Duplicate material ID was used."},
    };
    for (const Case &c : cases) {
        Commands run(c.np);
        // Takes the ID steel before the command under test, so that the duplicate case has
        // something to collide with.
        run.block(QStringLiteral("steel"), QStringLiteral("isotropic"));
        // This entry has no Material object, only raw XML. Its ID still has to count as used, so a
        // search for duplicates must compare the entries' IDs and not go through the material
        // pointer.
        run.server->runSettings().materials.push_back(
            MaterialEntry{QStringLiteral("xml"), nullptr, std::make_shared<RawXMLData>(QStringLiteral("<Material/>"))});
        run.material(QString::fromUtf8(c.id), QStringLiteral("Name"), QString::fromUtf8(c.type));
        EXPECT_EQ(run.error(), QString::fromUtf8(c.error)) << c.name;
        EXPECT_FALSE(run.server->runSettings().currentMat) << c.name << ": no block is open";
    }

    // IDs compare exactly; a missing argument is the reader's error and opens nothing.
    Commands run(mpm);
    run.block(QStringLiteral("steel"), QStringLiteral("isotropic"));
    run.material(QStringLiteral("Steel"), QStringLiteral("Steel"), QStringLiteral("isotropic"));
    EXPECT_TRUE(run.error().isNull());
    // These cases go in as script text. The first could not be built with the material helper,
    // which binds all three arguments on each call.
    runInterpretCases({
        {"type missing", "Material steel, Steel\n", "", "<Material> command needs more than 2 arguments.", nullptr},
        {"duplicate through the loop", "Material steel, Steel, isotropic\nE 1000\ndone\nMaterial steel, Other, 1\n", "",
         "Duplicate material ID was used.", "Material, steel, Other, 1"},
    });
}

TEST(MaterialCommands, BlockLinesBuildTheMaterial)
{
    Commands run(mpm);
    // The order of filing fixes the numbers in the expected XML: law becomes 1, glass 2 and steel
    // 3, so steel is found at index 2.
    run.block(QStringLiteral("law"), QStringLiteral("coulombfriction"));
    run.block(QStringLiteral("glass"), QStringLiteral("isotropic"));
    // Material IDs are turned into numbers as the lines are read, so glass becomes 2 throughout. A
    // number is kept as it stands: alttraction 12 is accepted although only two materials are
    // filed by then. The words decode to codes: Stick to -5, "max hoop stress" to 1 and "COD Hoop"
    // to 3.
    run.block(QStringLiteral("steel"), QStringLiteral("isotropic"),
        {{"E", "1000"}, {"Color", "0.5"}, {"friction", "0.3", "glass"}, {"friction", "Stick", "law"},
            {"contact", "law", "glass"}, {"interface", "1e6", "2e6", "3e6", "glass"}, {"SolidPhase", "glass"},
            {"criterion", "max hoop stress"}, {"direction", "COD Hoop"}, {"altcriterion", "7"},
            {"traction", "glass"}, {"alttraction", "12"}, {"sharematfield", "glass"}, {"Hardening", "linear"}});
    ASSERT_TRUE(run.error().isNull()) << run.error().toStdString();
    // The warning about surplus arguments lands in this list and not in errors, so both have to be
    // empty for a block without complaints.
    EXPECT_TRUE(run.window.coloured.isEmpty()) << run.window.coloured.join(QLatin1Char('|')).toStdString();
    // The elements follow the material's own order and not that of the lines: E was given first
    // but comes near the end. No line set rho or alpha, so 1 and 40 are the values the material
    // starts with. The interface becomes a Friction element with the value 11, and the contact
    // line one that names its law.
    EXPECT_EQ(run.xml(2),
        QStringLiteral("\n\n  <Material Type='1' Name='steel'>"
                       "\n    <rho>1</rho>"
                       "\n    <SolidPhase>2</SolidPhase>"
                       "\n    <shareMatField>2</shareMatField>"
                       "\n    <Hardening>linear</Hardening>"
                       "\n    <Propagate criterion='1' direction='3' traction='2'/>"
                       "\n    <AltPropagate criterion='7' traction='12'/>"
                       "\n    <color red='0.5' green='0.5' blue='0.5' alpha='1'/>"
                       "\n    <Friction Dn='2000000' Dnc='3000000' Dt='1000000' mat='2'>11</Friction>"
                       "\n    <Friction law='1' mat='2'/>"
                       "\n    <Friction mat='1'>-5</Friction>"
                       "\n    <Friction mat='2'>0.3</Friction>"
                       "\n    <E>1000</E>"
                       "\n    <alpha>40</alpha>"
                       "\n  </Material>"));

    // A rigid material of code 11 takes its direction as its own property.
    run.block(QStringLiteral("wall"), QStringLiteral("rigid"), {{"direction", "3"}});
    EXPECT_TRUE(run.error().isNull());
    // The comparison covers the whole content, so it also shows that no Propagate element and no
    // default such as rho is written for this material.
    EXPECT_EQ(children(run.xml(3)), QStringLiteral("\n    <SetDirection>3</SetDirection>"));
}

// One value makes a grey. With two, the missing blue repeats the red, so 0.2 and 0.4 give 0.2,
// 0.4, 0.2. Alpha is 1 unless a fourth value is given. A word is read up to where its number ends:
// 0.25x counts as 0.25, and red, which has no number, as 0.
TEST(MaterialCommands, ColourLines)
{
    struct Case
    {
        QStringList line;
        MaterialColor color;
    };
    const Case cases[] = {
        {{"color", "0.5"}, {0.5, 0.5, 0.5, 1.0}},
        {{"color", "1", "0", "0"}, {1.0, 0.0, 0.0, 1.0}},
        {{"color", "0.2", "0.4"}, {0.2, 0.4, 0.2, 1.0}},
        {{"COLOR", "0.1", "0.2", "0.3", "0.4"}, {0.1, 0.2, 0.3, 0.4}},
        {{"color", "0.25x", "red"}, {0.25, 0.0, 0.25, 1.0}},
    };
    for (const Case &c : cases) {
        Commands run(mpm);
        run.block(QStringLiteral("m"), QStringLiteral("isotropic"), {c.line});
        EXPECT_TRUE(run.error().isNull()) << c.line.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(run.defined(0)->color(), c.color) << c.line.join(QLatin1Char(' ')).toStdString();
    }
    // A fifth value is a warning and no error: the text goes to the coloured output together with
    // the command, and the material is still filed.
    Commands five(mpm);
    five.block(QStringLiteral("m"), QStringLiteral("isotropic"), {{"color", "1", "1", "1", "1", "1"}});
    EXPECT_EQ(five.window.coloured,
        QStringList{"error:Warning: <color> command has more than expected 4 arguments.\n\tcolor, 1, 1, 1, 1, 1\n"});
}

// A refused line must raise exactly one error, with the text of its keyword. Lines that name a
// material are tried with an unknown ID, and for contact, friction and interface also with the
// open material itself.
TEST(MaterialCommands, BlockLineMessages)
{
    struct Case
    {
        const char *name;
        const char *type;
        QStringList line;
        const char *error;
    };
    const char *contactLaw = "Contact material property must specify a valid contact law material.";
    const char *contactOther = "Contact material property must specify other material for contact.";
    // Narrower than doFrictionRead, which accepts traction as a coefficient and Exterior as a
    // material. Inside a material block both are refused with this text, as is a negative number.
    const char *friction =
        "Coefficient of friction must be positive number, 'none', 'stick', or 'single' and material ID must be valid.";
    // Also the answer to an unknown ID, not only to a material paired with itself.
    const char *sameFriction = "Material-material friction must be between two different materials.";
    const char *interface = "'Interface' command within a material has unspecified or unknown material ID.";
    // The interface line reads by position: in 1e6, 2e6, glass the third word is taken as Dnc,
    // which leaves no material ID, so the message is about the ID and not about the number.
    const Case cases[] = {
        {"contact law unknown", "isotropic", {"contact", "nolaw", "glass"}, contactLaw},
        {"contact law exterior", "isotropic", {"contact", "exterior", "glass"}, contactLaw},
        {"contact other unknown", "isotropic", {"contact", "law", "nothing"}, contactOther},
        {"contact with itself", "isotropic", {"contact", "law", "steel"}, contactOther},
        {"friction negative", "isotropic", {"friction", "-0.1", "glass"}, friction},
        {"friction traction", "isotropic", {"friction", "traction", "glass"}, friction},
        {"friction exterior", "isotropic", {"friction", "0.2", "exterior"}, friction},
        {"friction with itself", "isotropic", {"friction", "0.2", "steel"}, sameFriction},
        {"friction unknown material", "isotropic", {"friction", "0.2", "nothing"}, sameFriction},
        {"interface unknown material", "isotropic", {"interface", "1e6", "2e6", "3e6", "nothing"}, interface},
        {"interface with itself", "isotropic", {"interface", "1e6", "2e6", "3e6", "steel"}, interface},
        {"interface ID read as Dnc", "isotropic", {"interface", "1e6", "2e6", "glass"}, interface},
        {"solid phase", "isotropic", {"solidphase", "nothing"}, "SolidPhase material property must specify a valid material."},
        {"liquid phase", "isotropic", {"LiquidPhase", "exterior"},
            "LiquidPhase material property must specify a valid material."},
        {"criterion", "isotropic", {"criterion", "8"}, "Material criterion or altcriterion property is not valid."},
        {"alt criterion", "isotropic", {"altcriterion", "biggest"}, "Material criterion or altcriterion property is not valid."},
        {"direction", "isotropic", {"direction", "5"}, "Material direction or altdirection property is not valid."},
        {"alt direction", "isotropic", {"altdirection", "sideways"}, "Material direction or altdirection property is not valid."},
        {"traction", "isotropic", {"traction", "nothing"}, "Material traction or alttraction property is not a valid material."},
        {"alt traction", "isotropic", {"alttraction", "exterior"},
            "Material traction or alttraction property is not a valid material."},
        {"share field", "isotropic", {"sharematfield", "0"}, "Material to share velocity field is not a valid material."},
        {"class refuses", "isotropic", {"rho", "heavy"}, "Invalid material property for Isotropic material found."},
        {"rigid direction out of range", "rigid", {"direction", "9"}, "Invalid material property for Rigid Material material found."},
        {"keyword that is no element name", "isotropic", {"max<1", "2"},
            "Material property 'max<1' is not known and cannot be passed to the solver, since it is not a valid XML "
            "element name."},
    };
    for (const Case &c : cases) {
        Commands run(mpm);
        run.block(QStringLiteral("law"), QStringLiteral("coulombfriction"));
        run.block(QStringLiteral("glass"), QStringLiteral("isotropic"));
        // Steel is left open on purpose. It has no number until its block closes, so its own ID
        // used in one of its lines is refused just like an unknown one.
        run.material(QStringLiteral("steel"), QStringLiteral("Steel"), QString::fromUtf8(c.type));
        run.line(c.line);
        EXPECT_EQ(run.error(), QString::fromUtf8(c.error)) << c.name;
        EXPECT_EQ(run.window.errors.size(), 1) << c.name;
    }

    // Through the loop: an assignment inside a block is a property line named by the variable.
    runInterpretCases({
        {"assignment in a block", "Material steel, Steel, isotropic\n#x = 2\ndone\n", "",
         "Material property '#x' is not known and cannot be passed to the solver, since it is not a valid XML element "
         "name.",
         "#x, =, 2"},
        {"friction in a block", "Material glass, Glass, 1\ndone\nMaterial steel, Steel, isotropic\nfriction 0.3, steel\n",
         "", sameFriction, "friction, 0.3, steel"},
    });
}

// Words map to negative codes that no real coefficient can have: stick is -5, ignore and single
// are -20, traction is -31. None is plain 0, and so is a word without a number such as slippery. A
// negative number gives false but is still stored, and no error is raised, so the message is left
// to the caller.
TEST(MaterialCommands, FrictionRead)
{
    struct Case
    {
        const char *word;
        bool result;
        double coefficient;
    };
    const Case cases[] = {
        {"Stick", true, -5}, {"none", true, 0}, {"IGNORE", true, -20}, {"single", true, -20}, {"traction", true, -31},
        {"0.3", true, 0.3}, {"0.3x", true, 0.3}, {"slippery", true, 0}, {"-0.1", false, -0.1},
    };
    for (const Case &c : cases) {
        Commands run(mpm);
        run.bind({"Friction", QString::fromUtf8(c.word)});
        // No case expects 99, so a coefficient that was never written shows up as a failure.
        double coefficient = 99;
        // Without a place for a material only the coefficient is read, and the missing second
        // argument is no error.
        EXPECT_EQ(run.server->doFrictionRead(&coefficient, nullptr), c.result) << c.word;
        EXPECT_DOUBLE_EQ(coefficient, c.coefficient) << c.word;
        EXPECT_TRUE(run.error().isNull()) << c.word;
    }

    Commands run(mpm);
    // Glass is the first material filed, hence the 1 below. Exterior has no entry and gives the
    // fixed code -2, whatever its case.
    run.block(QStringLiteral("glass"), QStringLiteral("isotropic"));
    double coefficient = 0;
    int material = 0;
    run.bind({"FrictionMM", "0.2", "glass"});
    EXPECT_TRUE(run.server->doFrictionRead(&coefficient, &material));
    EXPECT_EQ(material, 1);
    run.bind({"FrictionMM", "0.2", "Exterior"});
    EXPECT_TRUE(run.server->doFrictionRead(&coefficient, &material));
    EXPECT_EQ(material, -2);
    // With the ID left out the result is still true, since the coefficient was good. The failure
    // shows only in the -1 and in the reader's error, so a caller cannot go by the returned value
    // alone.
    run.bind({"FrictionMM", "0.2"});
    EXPECT_TRUE(run.server->doFrictionRead(&coefficient, &material));
    EXPECT_EQ(material, -1);
    EXPECT_EQ(run.error(), QStringLiteral("<FrictionMM> command needs more than 1 arguments."));
}

// The second argument of setInterface says where the values go: 0 to the crack settings of the
// run, 1 to the current crack, 2 to the multimaterial settings.
TEST(MaterialCommands, InterfaceReadFor)
{
    const QString mpmOnly =
        QStringLiteral("The 'ImperfectInterface', 'ImperfectInterfaceMM', 'Interface', or 'CrackInterface' command can "
                       "only be used for MPM analyses.");

    Commands crackSettings(mpm);
    // With two values the second serves for both normal directions, so Dnt and Dnc are each
    // 2000000. The crack settings write Dnt where a material block writes Dn.
    QStringList &global = crackSettings.bind({"ImperfectInterface", "1e6", "2e6"});
    EXPECT_TRUE(crackSettings.server->setInterface(global, 0, nullptr));
    XMLElement root(QStringLiteral("ZVQFEAInput"));
    crackSettings.server->runSettings().crackSettings->addToNode(&root);
    EXPECT_EQ(root.xmlString(), QStringLiteral("<ZVQFEAInput>\n    <Cracks>\n      <Friction Dt='1000000' Dnt='2000000' "
                                               "Dnc='2000000'>11</Friction>\n    </Cracks></ZVQFEAInput>"));

    Commands multimaterial(mpm);
    // Three values fill Dt, Dn and Dnc in the order given, and mmUseInterface records that the
    // interface is in use.
    QStringList &mm = multimaterial.bind({"ImperfectInterfaceMM", "10", "20", "30"});
    EXPECT_TRUE(multimaterial.server->setInterface(mm, 2, nullptr));
    const RunSettings &settings = multimaterial.server->runSettings();
    EXPECT_TRUE(settings.mmUseInterface);
    EXPECT_DOUBLE_EQ(settings.mmDt, 10);
    EXPECT_DOUBLE_EQ(settings.mmDn, 20);
    EXPECT_DOUBLE_EQ(settings.mmDnc, 30);

    Commands crack(mpm);
    QStringList &noCrack = crack.bind({"CrackInterface", "1", "2"});
    EXPECT_FALSE(crack.server->setInterface(noCrack, 1, nullptr));
    EXPECT_EQ(crack.error(), QStringLiteral("'CrackInterface' command must come after a 'NewCrack' command."));

    Commands withCrack(mpm);
    // Set by hand in place of a NewCrack command. The refusal above comes from this pointer being
    // empty.
    withCrack.server->runSettings().currentCrack = std::make_shared<CrackInput>();
    QStringList &onCrack = withCrack.bind({"CrackInterface", "1", "2", "3"});
    EXPECT_TRUE(withCrack.server->setInterface(onCrack, 1, nullptr));
    EXPECT_TRUE(withCrack.server->runSettings().currentCrack->customInterface());

    Commands feaRun(fea);
    // The two values are valid, so the refusal comes from the analysis type alone.
    QStringList &inFEA = feaRun.bind({"ImperfectInterface", "1", "2"});
    EXPECT_FALSE(feaRun.server->setInterface(inFEA, 0, nullptr));
    EXPECT_EQ(feaRun.error(), mpmOnly);

    Commands missing(mpm);
    // One value is too few, since only the third is optional.
    QStringList &tooFew = missing.bind({"ImperfectInterface", "1"});
    EXPECT_FALSE(missing.server->setInterface(tooFew, 0, nullptr));
    EXPECT_EQ(missing.error(), QStringLiteral("<ImperfectInterface> command needs more than 1 arguments."));
}

// Both lookups are static and need no run. They take a phrase in any case or a number written as
// text, and answer CodeNotFound for anything outside their own list, such as criterion 8.
TEST(MaterialCommands, PropagationLookups)
{
    EXPECT_EQ(RunServer::decodeCriterion(QStringLiteral("Max Energy Release")), 1);
    EXPECT_EQ(RunServer::decodeCriterion(QStringLiteral("3")), 3);
    EXPECT_EQ(RunServer::decodeCriterion(QStringLiteral("8")), RunServer::CodeNotFound);
    EXPECT_EQ(RunServer::decodeDirection(QStringLiteral("initial")), 4);
    EXPECT_EQ(RunServer::decodeDirection(QStringLiteral("max ctod")), RunServer::CodeNotFound);
}
