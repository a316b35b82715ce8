// The MPM run-setting commands: update method and shape functions, points per element, timing,
// damping, particle limits, gravity, multimaterial contact, heat conduction, diffusion and a few
// switches. Each handler only checks its arguments and fills the run state; the MPMHeader, Thermal
// and Gravity sections are written from it at the end of the run.
#include "commands/RunServer.h"

#include "commands/RunControlState.h"
#include "inputmodel/MPMCracksInfo.h"
#include "inputmodel/xml/XMLText.h"
#include "language/LocalizedMessage.h"

namespace {

using CodeWord = RunServer::CodeWord;
using namespace Qt::Literals::StringLiterals;

// The sign is not part of the code, so doMpmmethod reads it from the word itself. The bare "usavg"
// and "usl" are listed so that they are recognized and then get the message asking for a sign, not
// the one for an unknown method.
constexpr CodeWord methodWords[] = {
    {"usf"_L1, 0},
    {"usavg"_L1, 2},
    {"usavg+"_L1, 2},
    {"usavg-"_L1, 2},
    {"usl"_L1, 3},
    {"usl+"_L1, 3},
    {"usl-"_L1, 3},
};

// Synonyms share a code, so the stored shape method does not tell whether "gimp" or "ugimp" was
// written.
constexpr CodeWord shapeWords[] = {
    {"classic"_L1, 0},
    {"dirac"_L1, 0},
    {"gimp"_L1, 1},
    {"ugimp"_L1, 1},
    {"lcpdi"_L1, 2},
    {"cpdi"_L1, 2},
    {"qcpdi"_L1, 3},
    {"finite"_L1, 4},
    {"b2gimp"_L1, 5},
    {"b2spline"_L1, 6},
    {"b2cpdi"_L1, 7},
};

constexpr CodeWord checkWords[] = {
    {"enabled"_L1, 1},
    {"yes"_L1, 1},
    {"disabled"_L1, 0},
    {"no"_L1, 0},
};

// The code 4 of "specify" is tested by number in doMultimaterialmode, where it changes the meaning
// of the arguments that follow. Renumbering this table means changing that test too.
constexpr CodeWord normalsWords[] = {
    {"maxgrad"_L1, 0},
    {"maxvol"_L1, 1},
    {"avggrad"_L1, 2},
    {"owngrad"_L1, 3},
    {"specify"_L1, 4},
    {"linreg"_L1, 5},
    {"logreg"_L1, 6},
};

/// Diffusion modes: 1 turns solvent diffusion on; 3 to 5 are further styles that run beside it.
constexpr CodeWord diffusionWords[] = {
    {"yes"_L1, 1},
    {"solvent"_L1, 1},
    {"moisture"_L1, 1},
    {"fracture"_L1, 3},
    {"battery"_L1, 4},
    {"conduction"_L1, 5},
};

// The code 2 is also what doPoroelasticity stores in hasDiffusion, the field where doDiffusion
// stores 1. Sharing the field is what lets each command detect the other.
constexpr CodeWord poroelasticityWords[] = {
    {"yes"_L1, 2},
    {"pressure"_L1, 2},
};

constexpr CodeWord noLimitWords[] = {
    {"nolimit"_L1, 1},
};

// Handlers ask this after a helper that may itself have stopped the run, so that they leave
// quietly and do not add a second message of their own.
bool stopped(const RunServer &server)
{
    return server.control() != RunRunning;
}

/// The MPM guard every command of this family starts with, labelled "'<name>' command".
bool mpmOnly(RunServer &server, const char *name, const QStringList &command)
{
    return server.mustBeMPMFor(QStringLiteral("'%1' command").arg(QLatin1StringView(name)), &command);
}

/// Damping and PDamping: a whole number is the damping, any other text a damping function; then
/// the PIC fraction and XPIC order, which the two commands share.
void readDamping(RunServer &server, QStringList &command, bool particle)
{
    if (!mpmOnly(server, particle ? "PDamping" : "Damping", command))
        return;
    ReadInterface &read = server.read();
    RunSettings &run = server.runSettings();
    double value = 0;
    bool valid = false;
    QString text;
    if (!read.doubleValue_isValid_string(&value, &valid, &text))
        return;
    // The value and the function are one argument, so a later command replaces both.
    double &damping = particle ? run.mpmPDamping : run.mpmDamping;
    QString &function = particle ? run.mpmPDampFunction : run.mpmDampFunction;
    // The number 0.5 stores a damping of 0.5, while a text such as 2*t stores 0.0 and the text as
    // the function. This happens before the optional arguments are looked at, so it stands even if
    // one of them is rejected.
    damping = valid ? value : 0.0;
    function = valid ? QStringLiteral("") : text;

    if (!read.more())
        return;
    double fraction = 0;
    if (!read.doubleValue(&fraction))
        return;
    // Both ends are allowed. The fraction is read into a local first, so a value such as 1.2 never
    // reaches the run settings.
    if (fraction < 0.0 || fraction > 1.0) {
        server.outputError(particle ? LocalizedMessage("PIC damping fraction in PDamping command must be from 0 to 1")
                                    : LocalizedMessage("PIC damping fraction in Damping command must be from 0 to 1"),
            &command);
        return;
    }
    run.PICDamping = fraction;

    if (!read.more())
        return;
    int order = 1;
    if (!read.intValue(&order))
        return;
    // The order is the third argument, so it can only be given together with a fraction. Both
    // commands write the same order field, and the later one wins.
    if (order < 1) {
        server.outputError(LocalizedMessage("XPIC order in Damping command must integer greater than 0"), &command);
        return;
    }
    run.XPICOrder = order;
}

/// FeedbackDamping and PFeedbackDamping: gain, optional target (an empty text clears it) and
/// optional maximum.
void readFeedback(
    RunServer &server, QStringList &command, const char *name, double &gain, QString &target, double &maximum)
{
    if (!mpmOnly(server, name, command))
        return;
    ReadInterface &read = server.read();
    // The gain goes straight into the run settings through the reference the caller passed, and a
    // command with only a gain ends here with target and maximum unchanged.
    if (!read.doubleValue(&gain) || !read.more())
        return;
    QString text;
    if (!read.string(&text))
        return;
    // An empty target still takes up its place in the argument list, so a maximum can be given
    // without a target.
    target = text.isEmpty() ? QString() : text;
    if (read.more())
        read.doubleValue(&maximum);
}

/// ExactTractions and ExtrapolateRigid: on with no argument or "yes" in any case, off otherwise.
void readSwitch(RunServer &server, QStringList &command, const char *name, bool &flag)
{
    if (!mpmOnly(server, name, command))
        return;
    // Starting from "yes" lets a command without arguments pass through the same comparison as one
    // with a word. "YES" switches on, while any other word, even "true", switches off.
    QString word = QStringLiteral("yes");
    if (server.read().more() && !server.read().string(&word))
        return;
    flag = word.compare("yes"_L1, Qt::CaseInsensitive) == 0;
}

/// One body-force line of the Gravity section: a whole number with six decimals, any other text
/// as a grid body force (made safe for the markup). The z line ends the section's text, so it has
/// no line end.
QString gravityLine(QChar axis, bool valid, double value, const QString &text)
{
    const QString end = axis == u'Z' ? QString() : QStringLiteral("\n");
    // The number -9.5 is written as -9.500000. The element name differs between the two forms, so
    // a function never appears in the element meant for a number.
    if (valid)
        return QString::asprintf("    <Body%cForce>%lf</Body%cForce>", axis.toLatin1(), value, axis.toLatin1()) + end;
    return "    <GridBody"_L1 + axis + "Force>"_L1 + xmlEscapedText(text) + "</GridBody"_L1 + axis + "Force>"_L1 + end;
}

} // namespace

// ---- method, points and timing

void RunServer::doMpmmethod(QStringList &command)
{
    if (!mpmOnly(*this, "MPMMethod", command))
        return;
    QString word;
    if (!m_read.string(&word))
        return;
    const int method = getCodeFor(word, methodWords, false);
    if (method == CodeNotFound) {
        outputError(LocalizedMessage("The selected MPM method was not recognized."), &command);
        return;
    }
    // "usl+" and "usl-" both give method 3, so only the last character of the word can tell them
    // apart.
    const bool plus = word.endsWith(u'+');
    const bool minus = word.endsWith(u'-');
    // Method 0 needs no sign and passes with neither flag set, which leaves skipPostExtrapolation
    // false.
    if (method != 0 && !plus && !minus) {
        outputError(LocalizedMessage("The USAVG and USL methods must now specify '+' or '-'."), &command);
        return;
    }
    // The method is stored before the optional shape function is read. A command without a shape
    // keeps the one chosen earlier, and an unrecognized shape does not undo the method.
    m_run.mpmMethod = method;
    m_run.skipPostExtrapolation = minus;

    if (!m_read.more())
        return;
    QString shape;
    if (!m_read.string(&shape))
        return;
    const int code = getCodeFor(shape, shapeWords, false);
    if (code == CodeNotFound) {
        outputError(
            LocalizedMessage("The selected MPM shape function method (%@) was not recognized.", {shape}), &command);
        return;
    }
    m_run.shapeMethod = code;
}

void RunServer::doPtsperelement(QStringList &command)
{
    if (!mpmOnly(*this, "PtsPerElement", command))
        return;
    // The count must be settled before the first material point exists, so this is checked before
    // the argument is read.
    if (m_run.nmpms > 0) {
        outputError(LocalizedMessage("Cannot change material points per element after creating some material points."),
            &command);
        return;
    }
    int n = 0;
    if (!m_read.intValue(&n))
        return;
    // The limit depends on the dimension: 4 is accepted in 2D but rejected in 3D. Zero is accepted
    // in both.
    const int most = isThreeD() ? 3 : 5;
    if (n < 0 || n > most) {
        outputError(LocalizedMessage("The selected number of points per elements is not supported."), &command);
        return;
    }
    m_run.mpmPtsPerElement = n;
}

void RunServer::doCpdircrit(QStringList &command)
{
    if (mpmOnly(*this, "CPDIrcrit", command))
        m_read.doubleValue(&m_run.CPDIrcrit);
}

void RunServer::doTimestep(QStringList &command)
{
    // The arguments are the time step, the maximum time and the factor, the last two optional. The
    // conditions run from left to right, so each value is stored before the next one is looked
    // for.
    if (!mpmOnly(*this, "TimeStep", command) || !m_read.doubleValue(&m_run.mpmTimeStep) || !m_read.more())
        return;
    if (!readDouble(&m_run.mpmMaxTime, &m_run.maxTimeEntity, &command) || !m_read.more())
        return;
    // This is the field that doCflfactor sets with its first argument, and the maximum time above
    // is the one doMaximumtime sets. Whichever command comes later decides.
    m_read.doubleValue(&m_run.mpmFudge);
}

void RunServer::doMaximumtime(QStringList &command)
{
    if (mpmOnly(*this, "MaximumTime", command))
        readDouble(&m_run.mpmMaxTime, &m_run.maxTimeEntity, &command);
}

void RunServer::doCflfactor(QStringList &command)
{
    if (!mpmOnly(*this, "CFLFactor", command) || !m_read.doubleValue(&m_run.mpmFudge) || !m_read.more())
        return;
    m_read.doubleValue(&m_run.transportFudge);
}

// ---- damping and limits

void RunServer::doDamping(QStringList &command)
{
    readDamping(*this, command, false);
}

void RunServer::doPdamping(QStringList &command)
{
    readDamping(*this, command, true);
}

void RunServer::doFeedbackdamping(QStringList &command)
{
    // The references passed here and in doPfeedbackdamping keep the two commands apart: each has
    // its own gain, target and maximum, unlike the PIC settings of the damping commands.
    readFeedback(*this, command, "FeedbackDamping", m_run.mpmFeedbackDamping, m_run.feedbackTarget, m_run.maxAlpha);
}

void RunServer::doPfeedbackdamping(QStringList &command)
{
    readFeedback(*this, command, "PFeedbackDamping", m_run.mpmPFeedbackDamping, m_run.pfeedbackTarget, m_run.maxPAlpha);
}

void RunServer::doLeavelimit(QStringList &command)
{
    if (mpmOnly(*this, "LeaveLimit", command))
        m_read.intValue(&m_run.leaveLimit);
}

void RunServer::doDeletelimit(QStringList &command)
{
    if (mpmOnly(*this, "DeleteLimit", command))
        m_read.intValue(&m_run.deleteLimit);
}

// ---- forces, contact and switches

void RunServer::doGravity(QStringList &command)
{
    if (!mpmOnly(*this, "Gravity", command))
        return;
    // Missing components keep the standard gravity along -y, in the units of the run.
    const bool consistent = legacyUnitScaling(1000.0) < 500.0;
    // If the scaling returns 1 for the probe value, the y line uses -9.80665; if it returns 1000,
    // it uses -9806.65. Each line starts as a default that the loop below may replace.
    QString lines[3] = {
        QStringLiteral("    <BodyXForce>0.0</BodyXForce>\n"),
        consistent ? QStringLiteral("    <BodyYForce>-9.80665</BodyYForce>\n")
                   : QStringLiteral("    <BodyYForce>-9806.65</BodyYForce>\n"),
        QStringLiteral("    <BodyZForce>0.0</BodyZForce>"),
    };
    static constexpr char16_t axes[3] = {u'X', u'Y', u'Z'};
    // Components are taken strictly in the order x, y, z and end with the first one missing. The
    // arguments 0, -5 replace the x and y lines and leave z at 0.0; a single 0 leaves the standard
    // y gravity in force.
    for (int i = 0; i < 3 && m_read.more(); ++i) {
        double value = 0;
        bool valid = false;
        QString text;
        if (!m_read.doubleValue_isValid_string(&value, &valid, &text))
            return;
        lines[i] = gravityLine(QChar(axes[i]), valid, value, text);
    }
    // The text is only stored once all given components have been read, so a failed read keeps the
    // previous gravity. The order of the lines matters, since only the z line comes without a line
    // end.
    m_run.gravity = u'\n' + lines[0] + lines[1] + lines[2];
}

void RunServer::doMultimaterialmode(QStringList &command)
{
    if (!mpmOnly(*this, "MultiMaterialMode", command))
        return;
    // The last MultiMaterialMode command decides all of its own settings.
    m_run.multiMaterialMode = true;
    // These are the values for arguments that are left out. They are set before any reading
    // because each early return below relies on them.
    m_run.mmLump = -1;
    m_run.mmDcheck = 1;
    m_run.mmNormals = 2;
    m_run.mmRigidBias = -1;
    m_run.mmAzimuth = 0;
    m_run.mmPolar = 0;

    // Arguments are positional and each is stored as soon as it is accepted. For 1, no the result
    // is mmLump 1 and mmDcheck 0, with mmNormals still 2 and mmRigidBias still -1.
    if (!m_read.more() || !m_read.intValue(&m_run.mmLump) || !m_read.more())
        return;
    QString word;
    if (!m_read.string(&word))
        return;
    const int check = getCodeFor(word, checkWords, false);
    if (check == CodeNotFound) {
        outputError(LocalizedMessage("The displacement check option (arg #2) method must be 'enabled' or 'disabled'"),
            &command);
        return;
    }
    m_run.mmDcheck = check;

    if (!m_read.more() || !m_read.string(&word))
        return;
    const int normals = getCodeFor(word, normalsWords, false);
    if (normals == CodeNotFound) {
        outputError(LocalizedMessage("The 'normals' (arg #3) method is not recognized"), &command);
        return;
    }
    m_run.mmNormals = normals;

    // With "specify" the fourth and fifth arguments are the two angles, not a bias, so mmRigidBias
    // stays at the -1 set above.
    if (normals == 4) {
        if (m_read.more() && m_read.doubleValue(&m_run.mmAzimuth) && m_read.more())
            m_read.doubleValue(&m_run.mmPolar);
        return;
    }
    if (!m_read.more())
        return;
    double bias = 0;
    if (!m_read.doubleValue(&bias))
        return;
    // Zero is rejected as well. An accepted bias is therefore always above zero and can be told
    // apart from the -1 that stands for none given.
    if (bias <= 0.0) {
        outputError(LocalizedMessage("The 'RigidBias' (#4) must be positive"), &command);
        return;
    }
    m_run.mmRigidBias = bias;
}

void RunServer::doContactmm(QStringList &command)
{
    if (!mpmOnly(*this, "ContactMM", command))
        return;
    const int mat = readMatID();
    // This must come before the range check, or a run stopped inside readMatID would get the
    // message about an invalid material too.
    if (stopped(*this))
        return;
    if (mat < 1) {
        outputError(LocalizedMessage("ContactMM command must specify a valid material."), &command);
        return;
    }
    m_run.mmDefaultFrictionMat = mat;
}

void RunServer::doFrictionmm(QStringList &command)
{
    if (!mpmOnly(*this, "FrictionMM", command))
        return;
    // The start value lies below the -30 limit tested after the read, so a read that reports
    // success without setting a coefficient is still rejected.
    double coefficient = -31.0;
    const bool read = doFrictionRead(&coefficient, nullptr);
    if (stopped(*this))
        return;
    if (!read || coefficient < -30.0) {
        outputError(LocalizedMessage("Coefficient of friction must be positive number, 'none', 'stick', or 'single'."),
            &command);
        return;
    }
    m_run.mmDefaultFriction = coefficient;
}

void RunServer::doImperfectinterfacemm(QStringList &command)
{
    setInterface(command, 2, nullptr);
}

void RunServer::doContactposition(QStringList &command)
{
    double position = 0;
    // The analysis check comes first in the condition, so outside MPM the argument is not read and
    // the crack settings are not touched.
    if (mpmOnly(*this, "ContactPosition", command) && m_read.doubleValue(&position))
        m_run.crackSettings->setContactPosition(position);
}

void RunServer::doExacttractions(QStringList &command)
{
    readSwitch(*this, command, "ExactTractions", m_run.exactTractions);
}

void RunServer::doExtrapolaterigid(QStringList &command)
{
    readSwitch(*this, command, "ExtrapolateRigid", m_run.extrapolateRigid);
}

void RunServer::doStressfreetemp(QStringList &)
{
    // Also serves the thermal loads of FEA analyses, so there is no analysis check.
    m_read.doubleValue(&m_run.refTemp);
}

// ---- heat and transport

void RunServer::doConduction(QStringList &command)
{
    if (!mpmOnly(*this, "Conduction", command))
        return;
    QString onOff;
    if (!m_read.string(&onOff))
        return;
    // Any word but "yes" turns conduction off, yet the options after it are still read and
    // applied.
    m_run.hasConduction = onOff.compare("yes"_L1, Qt::CaseInsensitive) == 0;
    // Options may come in any number and order. Each is applied at once, so those before an
    // unknown one remain set. Of "adiabatic" (or "mechanical energy") and "isothermal" the last
    // one given decides; the other options only switch their flag on, and a later Conduction
    // command does not reset them.
    while (m_read.more()) {
        QString option;
        m_read.string(&option);
        const QString lower = option.toLower();
        if (lower == "crack tips"_L1) {
            m_run.doCrackTipHeating = true;
        } else if (lower == "mechanical energy"_L1 || lower == "adiabatic"_L1) {
            m_run.doEnergyCoupling = true;
        } else if (lower == "isothermal"_L1) {
            m_run.doEnergyCoupling = false;
        } else if (lower == "friction"_L1) {
            m_run.doMatContactHeating = true;
        } else if (lower == "crack friction"_L1) {
            m_run.doCrackContactHeating = true;
        } else {
            outputError(LocalizedMessage("Unknown heat source option (%@).", {option}), &command);
            return;
        }
    }
}

void RunServer::doDiffusion(QStringList &command)
{
    if (!mpmOnly(*this, "Diffusion", command))
        return;
    QString mode;
    if (!m_read.string(&mode))
        return;
    const int code = getCodeFor(mode, diffusionWords, false);
    if (code == 1) {
        // Any nonzero value blocks activation, whether it is the 1 of diffusion or the 2 of
        // poroelasticity. A second "yes" is therefore an error unless the field was set back to 0
        // in between.
        if (m_run.hasDiffusion != 0) {
            outputError(
                LocalizedMessage("Cannot activate diffusion when diffusion or poroelasticy already active."), &command);
            return;
        }
        m_run.hasDiffusion = 1;
    } else if (code == CodeNotFound) {
        // A word that is not in the table, such as "no", turns the shared field off.
        m_run.hasDiffusion = 0;
    } else {
        // Codes 3 to 5 leave hasDiffusion alone, so these styles can be added whether or not
        // solvent diffusion or poroelasticity is active.
        m_run.otherDiffusion.append(code);
    }

    // The reference value is read whatever the mode was, and doPoroelasticity writes the same
    // field.
    if (!m_read.more() || !m_read.doubleValue(&m_run.concReference) || !m_read.more())
        return;
    QString word;
    // Another word is ignored without a message and leaves the flag as it is; this command never
    // sets it back to false.
    if (m_read.string(&word) && getCodeFor(word, noLimitWords, false) == 1)
        m_run.noLimitConc = true;
}

void RunServer::doPoroelasticity(QStringList &command)
{
    if (!mpmOnly(*this, "Poroelasticity", command))
        return;
    QString mode;
    if (!m_read.string(&mode))
        return;
    // The same exclusion as in doDiffusion, seen from the other side: "yes" or "pressure" needs
    // the shared field to be 0, and any other word sets it to 0.
    if (getCodeFor(mode, poroelasticityWords, false) == 2) {
        if (m_run.hasDiffusion != 0) {
            outputError(
                LocalizedMessage("Cannot activate oroelasticity when diffusion or poroelasticy already active."),
                &command);
            return;
        }
        m_run.hasDiffusion = 2;
    } else {
        m_run.hasDiffusion = 0;
    }
    // The second argument has the same meaning as in Diffusion, but the third is a viscosity here,
    // not a word. It can only be given after a reference value.
    if (m_read.more() && m_read.doubleValue(&m_run.concReference) && m_read.more())
        m_read.doubleValue(&m_run.concViscosity);
}
