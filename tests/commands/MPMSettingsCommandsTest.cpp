// The MPM run-setting commands: their checks, the run state they fill and the solver input that
// is written from it.
#include "CommandDriver.h"

#include "commands/AnalysisType.h"
#include "inputmodel/MPMCracksInfo.h"

#include <gtest/gtest.h>

namespace {

// Checks the MPM run-setting commands at three stages: the message a refused line gives, the
// RunSettings fields an accepted line fills, and the XML written from a full script. Tables drive
// the first two, with a new CommandDriver for each accepted case so that settings cannot leak
// between cases. Several commands write to the same fields, so cases with more than one line
// depend on their order. These constants choose the analysis type a driver starts with, which
// decides whether a command is accepted and, for points per element, which counts are allowed.
constexpr int mpm = AnalysisType::PlaneStressMPM;
constexpr int mpm3D = AnalysisType::ThreeDMPM;
constexpr int fea = AnalysisType::PlaneStressFEA;

} // namespace

TEST(MPMSettingsCommands, RefusedInFEAWithTheirLabels)
{
    // Each row has a name, the starting analysis type, the lines to perform and the expected
    // error. The arguments are mostly ones that MPM would accept, so the analysis type is what
    // gets the line refused. ImperfectInterfaceMM expects a message naming four commands, so its
    // text must be kept in step with theirs.
    runCommandCases({
        {"MPMMethod", fea, {"MPMMethod usf"}, "The 'MPMMethod' command can only be used for MPM analyses."},
        {"PtsPerElement", fea, {"PtsPerElement 2"}, "The 'PtsPerElement' command can only be used for MPM analyses."},
        {"CPDIrcrit", fea, {"CPDIrcrit 0.5"}, "The 'CPDIrcrit' command can only be used for MPM analyses."},
        {"TimeStep", fea, {"TimeStep 1"}, "The 'TimeStep' command can only be used for MPM analyses."},
        {"MaximumTime", fea, {"MaximumTime 1"}, "The 'MaximumTime' command can only be used for MPM analyses."},
        {"CFLFactor", fea, {"CFLFactor 0.5"}, "The 'CFLFactor' command can only be used for MPM analyses."},
        {"Damping", fea, {"Damping 0.1"}, "The 'Damping' command can only be used for MPM analyses."},
        {"PDamping", fea, {"PDamping 0.1"}, "The 'PDamping' command can only be used for MPM analyses."},
        {"FeedbackDamping", fea, {"FeedbackDamping 1"},
            "The 'FeedbackDamping' command can only be used for MPM analyses."},
        {"PFeedbackDamping", fea, {"PFeedbackDamping 1"},
            "The 'PFeedbackDamping' command can only be used for MPM analyses."},
        {"LeaveLimit", fea, {"LeaveLimit 1"}, "The 'LeaveLimit' command can only be used for MPM analyses."},
        {"DeleteLimit", fea, {"DeleteLimit 1"}, "The 'DeleteLimit' command can only be used for MPM analyses."},
        {"Gravity", fea, {"Gravity"}, "The 'Gravity' command can only be used for MPM analyses."},
        {"MultiMaterialMode", fea, {"MultiMaterialMode"},
            "The 'MultiMaterialMode' command can only be used for MPM analyses."},
        {"ContactMM", fea, {"ContactMM 1"}, "The 'ContactMM' command can only be used for MPM analyses."},
        {"FrictionMM", fea, {"FrictionMM 0.1"}, "The 'FrictionMM' command can only be used for MPM analyses."},
        {"ImperfectInterfaceMM", fea, {"ImperfectInterfaceMM 1 2"},
            "The 'ImperfectInterface', 'ImperfectInterfaceMM', 'Interface', or 'CrackInterface' command can only "
            "be used for MPM analyses."},
        {"ContactPosition", fea, {"ContactPosition 0.5"},
            "The 'ContactPosition' command can only be used for MPM analyses."},
        {"Conduction", fea, {"Conduction yes"}, "The 'Conduction' command can only be used for MPM analyses."},
        {"Diffusion", fea, {"Diffusion yes"}, "The 'Diffusion' command can only be used for MPM analyses."},
        {"Poroelasticity", fea, {"Poroelasticity yes"},
            "The 'Poroelasticity' command can only be used for MPM analyses."},
        {"ExactTractions", fea, {"ExactTractions"}, "The 'ExactTractions' command can only be used for MPM analyses."},
        {"ExtrapolateRigid", fea, {"ExtrapolateRigid"},
            "The 'ExtrapolateRigid' command can only be used for MPM analyses."},
    });

    // The guard also locks the analysis type; StressFreeTemp serves FEA too and locks nothing.
    CommandDriver locked(mpm);
    // A single accepted MPM command is enough to set npLocked.
    EXPECT_TRUE(locked.perform({"Damping 0.1"}));
    EXPECT_TRUE(locked.run().npLocked);
    // Starting in FEA proves both points at once: the command is accepted there, and npLocked
    // stays false afterwards.
    CommandDriver thermal(fea);
    EXPECT_TRUE(thermal.perform({"StressFreeTemp 25"}));
    EXPECT_EQ(thermal.run().refTemp, 25.0);
    EXPECT_FALSE(thermal.run().npLocked);
}

TEST(MPMSettingsCommands, Messages)
{
    // The last row expects nullptr, meaning that all of its lines must succeed. It shows what
    // counts as active: Diffusion fracture does not, and Diffusion no clears the earlier yes, so
    // Poroelasticity 2 is free to start. The rows before it show that moisture, solvent and
    // pressure compete for one slot, whichever command came first. Limits are probed just outside
    // the range, such as a PIC fraction of 1.5 or -0.1 and an XPIC order of 0. Point counts depend
    // on dimension: 4 is refused in 3D, while 6 is refused outside it.
    runCommandCases({
        {"unknown method", mpm, {"MPMMethod usx"}, "The selected MPM method was not recognized."},
        {"method code other than usf", mpm, {"MPMMethod 4"}, "The selected MPM method was not recognized."},
        {"usl without a sign", mpm, {"MPMMethod usl"}, "The USAVG and USL methods must now specify '+' or '-'."},
        {"usavg by its code", mpm, {"MPMMethod 2"}, "The USAVG and USL methods must now specify '+' or '-'."},
        {"unknown shape", mpm, {"MPMMethod usf Spline"},
            "The selected MPM shape function method (Spline) was not recognized."},
        {"shape code beyond the table", mpm, {"MPMMethod usf 8"},
            "The selected MPM shape function method (8) was not recognized."},
        {"points above 5", mpm, {"PtsPerElement 6"}, "The selected number of points per elements is not supported."},
        {"negative points", mpm, {"PtsPerElement -1"}, "The selected number of points per elements is not supported."},
        {"4 points in 3D", mpm3D, {"PtsPerElement 4"}, "The selected number of points per elements is not supported."},
        {"missing argument", mpm, {"CPDIrcrit"}, "<CPDIrcrit> command needs more than 0 arguments."},
        {"maximum time neither number nor entity", mpm, {"TimeStep 1 tmax"},
            "A parameter is neither a valid number nor a defined entity."},
        {"maximum time not a whole number", mpm, {"MaximumTime 2.5x"},
            "A parameter is neither a valid number nor a defined entity."},
        {"PIC fraction above 1", mpm, {"Damping 0.1 1.5"},
            "PIC damping fraction in Damping command must be from 0 to 1"},
        {"XPIC order 0", mpm, {"Damping 0.1 0.5 0"}, "XPIC order in Damping command must integer greater than 0"},
        {"particle PIC fraction below 0", mpm, {"PDamping 0.1 -0.1"},
            "PIC damping fraction in PDamping command must be from 0 to 1"},
        {"particle XPIC order takes the grid message", mpm, {"PDamping 0.1 0.5 -2"},
            "XPIC order in Damping command must integer greater than 0"},
        {"displacement check", mpm, {"MultiMaterialMode 0 maybe"},
            "The displacement check option (arg #2) method must be 'enabled' or 'disabled'"},
        {"normals", mpm, {"MultiMaterialMode 0 Enabled sideways"}, "The 'normals' (arg #3) method is not recognized"},
        {"normals code beyond the table", mpm, {"MultiMaterialMode 0 1 7"},
            "The 'normals' (arg #3) method is not recognized"},
        {"rigid bias 0", mpm, {"MultiMaterialMode 0 yes maxvol 0"}, "The 'RigidBias' (#4) must be positive"},
        {"unknown contact material", mpm, {"ContactMM glass"}, "ContactMM command must specify a valid material."},
        {"exterior is no contact material", mpm, {"ContactMM exterior"},
            "ContactMM command must specify a valid material."},
        {"traction is no multimaterial friction", mpm, {"FrictionMM traction"},
            "Coefficient of friction must be positive number, 'none', 'stick', or 'single'."},
        {"negative multimaterial friction", mpm, {"FrictionMM -0.2"},
            "Coefficient of friction must be positive number, 'none', 'stick', or 'single'."},
        {"missing friction is the reader's error", mpm, {"FrictionMM"},
            "<FrictionMM> command needs more than 0 arguments."},
        {"heat source option", mpm, {"Conduction yes adiabatic Sideways"}, "Unknown heat source option (Sideways)."},
        {"diffusion twice", mpm, {"Diffusion yes", "Diffusion solvent"},
            "Cannot activate diffusion when diffusion or poroelasticy already active."},
        {"diffusion after poroelasticity", mpm, {"Poroelasticity yes", "Diffusion moisture"},
            "Cannot activate diffusion when diffusion or poroelasticy already active."},
        {"poroelasticity after diffusion", mpm, {"Diffusion 1", "Poroelasticity pressure"},
            "Cannot activate oroelasticity when diffusion or poroelasticy already active."},
        {"other styles and turning off do not count as active", mpm,
            {"Diffusion fracture", "Diffusion yes", "Diffusion no", "Poroelasticity 2"}, nullptr},
    });

    // No command counts the material points yet, but once some exist the count is fixed.
    CommandDriver driver(mpm);
    // The count is set by hand to reach the refusal; 2 points would otherwise be a valid choice
    // for this analysis type.
    driver.run().nmpms = 1;
    // The result is not checked here because the error text below is the stricter test.
    driver.perform({"PtsPerElement 2"});
    EXPECT_EQ(driver.error(),
        QStringLiteral("Cannot change material points per element after creating some material points."));
}

TEST(MPMSettingsCommands, SettingsReachTheRunState)
{
    // One accepted script and the state it must leave behind. Keep this a plain aggregate, because
    // the lifetime of the lists in its rows depends on that.
    struct Case
    {
        // Printed with a failure, since all rows share the same loop and the line number alone
        // would not tell them apart.
        const char *name;
        int np;
        // An initializer_list does not own its elements. Brace-initializing this aggregate extends
        // each backing array to the lifetime of the cases array; passing the list through a
        // constructor instead would leave it dangling before the loop runs.
        std::initializer_list<const char *> lines;
        // Receives the settings as const after all lines have run, so it sees the final state
        // only, not the state between lines.
        std::function<void(const RunSettings &)> check;
    };
    // Rows with several lines test what a later command overwrites and what it leaves alone.
    // Values such as -1 and null strings are checked as well, because they mark an option that was
    // not given.
    const Case cases[] = {
        {"usavg+ with cpdi", mpm, {"MPMMethod usavg+ cpdi"},
            [](const RunSettings &r) {
                // The name and its sign are stored apart: usavg gives code 2 and the plus keeps
                // the extrapolation, so the skip flag is false.
                EXPECT_EQ(r.mpmMethod, 2);
                EXPECT_FALSE(r.skipPostExtrapolation);
                EXPECT_EQ(r.shapeMethod, 2);
            }},
        {"method words in any case; usf keeps the shape", mpm, {"MPMMethod USL- qCPDI", "MPMMethod usf"},
            [](const RunSettings &r) {
                // The first line sets the skip flag through its minus and shape 3 through qCPDI.
                // The second must reset the flag, as usf has no sign, but leave the shape because
                // it names none.
                EXPECT_EQ(r.mpmMethod, 0);
                EXPECT_FALSE(r.skipPostExtrapolation);
                EXPECT_EQ(r.shapeMethod, 3);
            }},
        {"usavg- skips post extrapolation; shape by code", mpm, {"MPMMethod usavg- 6"},
            [](const RunSettings &r) {
                // Same code 2 as usavg+, so the skip flag is the only thing that tells the two
                // signs apart.
                EXPECT_EQ(r.mpmMethod, 2);
                EXPECT_TRUE(r.skipPostExtrapolation);
                EXPECT_EQ(r.shapeMethod, 6);
            }},
        {"points", mpm3D, {"PtsPerElement 3"}, [](const RunSettings &r) { EXPECT_EQ(r.mpmPtsPerElement, 3); }},
        {"5 points outside 3D", mpm, {"PtsPerElement 5"},
            [](const RunSettings &r) { EXPECT_EQ(r.mpmPtsPerElement, 5); }},
        {"timing", mpm, {"TimeStep 0.5 2000 0.3", "CPDIrcrit 1.5"},
            [](const RunSettings &r) {
                // TimeStep spreads its three arguments over step, maximum time and mpmFudge.
                EXPECT_EQ(r.mpmTimeStep, 0.5);
                EXPECT_EQ(r.mpmMaxTime, 2000.0);
                // A numeric maximum time leaves no entity.
                EXPECT_TRUE(r.maxTimeEntity.isNull());
                EXPECT_EQ(r.mpmFudge, 0.3);
                EXPECT_EQ(r.CPDIrcrit, 1.5);
            }},
        {"maximum time as an entity", mpm, {"TimeStep 0.5 tmax", "CFLFactor 0.4 0.2"},
            [](const RunSettings &r) {
                // The bare name tmax is known from the entities the loop inserts, and is stored in
                // its reference form. Without that entry the same text is refused as neither
                // number nor entity.
                EXPECT_EQ(r.maxTimeEntity, QStringLiteral("&tmax;"));
                // The number is set to -1 while an entity holds the time, so the two never both
                // look valid.
                EXPECT_EQ(r.mpmMaxTime, -1.0);
                // CFLFactor writes the same mpmFudge field as the third argument of TimeStep, so
                // the later of the two wins. Its second argument has a field of its own.
                EXPECT_EQ(r.mpmFudge, 0.4);
                EXPECT_EQ(r.transportFudge, 0.2);
            }},
        {"a later number replaces the entity", mpm, {"MaximumTime &tmax;", "MaximumTime 30"},
            [](const RunSettings &r) {
                // The number must clear the entity, or two maximum times would be held at once.
                // This line uses isEmpty, so null and empty both pass.
                EXPECT_TRUE(r.maxTimeEntity.isEmpty());
                EXPECT_EQ(r.mpmMaxTime, 30.0);
            }},
        {"damping function", mpm, {"Damping 0.1*t"},
            [](const RunSettings &r) {
                // Text that is not a number is kept as a function and the numeric value becomes 0.
                EXPECT_EQ(r.mpmDamping, 0.0);
                EXPECT_EQ(r.mpmDampFunction, QStringLiteral("0.1*t"));
                // No fraction was given, which -1 records. It lies outside the accepted range of 0
                // to 1 and so cannot be mistaken for a real one.
                EXPECT_EQ(r.PICDamping, -1.0);
            }},
        {"a later number replaces the function; PIC and XPIC shared with PDamping", mpm,
            {"Damping 0.1*t", "Damping 0.5 0.9 2", "PDamping 2x 0.25"},
            [](const RunSettings &r) {
                // The second Damping line must replace the function as well as set the number.
                EXPECT_EQ(r.mpmDamping, 0.5);
                EXPECT_TRUE(r.mpmDampFunction.isEmpty());
                // 2x is no number in full, so it is stored as a function instead of being read as
                // 2.
                EXPECT_EQ(r.mpmPDamping, 0.0);
                EXPECT_EQ(r.mpmPDampFunction, QStringLiteral("2x"));
                // There is one PIC field for both commands: PDamping's 0.25 replaces the 0.9 from
                // Damping.
                EXPECT_EQ(r.PICDamping, 0.25);
                // PDamping gave no order, so the 2 from Damping survives. Leaving out an optional
                // argument does not reset a shared field.
                EXPECT_EQ(r.XPICOrder, 2);
            }},
        {"feedback", mpm, {"FeedbackDamping 2 kinetic 4", "PFeedbackDamping 1.5"},
            [](const RunSettings &r) {
                // Target and maximum follow the gain by position, and the grid and particle
                // commands fill separate fields.
                EXPECT_EQ(r.mpmFeedbackDamping, 2.0);
                EXPECT_EQ(r.feedbackTarget, QStringLiteral("kinetic"));
                EXPECT_EQ(r.maxAlpha, 4.0);
                EXPECT_EQ(r.mpmPFeedbackDamping, 1.5);
                // With only a gain given, the target stays null and the maximum stays -1.
                EXPECT_TRUE(r.pfeedbackTarget.isNull());
                EXPECT_EQ(r.maxPAlpha, -1.0);
            }},
        {"limits", mpm, {"LeaveLimit 10", "DeleteLimit 3"},
            [](const RunSettings &r) {
                EXPECT_EQ(r.leaveLimit, 10);
                EXPECT_EQ(r.deleteLimit, 3);
            }},
        {"multimaterial with specified normals", mpm, {"MultiMaterialMode 0 no specify 30 60"},
            [](const RunSettings &r) {
                // The word specify gives normals code 4 and changes how later arguments are read:
                // 30 and 60 become the two angles, and the rigid bias stays unset at -1. With the
                // other normals the fourth argument is the bias.
                EXPECT_TRUE(r.multiMaterialMode);
                EXPECT_EQ(r.mmLump, 0);
                EXPECT_EQ(r.mmDcheck, 0);
                EXPECT_EQ(r.mmNormals, 4);
                EXPECT_EQ(r.mmAzimuth, 30.0);
                EXPECT_EQ(r.mmPolar, 60.0);
                EXPECT_EQ(r.mmRigidBias, -1.0);
            }},
        {"the last MultiMaterialMode decides all of its own settings", mpm,
            {"MultiMaterialMode 1 disabled 3 2.5", "MultiMaterialMode"},
            [](const RunSettings &r) {
                // The bare second line restores its defaults in place of the first line's values:
                // lumping goes from 1 to -1, the displacement check from 0 to 1, normals from 3 to
                // 2 and the bias from 2.5 to -1.
                EXPECT_TRUE(r.multiMaterialMode);
                EXPECT_EQ(r.mmLump, -1);
                EXPECT_EQ(r.mmDcheck, 1);
                EXPECT_EQ(r.mmNormals, 2);
                EXPECT_EQ(r.mmRigidBias, -1.0);
            }},
        {"rigid bias", mpm, {"MultiMaterialMode 2 1 LinReg 2.5"},
            [](const RunSettings &r) {
                // Normals may be given by word or by number; LinReg maps to 5.
                EXPECT_EQ(r.mmNormals, 5);
                EXPECT_EQ(r.mmRigidBias, 2.5);
            }},
        {"multimaterial contact", mpm, {"ContactMM law", "FrictionMM Stick", "ImperfectInterfaceMM 1e6 2e6"},
            [](const RunSettings &r) {
                // A material is stored by its number counted from 1. The loop adds steel and then
                // law, so law is 2.
                EXPECT_EQ(r.mmDefaultFrictionMat, 2);
                // Words share the field with real coefficients by using negative codes, -5 for
                // stick and -20 for single. This works because a negative number typed by the user
                // is refused.
                EXPECT_EQ(r.mmDefaultFriction, -5.0);
                EXPECT_TRUE(r.mmUseInterface);
                // The arguments are Dt first and then Dn.
                EXPECT_EQ(r.mmDt, 1e6);
                EXPECT_EQ(r.mmDn, 2e6);
                // No third value was given, so Dnc takes the value of Dn, 2e6.
                EXPECT_EQ(r.mmDnc, 2e6);
            }},
        {"friction words", mpm, {"FrictionMM single"},
            [](const RunSettings &r) { EXPECT_EQ(r.mmDefaultFriction, -20.0); }},
        {"contact position", mpm, {"ContactPosition 0.8"},
            [](const RunSettings &r) {
                // The position is kept in the crack settings object, not in a field of its own,
                // and setting it also makes hasInfo true.
                EXPECT_EQ(r.crackSettings->contactPosition(), 0.8);
                EXPECT_TRUE(r.crackSettings->hasInfo());
            }},
        {"switches", mpm, {"ExactTractions YES", "ExtrapolateRigid"},
            [](const RunSettings &r) {
                // A switch turns on with yes in any case, and also with no argument at all.
                EXPECT_TRUE(r.exactTractions);
                EXPECT_TRUE(r.extrapolateRigid);
            }},
        {"a switch given another word", mpm, {"ExactTractions", "ExactTractions on"},
            [](const RunSettings &r) { EXPECT_FALSE(r.exactTractions); }},
        {"conduction options", mpm, {"Conduction YES Adiabatic friction isothermal"},
            [](const RunSettings &r) {
                // Options are words in any order. A later one can undo an earlier one: isothermal
                // clears the energy coupling that Adiabatic turned on, while friction sets only
                // the material contact heating.
                EXPECT_TRUE(r.hasConduction);
                EXPECT_FALSE(r.doEnergyCoupling);
                EXPECT_TRUE(r.doMatContactHeating);
                EXPECT_FALSE(r.doCrackTipHeating);
                EXPECT_FALSE(r.doCrackContactHeating);
            }},
        {"conduction off keeps its options", mpm, {"Conduction on adiabatic"},
            [](const RunSettings &r) {
                // The word on is not accepted as yes, so conduction is off, but the options after
                // it are still read and stored.
                EXPECT_FALSE(r.hasConduction);
                EXPECT_TRUE(r.doEnergyCoupling);
            }},
        {"diffusion with reference and no limit", mpm,
            {"Diffusion Moisture 0.5 NoLimit", "Diffusion battery", "Diffusion 5"},
            [](const RunSettings &r) {
                // Only the main style occupies hasDiffusion. The later battery and 5 lines leave
                // it, the reference and the limit flag untouched.
                EXPECT_EQ(r.hasDiffusion, 1);
                EXPECT_EQ(r.concReference, 0.5);
                EXPECT_TRUE(r.noLimitConc);
                // Other styles are collected in the order given, with battery stored as its code
                // 4.
                EXPECT_EQ(r.otherDiffusion, (QList<double>{4, 5}));
            }},
        {"diffusion no after poroelasticity turns both off", mpm, {"Poroelasticity yes 2 0.3", "Diffusion no"},
            [](const RunSettings &r) {
                // Both commands share hasDiffusion, so Diffusion no also ends poroelasticity. The
                // reference 2 and viscosity 0.3 stay behind, so their values alone do not show
                // that anything is active.
                EXPECT_EQ(r.hasDiffusion, 0);
                EXPECT_EQ(r.concReference, 2.0);
                EXPECT_EQ(r.concViscosity, 0.3);
            }},
        {"poroelasticity", mpm, {"Poroelasticity Pressure 1"},
            [](const RunSettings &r) {
                // Code 2 marks poroelasticity, where 1 marks moisture diffusion. With just a
                // reference given, the viscosity is 1.
                EXPECT_EQ(r.hasDiffusion, 2);
                EXPECT_EQ(r.concReference, 1.0);
                EXPECT_EQ(r.concViscosity, 1.0);
            }},
    };
    // A new driver per row keeps the rows independent, so a field a row does not set still has its
    // initial value.
    for (const Case &c : cases) {
        CommandDriver driver(c.np);
        // The order of these two calls fixes the material numbers that the contact row expects.
        driver.addMaterial(QStringLiteral("steel"));
        driver.addMaterial(QStringLiteral("law"));
        // This must be present before the lines run, because the name is looked up while the
        // command is performed.
        driver.run().entities.insert(QStringLiteral("tmax"), QStringLiteral("100"));
        // EXPECT and not ASSERT, so a refused row still runs its check and the rows after it are
        // still tested.
        EXPECT_TRUE(driver.perform(c.lines)) << c.name << ": " << driver.error().toStdString();
        // The assertions inside the lambdas report only their own position; the trace adds the
        // row's name to each of them.
        SCOPED_TRACE(c.name);
        c.check(driver.run());
    }
}

TEST(MPMSettingsCommands, GravityLines)
{
    // Pairs one Gravity line with the exact markup it stores, leading line break and indentation
    // included.
    struct Case
    {
        const char *name;
        // Chooses the size of the default y force: -9.80665 with consistent units and 1000 times
        // that without.
        bool consistentUnits;
        const char *line;
        const char *gravity;
    };
    // Each axis is handled on its own. One left out keeps its default text, so a lone x argument
    // still leaves gravity acting along y. Numbers are written with six decimals, which turns 1e-7
    // into 0.000000. An argument that is no number switches that axis to the GridBody element,
    // with < and & escaped but > left as it is.
    const Case cases[] = {
        {"legacy default", false, "Gravity",
            "\n    <BodyXForce>0.0</BodyXForce>\n    <BodyYForce>-9806.65</BodyYForce>\n    "
            "<BodyZForce>0.0</BodyZForce>"},
        {"consistent units default", true, "Gravity",
            "\n    <BodyXForce>0.0</BodyXForce>\n    <BodyYForce>-9.80665</BodyYForce>\n    "
            "<BodyZForce>0.0</BodyZForce>"},
        {"numbers have six decimals", false, "Gravity 0 -9.81 1e-7",
            "\n    <BodyXForce>0.000000</BodyXForce>\n    <BodyYForce>-9.810000</BodyYForce>\n"
            "    <BodyZForce>0.000000</BodyZForce>"},
        {"a text is a grid body force", true, "Gravity -2*t",
            "\n    <GridBodyXForce>-2*t</GridBodyXForce>\n    <BodyYForce>-9.80665</BodyYForce>\n"
            "    <BodyZForce>0.0</BodyZForce>"},
        {"a text is made safe for the markup", false, "Gravity 1 2 t<1&x>0",
            "\n    <BodyXForce>1.000000</BodyXForce>\n    <BodyYForce>2.000000</BodyYForce>\n"
            "    <GridBodyZForce>t&lt;1&amp;x>0</GridBodyZForce>"},
    };
    for (const Case &c : cases) {
        CommandDriver driver(mpm);
        // Must be set before the command runs, since the finished text, default size included, is
        // what the command stores.
        driver.run().hasConsistentUnits = c.consistentUnits;
        EXPECT_TRUE(driver.perform({c.line})) << c.name;
        EXPECT_EQ(driver.run().gravity.toStdString(), c.gravity) << c.name;
    }
}

TEST(MPMSettingsCommands, SolverInput)
{
    // Arguments are expressions, so a method with its sign is quoted; "" is an empty target.
    Interpretation run;
    // CFLFactor follows TimeStep on purpose of order: its 0.4 replaces the 0.5 given there, and
    // the output shows 0.4 as the TimeFactor. The quotes around the damping and gravity functions
    // keep them as text instead of having them evaluated.
    run.run(QStringLiteral("ConsistentUnits\n"
                           "MPMMethod \"USL-\" b2cpdi\n"
                           "CPDIrcrit 1.5\n"
                           "PtsPerElement 3\n"
                           "TimeStep 0.001 2 0.5\n"
                           "CFLFactor 0.4 0.2\n"
                           "Damping \"0.1*t\" 0.5 3\n"
                           "PDamping 0.2\n"
                           "FeedbackDamping 2 \"\" 4\n"
                           "PFeedbackDamping 1 \"kinetic\" 3\n"
                           "LeaveLimit 5\n"
                           "DeleteLimit 7\n"
                           "Gravity 0 \"-9.8*t\"\n"
                           "MultiMaterialMode 0 no avggrad 2\n"
                           "ImperfectInterfaceMM 1e6 2e6\n"
                           "ContactPosition 0.8\n"
                           "Conduction yes \"crack tips\" \"crack friction\" friction adiabatic\n"
                           "StressFreeTemp 20\n"
                           "Diffusion moisture 0.5 nolimit\n"
                           "Diffusion fracture\n"
                           "ExactTractions\n"
                           "ExtrapolateRigid no\n"));
    // Checked first and without stopping, so a refused command is named before the long comparison
    // fails because of it.
    EXPECT_TRUE(run.window.errors.isEmpty()) << run.firstError().toStdString();
    // The text is compared whole, so element order and indentation count too. Output follows a
    // fixed order, not the script's: Gravity comes last although six or more commands follow it.
    // PtsPerElement 3 is written as 9, the square of 3 in this 2D analysis. Switches appear as
    // empty elements, and ExtrapolateRigid no writes nothing. Fracture diffusion gets a second
    // element with style 3, and a damping function is written with 0 as its value.
    EXPECT_EQ(run.window.output.toStdString(),
        std::string("<?xml version='1.0' encoding='UTF-8' ?>\n"
                    "<!DOCTYPE ZVQFEAInput SYSTEM ''>\n"
                    "<ZVQFEAInput version='3'>\n"
                    "\n"
                    "  <Header>\n"
                    "    <Description>\n"
                    "Title: \n"
                    "User Name: \n"
                    "\n"
                    "    </Description>\n"
                    "    <Analysis>11</Analysis>\n"
                    "    <ConsistentUnits length='m' mass='kg' time='s'/>\n"
                    "  </Header>\n"
                    "\n"
                    "  <MPMHeader>\n"
                    "    <MPMMethod>3</MPMMethod>\n"
                    "    <SkipPostExtrapolation/>\n"
                    "    <GIMP type='B2CPDI'/>\n"
                    "    <CPDIrcrit>1.5</CPDIrcrit>\n"
                    "    <MatlPtsPerElement>9</MatlPtsPerElement>\n"
                    "    <TimeStep>0.001</TimeStep>\n"
                    "    <TimeFactor>0.4</TimeFactor>\n"
                    "    <MaxTime>2</MaxTime>\n"
                    "    <TransTimeFactor>0.2</TransTimeFactor>\n"
                    "    <ArchiveRoot>results/data.</ArchiveRoot>\n"
                    "    <MPMArchiveOrder>iYYYYNNNNNNNNNNNNNNNNN</MPMArchiveOrder>\n"
                    "    <CrackArchiveOrder>iYNNN</CrackArchiveOrder>\n"
                    "    <Damping function='0.1*t' PIC='0.5'>0</Damping>\n"
                    "    <XPIC order='3'/>\n"
                    "    <PDamping>0.2</PDamping>\n"
                    "    <FeedbackDamping max='4'>2</FeedbackDamping>\n"
                    "    <PFeedbackDamping target='kinetic' max='3'>1</PFeedbackDamping>\n"
                    "    <StressFreeTemp>20</StressFreeTemp>\n"
                    "    <Diffusion reference='0.5' nolimit='1'/>\n"
                    "    <Diffusion style='3'/>\n"
                    "    <MultiMaterialMode Lumping='0' Normals='2' RigidBias='2'>\n"
                    "      <Friction Dn='2000000' Dnc='2000000' Dt='1000000'>11</Friction>\n"
                    "      <ContactPosition>0.8</ContactPosition>\n"
                    "    </MultiMaterialMode>\n"
                    "    <LeaveLimit>5</LeaveLimit>\n"
                    "    <DeleteLimit>7</DeleteLimit>\n"
                    "    <ExactTractions/>\n"
                    "  </MPMHeader>\n"
                    "\n"
                    "  <Mesh output='file'>\n"
                    "  </Mesh>\n"
                    "\n"
                    "  <Thermal>\n"
                    "    <Conduction/>\n"
                    "    <CrackTipHeating/>\n"
                    "    <CrackContactHeating/>\n"
                    "    <ContactHeating/>\n"
                    "    <EnergyCoupling/>\n"
                    "  </Thermal>\n"
                    "\n"
                    "  <Gravity>\n"
                    "    <BodyXForce>0.000000</BodyXForce>\n"
                    "    <GridBodyYForce>-9.8*t</GridBodyYForce>\n"
                    "    <BodyZForce>0.0</BodyZForce>\n"
                    "  </Gravity>\n"
                    "\n"
                    "</ZVQFEAInput>"));
}
