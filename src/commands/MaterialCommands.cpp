// The Material command, the lines of an open material block, and the friction and interface
// readers that the block shares with the crack and multimaterial commands.
#include "commands/RunServer.h"

#include "inputmodel/CrackInput.h"
#include "inputmodel/MPMCracksInfo.h"
#include "inputmodel/PropagationCodes.h"
#include "inputmodel/materials/Material.h"
#include "inputmodel/materials/MaterialTypeCode.h"
#include "language/LocalizedMessage.h"
#include "language/NumericStart.h"

namespace {

/// Friction coefficient words and their coded values.
struct FrictionWord
{
    const char *word;
    double coefficient;
};

// Entries must be lower case, because doFrictionRead lowers the argument before comparing. The
// coded values are negative and a typed negative number is refused, so a code cannot be confused
// with a coefficient given as a number.
constexpr FrictionWord frictionWords[] = {
    {"none", 0.0},
    {"stick", -5.0},
    {"ignore", -20.0},
    {"single", -20.0},
    {"traction", -31.0},
};

/// A material named by the next argument: its number, or, for a word that names no material, the
/// word's integer value (so that a traction law may be given by its number).
int materialOrInteger(RunServer &server)
{
    int number = 0;
    const int found = server.readMatID(QString(), &number);
    // Zero stands for a word that matched no material, so its integer reading is returned instead.
    // With "4" and no material of that ID, found is 0 and number is 4, so the result is 4.
    return found == 0 ? number : found;
}

} // namespace

// Reads ID, name and type, then sets m_run.currentMat, which materialBlockLine moves into
// m_run.materials at "done". Each early return leaves currentMat as it was, so a line that fails
// opens no block.
void RunServer::doMaterial(QStringList &command)
{
    QString matID;
    QString name;
    if (!m_read.string(&matID) || !m_read.string(&name))
        return;
    // The comparison is exact, so IDs that differ only in case count as different materials.
    for (const MaterialEntry &entry : m_run.materials) {
        if (entry.matID == matID) {
            outputError(LocalizedMessage("Duplicate material ID was used."), &command);
            return;
        }
    }

    QString typeWord;
    if (!m_read.string(&typeWord))
        return;
    const bool mpm = m_run.np > 8;
    const std::optional<int> code = MaterialTypeCode::codeForWord(typeWord, mpm);
    if (!code) {
        outputError(mpm ? LocalizedMessage("Material type (3rd parameter) not valid in MPM calculations.")
                        : LocalizedMessage("Material type (3rd parameter) not valid in FEA calculations."),
            &command);
        return;
    }
    const QString mpmOnly = MaterialTypeCode::mpmOnlyDescription(*code, mpm);
    if (!mpmOnly.isNull() && !mustBeMPMFor(mpmOnly, &command))
        return;

    // The block is open from here; the material has no number until its "done" line.
    m_run.currentMat = MaterialEntry{matID, MaterialTypeCode::makeMaterial(*code, matID, name, mpm), nullptr};
}

// Reads a coefficient as a word or a number and, when `material` is given, the ID after it. The
// caller must supply the error message when this returns false, and must not use *coefficient
// then, as it may hold the refused number.
bool RunServer::doFrictionRead(double *coefficient, int *material)
{
    QString text;
    if (!m_read.string(&text))
        return false;
    const QString lower = text.toLower();
    bool found = false;
    for (const FrictionWord &entry : frictionWords) {
        if (lower == QLatin1String(entry.word)) {
            *coefficient = entry.coefficient;
            found = true;
            break;
        }
    }
    if (!found) {
        *coefficient = zvq_numericStartOrZero(text);
        // A typed -5 fails here, although "stick" yields -5.0 through the table: the codes can be
        // reached by word only.
        if (*coefficient < 0.0)
            return false;
    }
    if (material)
        *material = readMatID();
    return true;
}

// Reads Dt, Dn and an optional Dnc, then stores them where forCrack points: 0 for the crack
// settings, 1 for the current crack, 2 for the open material when `material` is given and
// otherwise for the multimaterial settings. False means that no interface values were stored.
bool RunServer::setInterface(QStringList &command, int forCrack, int *material)
{
    if (!mustBeMPMFor(QStringLiteral("'ImperfectInterface', 'ImperfectInterfaceMM', 'Interface', or 'CrackInterface' command"),
            &command))
        return false;
    double Dt = 0.0;
    double Dn = 0.0;
    if (!m_read.doubleValue(&Dt) || !m_read.doubleValue(&Dn))
        return false;
    // Dnc equals Dn unless a third argument follows. In the material form the ID comes fourth, so
    // Dnc has to be written out there: whatever stands third is read as Dnc.
    double Dnc = Dn;
    if (m_read.more())
        m_read.doubleValue(&Dnc);

    switch (forCrack) {
    case 2:
        if (material) {
            // The other material is optional to the reader but not to the line: a missing one
            // gets this line's own message.
            *material = m_read.more() ? readMatID() : -1;
            if (*material < 1) {
                outputError(LocalizedMessage("'Interface' command within a material has unspecified or unknown material ID."),
                    &command);
                return false;
            }
            m_run.currentMat->material->setMatToMatInterfaceDt(Dt, Dn, Dnc, *material);
            return true;
        }
        m_run.mmUseInterface = true;
        m_run.mmDn = Dn;
        m_run.mmDt = Dt;
        m_run.mmDnc = Dnc;
        return true;
    case 0:
        m_run.crackSettings->setInterfaceDt(Dt, Dn, Dnc);
        return true;
    case 1:
        if (!m_run.currentCrack) {
            outputError(LocalizedMessage("'CrackInterface' command must come after a 'NewCrack' command."), &command);
            return false;
        }
        m_run.currentCrack->setCrackInterfaceDt(Dt, Dn, Dnc);
        return true;
    default:
        return true;
    }
}

// Handles one property line of the open block, so currentMat must be set. Words with special
// arguments have their own branches, and the rest fall through to the number-or-text reading at
// the end. Words are compared exactly with lower-case names.
void RunServer::materialPropertyLine(QStringList &command, const QString &word)
{
    Material &material = *m_run.currentMat->material;

    if (word == QLatin1String("color")) {
        double values[4] = {0.0, 0.0, 0.0, 1.0};
        if (!m_read.doubleValue(&values[0]))
            return;
        // The loop stops at four values, so a fifth stays unread for the caller's check. "color
        // 0.5" gives 0.5, 0.5, 0.5, 1.0 and "color 0.2 0.8" gives 0.2, 0.8, 0.2, 1.0.
        int count = 1;
        while (count < 4 && m_read.more())
            m_read.doubleValue(&values[count++]);
        // One value is a grey; two give red and green with blue the first again.
        if (count == 1)
            values[1] = values[2] = values[0];
        else if (count == 2)
            values[2] = values[0];
        if (count < 4)
            values[3] = 1.0;
        material.setColor({values[0], values[1], values[2], values[3]});
        return;
    }

    if (word == QLatin1String("contact")) {
        // The law comes first and the other material second; a result of 0 or below is refused for
        // both.
        const int law = readMatID();
        if (law < 1) {
            outputError(LocalizedMessage("Contact material property must specify a valid contact law material."), &command);
            return;
        }
        const int other = readMatID();
        if (other < 1) {
            outputError(LocalizedMessage("Contact material property must specify other material for contact."), &command);
            return;
        }
        material.setContact(law, other);
        return;
    }

    if (word == QLatin1String("friction")) {
        double coefficient = -31.0;
        int other = -1;
        // The limit of -30 lets "stick" (-5) and "single" (-20) through but refuses "traction"
        // (-31). An ID that reads as 0 passes this test and is caught by the comparison below.
        if (!doFrictionRead(&coefficient, &other) || coefficient < -30.0 || other < 0) {
            outputError(LocalizedMessage("Coefficient of friction must be positive number, 'none', 'stick', or 'single' "
                                         "and material ID must be valid."),
                &command);
            return;
        }
        // The open material is numbered only when its block closes, so its own ID, like any ID
        // that names no material, reads as 0 here.
        if (other == readMatID(m_run.currentMat->matID)) {
            outputError(LocalizedMessage("Material-material friction must be between two different materials."), &command);
            return;
        }
        material.setMatToMatFriction(coefficient, other);
        return;
    }

    if (word == QLatin1String("interface")) {
        // Passing `other` is what selects the material form of setInterface. Its result is not
        // needed, since this line has nothing more to do either way.
        int other = 0;
        setInterface(command, 2, &other);
        return;
    }

    if (word == QLatin1String("solidphase") || word == QLatin1String("liquidphase")) {
        const bool solid = word == QLatin1String("solidphase");
        const int phase = readMatID();
        if (phase < 1) {
            outputError(solid ? LocalizedMessage("SolidPhase material property must specify a valid material.")
                              : LocalizedMessage("LiquidPhase material property must specify a valid material."),
                &command);
            return;
        }
        // The capitalised property name is passed on instead of the lower-case word, with the
        // phase number marked as valid. A null message means that the material raised no
        // objection.
        const QString message = material.addPropertyLine(
            solid ? QStringLiteral("SolidPhase") : QStringLiteral("LiquidPhase"), phase, true, QString(), command);
        if (!message.isNull())
            outputError(message, &command);
        return;
    }

    if (word == QLatin1String("criterion") || word == QLatin1String("altcriterion")) {
        QString text;
        if (!m_read.string(&text))
            return;
        const int code = decodeCriterion(text);
        if (code == CodeNotFound) {
            outputError(LocalizedMessage("Material criterion or altcriterion property is not valid."), &command);
            return;
        }
        material.setProp(word, code);
        return;
    }

    // A rigid material of code 11 takes its direction as a property of its own.
    if ((word == QLatin1String("direction") || word == QLatin1String("altdirection"))
        && material.matType() != MaterialTypeCode::Rigid) {
        QString text;
        if (!m_read.string(&text))
            return;
        const int code = decodeDirection(text);
        if (code == CodeNotFound) {
            outputError(LocalizedMessage("Material direction or altdirection property is not valid."), &command);
            return;
        }
        material.setProp(word, code);
        return;
    }

    if (word == QLatin1String("traction") || word == QLatin1String("alttraction")) {
        const int law = materialOrInteger(*this);
        if (law < 1) {
            outputError(LocalizedMessage("Material traction or alttraction property is not a valid material."), &command);
            return;
        }
        material.setProp(word, law);
        return;
    }

    if (word == QLatin1String("sharematfield")) {
        const int shared = materialOrInteger(*this);
        if (shared < 1) {
            outputError(LocalizedMessage("Material to share velocity field is not a valid material."), &command);
            return;
        }
        const QString message = material.addPropertyLine(word, shared, true, QString(), command);
        if (!message.isNull())
            outputError(message, &command);
        return;
    }

    double value = 0.0;
    bool valid = false;
    QString text;
    // The number and the text are both kept, and `valid` tells the material whether the number can
    // be used.
    if (!m_read.doubleValue_isValid_string(&value, &valid, &text))
        return;
    const QString message = material.addPropertyLine(word, value, valid, text, command);
    if (!message.isNull())
        outputError(message, &command);
}

// Turns an empty decode result into CodeNotFound, the value that materialPropertyLine tests for.
int RunServer::decodeCriterion(const QString &word)
{
    return PropagationCriterion::decode(word).value_or(CodeNotFound);
}

int RunServer::decodeDirection(const QString &word)
{
    return PropagationDirection::decode(word).value_or(CodeNotFound);
}
