// The crack commands: explicit 2D and 3D cracks of an MPM analysis, grown point by point, and the
// settings that apply to all cracks (propagation, default contact, J contour, plane movement).
// Only the newest crack receives commands; the chain is written at the end of the run.
#include "commands/RunServer.h"

#include "inputmodel/CrackInput.h"
#include "inputmodel/MPMCracksInfo.h"
#include "language/LocalizedMessage.h"
#include "language/NumericStart.h"

namespace {

using CodeWord = RunServer::CodeWord;
using namespace Qt::Literals::StringLiterals;

constexpr CodeWord yesNoWords[] = {
    {"yes"_L1, 1},
    {"true"_L1, 1},
    {"no"_L1, 0},
    {"false"_L1, 0},
};

constexpr CodeWord movePlaneWords[] = {
    {"cm"_L1, 0},
    {"avg"_L1, 1},
};

// Callers ask this after readMatID, whose number alone does not tell a reported error from an
// unknown material. When the run has stopped they return quietly, so one bad argument does not
// produce two messages.
bool stopped(const RunServer &server)
{
    return server.control() != RunRunning;
}

/// The newest crack when there is one of the right kind; otherwise reports `missing` or `wrongKind`
/// and answers null.
CrackInput *crackFor(
    RunServer &server, const QStringList &command, bool want3D, const QString &missing, const QString &wrongKind)
{
    // The pointer is borrowed: the run's shared pointer keeps the ownership, so the result is
    // meant for use within the one command.
    CrackInput *crack = server.runSettings().currentCrack.get();
    if (!crack) {
        server.outputError(missing, &command);
        return nullptr;
    }
    // The kind is settled by NewCrack, which turns a crack into a 3D one only in a 3D analysis.
    // The 2D commands pass false for want3D and the keypoint, facet and plane commands pass true.
    if (crack->is3D() != want3D) {
        server.outputError(wrongKind, &command);
        return nullptr;
    }
    return crack;
}

/// Reads `count` numbers into `values`; false after the reader's error.
bool readNumbers(ReadInterface &read, double *values, int count)
{
    // Reading ends at the first failure. Numbers read before it are already in the caller's array,
    // so a caller has to drop the whole array on false.
    for (int i = 0; i < count; ++i) {
        if (!read.doubleValue(&values[i]))
            return false;
    }
    return true;
}

/// A resolution argument; below 1 counts as 1.
bool readResolution(ReadInterface &read, int *resolution)
{
    // The lower limit matters to the callers because the sign and the zero carry meaning in
    // addCoordx_y_res: GrowCrack passes 0 and GrowCrackArc passes the negated resolution. An input
    // of 0 or -4 becomes 1 here, so it can't be mistaken for either.
    if (!read.intValue(resolution))
        return false;
    *resolution = qMax(1, *resolution);
    return true;
}

/// The optional material that must be known (number 1 or more); true when it is absent or known,
/// with the number in `mat`. False after `message` or the reader's error.
bool readKnownMaterial(RunServer &server, const QStringList &command, const QString &message, int *mat)
{
    *mat = 0;
    // An absent argument succeeds with 0 in `mat`. Callers therefore test both the result and `law
    // > 0` before they store anything, or a missing material would be stored as number 0.
    if (!server.read().more())
        return true;
    *mat = server.readMatID();
    // The lookup itself has stopped the run, so `message` is held back.
    if (stopped(server))
        return false;
    if (*mat < 1) {
        server.outputError(message, &command);
        return false;
    }
    return true;
}

/// The tip tail of the Grow commands, after the segment was added: an end-tip material and then a
/// traction law for the new segment. An unknown tip material may stand as a placeholder when a
/// traction law follows it.
void getCrackTip(RunServer &server, const QStringList &command, CrackInput *crack)
{
    // The segment must already be in the crack when this runs, because neither setter is told
    // which segment it is for. It also means that an error in the tail leaves the new segment in
    // place.
    ReadInterface &read = server.read();
    if (!read.more())
        return;
    const int tip = server.readMatID();
    // A lookup result of 0 stands for an unknown material. With an unknown tip and a law behind
    // it, tip is 0 and more() is true, so neither branch runs: the end material stays as it was
    // and reading goes on with the law. With nothing behind it, the unknown tip is an error.
    if (tip != 0) {
        crack->setEndMat(tip);
    } else if (!read.more()) {
        server.outputError(LocalizedMessage("Crack tip parameter has unknown material ID."), &command);
        return;
    }
    int law = 0;
    if (readKnownMaterial(server, command,
            LocalizedMessage("Crack propagation traction law parameter has unknown material ID."), &law)
        && law > 0)
        crack->setTractionMaterial(law);
}

/// The fourth argument of a 2D NewCrack: a traction law for the start point, a contact law, or a
/// friction word or coefficient of the crack.
void readNewCrackContact(RunServer &server, const QStringList &command, CrackInput *crack)
{
    // The order of the tests decides what a word means: first the keyword "traction", then a
    // material, and only then friction. A word that names a material is thus never tried as a
    // friction word.
    ReadInterface &read = server.read();
    QString text;
    if (!read.string(&text))
        return;
    // Only the keywords are compared in lower case. The material lookup below gets the text as it
    // was typed.
    const QString lower = text.toLower();
    if (lower == "traction"_L1) {
        // A missing law is treated as 0, the same as an unknown one, so a single test and a single
        // message cover both.
        const int law = read.more() ? server.readMatID() : 0;
        if (law < 1) {
            server.outputError(
                LocalizedMessage("Traction law material for 'NewCrack' has unknown material ID or is not specified."),
                &command);
            return;
        }
        // A traction law also sets the crack's friction to 0. The law goes to the start point
        // because no Grow command has added a segment yet.
        crack->setCrackFriction(0.0);
        crack->setTractionMaterial(law);
        return;
    }
    const int law = server.readMatID(text);
    if (law >= 1) {
        crack->setCrackContact(law);
        return;
    }
    // Not a material: a friction word or a coefficient, read again by the shared friction reader,
    // which takes a text without a number as 0; here only "none" means 0.
    read.backup(1);
    // Starting from 0 means that a word the friction reader can't use and a real zero look alike,
    // which the test below has to separate.
    double friction = 0.0;
    const bool notNegative = server.doFrictionRead(&friction, nullptr);
    double number = 0.0;
    // A result of 0 is accepted only from "none" or from a text that starts with a number. "0"
    // passes, since a number is found. A word that is neither a material nor a friction word gives
    // 0 without a number and is reported as an unknown material. The variable `number` is only
    // there to receive the parsed value. This test comes before the sign test so that such a word
    // gets the material message.
    if (friction == 0.0 && lower != "none"_L1 && !zvq_numericStart(text, &number)) {
        server.outputError(LocalizedMessage("Contact law material for 'NewCrack' has unknown material ID."), &command);
        return;
    }
    if (!notNegative) {
        server.outputError(LocalizedMessage("Crack coefficient of friction must be positiong."), &command);
        return;
    }
    crack->setCrackFriction(friction);
}

/// Propagate and AltPropagate: criterion, then optional direction and traction law.
void readPropagation(RunServer &server, QStringList &command, const char *label, int index)
{
    if (!server.mustBeMPMFor(QString::fromLatin1(label), &command))
        return;
    ReadInterface &read = server.read();
    // The settings belong to the run and not to one crack, so the command works before any
    // NewCrack as well.
    MPMCracksInfo &settings = *server.runSettings().crackSettings;
    QString word;
    if (!read.string(&word))
        return;
    const int criterion = RunServer::decodeCriterion(word);
    if (criterion == RunServer::CodeNotFound) {
        server.outputError(LocalizedMessage("Propagation type is not valid."), &command);
        return;
    }
    // Each part is stored as soon as it is understood. If the direction turns out to be invalid,
    // the criterion set here remains. The index keeps the two commands apart: 0 for Propagate, 1
    // for AltPropagate.
    settings.setPropagate(criterion, index);

    // Without a second argument the direction and the traction law keep the values they had.
    if (!read.more() || !read.string(&word))
        return;
    const int direction = RunServer::decodeDirection(word);
    if (direction == RunServer::CodeNotFound) {
        server.outputError(LocalizedMessage("Optional propagation direction is not valid."), &command);
        return;
    }
    settings.setPropagateDirection(direction, index);

    int law = 0;
    // The law is read by position, so it can be given only after a direction.
    if (readKnownMaterial(server, command,
            LocalizedMessage("'Propagate' command has unknown material ID for propagation traction law."), &law)
        && law > 0)
        settings.setPropagateTractionMaterial(law, index);
}

/// CrackFacet and CrackPlane: three keypoint labels, an optional length and traction law.
void addFacetOrPlane(RunServer &server, const QStringList &command, CrackInput *crack, bool plane)
{
    ReadInterface &read = server.read();
    QString labels[3];
    for (QString &label : labels) {
        if (!read.string(&label))
            return;
    }
    // The value -1.0 is what addCrackFacet receives when no length is given. Since the arguments
    // are positional, a traction law can follow only after an explicit length.
    double length = -1.0;
    if (read.more() && !read.doubleValue(&length))
        return;
    // The crack resolves the three labels itself and answers false when it refuses the element.
    // Nothing is stored for the law in that case, as it would otherwise land on an earlier facet.
    if (!crack->addCrackFacet(labels[0], labels[1], labels[2], length, plane)) {
        // A facet is also refused on a crack that holds its plane: a crack is one plane or facets.
        server.outputError(plane ? LocalizedMessage(
                               "'CrackPlane' command has an invalid keypoints ID or not only element for this crack.")
                                 : LocalizedMessage("'CrackFacet' command has an invalid keypoint IDs."),
            &command);
        return;
    }
    int law = 0;
    // The law is set after the facet is added, with no facet named in the call, so this order must
    // be kept.
    if (readKnownMaterial(
            server, command, LocalizedMessage("Crack facet traction law parameter has unknown material ID."), &law)
        && law > 0)
        crack->setTractionMaterial(law);
}

/// A yes/no word (or 0 and 1); CodeNotFound otherwise.
int yesNo(const QString &word)
{
    return RunServer::getCodeFor(word, yesNoWords, false);
}

} // namespace

// ---- making and growing cracks

void RunServer::doNewcrack(QStringList &command)
{
    if (!mustBeMPMFor(QStringLiteral("'NewCrack' command"), &command))
        return;
    // Both kinds of crack begin with x and y, which are read before the analysis type is looked
    // at.
    double xy[2] = {0.0, 0.0};
    if (!readNumbers(m_read, xy, 2))
        return;
    // In 3D the z value and the label of the first keypoint are required too. They are read before
    // the crack is made, so a failed read leaves the previous crack as the newest one.
    if (isThreeD()) {
        double z = 0.0;
        QString label;
        if (!m_read.doubleValue(&z) || !m_read.string(&label))
            return;
        // The previous crack is handed to the new one, which builds the chain. The argument is
        // taken before the assignment replaces currentCrack; without it the run would lose its
        // hold on the earlier cracks.
        m_run.currentCrack = std::make_shared<CrackInput>(m_run.currentCrack, xy[0], xy[1]);
        // This call makes the crack a 3D one, which crackFor later demands for CrackKeypoint,
        // CrackFacet and CrackPlane.
        m_run.currentCrack->setThreeDandZ(z, label);
        int law = 0;
        if (readKnownMaterial(
                *this, command, LocalizedMessage("Contact law material for 'NewCrack' has unknown material ID."), &law)
            && law > 0)
            m_run.currentCrack->setCrackContact(law);
        return;
    }

    // In 2D the start point alone is a complete command. The crack becomes the newest one before
    // the options are read, so an error in an option doesn't take it out of the chain.
    m_run.currentCrack = std::make_shared<CrackInput>(m_run.currentCrack, xy[0], xy[1]);
    CrackInput *crack = m_run.currentCrack.get();
    if (!m_read.more())
        return;
    QString tip;
    if (!m_read.string(&tip))
        return;
    // The words "free" and "none" are accepted without any call, which leaves the start tip as the
    // constructor made it. They are needed as fillers when only the fourth argument is of
    // interest. Other words apart from "fixed" are looked up as materials.
    const QString lower = tip.toLower();
    if (lower == "fixed"_L1) {
        crack->setFixed(true);
    } else if (lower != "free"_L1 && lower != "none"_L1) {
        const int mat = readMatID(tip);
        if (mat == 0) {
            outputError(LocalizedMessage("'NewCrack' command has unknown material ID."), &command);
            return;
        }
        crack->setBeginMat(mat);
    }
    if (m_read.more())
        readNewCrackContact(*this, command, crack);
}

void RunServer::doGrowcrack(QStringList &command)
{
    // There is no separate check for an MPM analysis here: the command needs a current crack, and
    // NewCrack makes that check before it creates one.
    CrackInput *crack =
        crackFor(*this, command, false, LocalizedMessage("'GrowCrack' commands must come after a 'NewCrack' command."),
            LocalizedMessage("'GrowCrack' command only alowed for 2D cracks."));
    double xy[2] = {0.0, 0.0};
    // The null test comes first, so after an error from crackFor no argument is read.
    if (!crack || !readNumbers(m_read, xy, 2))
        return;
    // The third argument tells the three Grow commands apart: 0 for a single point, 1 or more for
    // a line, and a negative number for an arc.
    crack->addCoordx_y_res(xy[0], xy[1], 0);
    getCrackTip(*this, command, crack);
}

void RunServer::doGrowcrackline(QStringList &command)
{
    CrackInput *crack = crackFor(*this, command, false,
        LocalizedMessage("'GrowCrackLine' commands must come after a 'NewCrack' command."),
        LocalizedMessage("'GrowCrackLine' command only alowed for 2D cracks."));
    double xy[2] = {0.0, 0.0};
    int resolution = 1;
    if (!crack || !readNumbers(m_read, xy, 2) || !readResolution(m_read, &resolution))
        return;
    // The resolution has been raised to at least 1, so a line can't be taken for the single point
    // of GrowCrack.
    crack->addCoordx_y_res(xy[0], xy[1], resolution);
    getCrackTip(*this, command, crack);
}

void RunServer::doGrowcrackarc(QStringList &command)
{
    CrackInput *crack = crackFor(*this, command, false,
        LocalizedMessage("'GrowCrackArc' commands must come after a 'NewCrack' command."),
        LocalizedMessage("'GrowCrackArc' command only alowed for 2D cracks."));
    double box[4] = {0.0, 0.0, 0.0, 0.0};
    double angles[2] = {0.0, 0.0};
    int resolution = 1;
    // The reads follow the order of the arguments: four numbers for the box, the resolution, then
    // the two angles. All of them must succeed before the crack is touched, because the arc is
    // stored in two steps.
    if (!crack || !readNumbers(m_read, box, 4) || !readResolution(m_read, &resolution)
        || !readNumbers(m_read, angles, 2))
        return;
    // The two calls belong together and in this order. The first gives one corner and the negated
    // resolution, which marks an arc; the second adds the other corner and the angles. A
    // resolution of 8 is passed as -8, and an input of 0 was raised to 1 and is passed as -1, so
    // the mark is never lost.
    crack->addCoordx_y_res(box[0], box[1], -resolution);
    crack->addCoordx_y_start_end(box[2], box[3], angles[0], angles[1]);
    getCrackTip(*this, command, crack);
}

void RunServer::doCrackkeypoint(QStringList &command)
{
    CrackInput *crack = crackFor(*this, command, true,
        LocalizedMessage("'CrackKeypoint' commands must come after a 'NewCrack' command."),
        LocalizedMessage("'CrackKeypoint' command only alowed for 3D cracks."));
    double xyz[3] = {0.0, 0.0, 0.0};
    QString label;
    if (!crack || !readNumbers(m_read, xyz, 3) || !m_read.string(&label))
        return;
    // Labels must be unique within the crack because CrackFacet and CrackPlane refer to keypoints
    // by label alone. The crack answers false for one it already has.
    if (!crack->addCoordx_y_z_label(xyz[0], xyz[1], xyz[2], label))
        outputError(LocalizedMessage("'CrackKeypoint' command has duplicate label."), &command);
}

void RunServer::doCrackfacet(QStringList &command)
{
    CrackInput *crack =
        crackFor(*this, command, true, LocalizedMessage("'CrackFacet' commands must come after a 'NewCrack' command."),
            LocalizedMessage("'CrackFacet' command only alowed for 3D cracks."));
    // On null the error has already been reported by crackFor.
    if (crack)
        addFacetOrPlane(*this, command, crack, false);
}

void RunServer::doCrackplane(QStringList &command)
{
    CrackInput *crack =
        crackFor(*this, command, true, LocalizedMessage("'CrackPlane' command must come after a 'NewCrack' command."),
            LocalizedMessage("'CrackPlane' command only alowed for 3D cracks."));
    // The last argument is the only difference from CrackFacet: it asks for a plane and selects
    // the matching error text.
    if (crack)
        addFacetOrPlane(*this, command, crack, true);
}

// ---- settings of the newest crack

void RunServer::doCrackthickness(QStringList &command)
{
    if (!mustBeMPMFor(QStringLiteral("'CrackThickness' command"), &command))
        return;
    CrackInput *crack = crackFor(*this, command, false,
        LocalizedMessage("'CrackThickness' command must come after a 'NewCrack' command."),
        LocalizedMessage("'CrackThickness' command only alowed for 2D cracks."));
    double thickness = 0.0;
    // The thickness goes to the newest crack only, so it has to be repeated for each crack that
    // needs it.
    if (crack && m_read.doubleValue(&thickness))
        crack->setThickness(thickness);
}

void RunServer::doCracktractionprop(QStringList &command)
{
    if (!mustBeMPMFor(QStringLiteral("'CrackTractionProp' command"), &command))
        return;
    // The crack is tested directly and not through crackFor, because this command is open to both
    // 2D and 3D cracks.
    if (!m_run.currentCrack) {
        outputError(LocalizedMessage("'CrackTractionProp' command must come after a 'NewCrack' command."), &command);
        return;
    }
    // The material is required here, so readKnownMaterial, which accepts an absent one, would not
    // do.
    const int mat = readMatID();
    if (stopped(*this))
        return;
    if (mat < 1) {
        outputError(LocalizedMessage("CrackTractionProp command must specify a valid material."), &command);
        return;
    }
    m_run.currentCrack->setTractionProp(mat);
}

void RunServer::doCrackinterface(QStringList &command)
{
    // CrackInterface and ImperfectInterface share one reader; the number tells it which command is
    // running, 1 here and 0 there.
    setInterface(command, 1, nullptr);
}

// ---- settings of all cracks

void RunServer::doImperfectinterface(QStringList &command)
{
    setInterface(command, 0, nullptr);
}

void RunServer::doPropagate(QStringList &command)
{
    readPropagation(*this, command, "'Propagate' command", 0);
}

void RunServer::doAltpropagate(QStringList &command)
{
    readPropagation(*this, command, "'AltPropagate' command", 1);
}

void RunServer::doPropagatelength(QStringList &command)
{
    double length = 0.0;
    // The analysis is checked before the number is read, and the setting changes only when both
    // succeed.
    if (mustBeMPMFor(QStringLiteral("'PropagateLength' command"), &command) && m_read.doubleValue(&length))
        m_run.crackSettings->setPropagateLength(length);
}

void RunServer::doFriction(QStringList &command)
{
    if (!mustBeMPMFor(QStringLiteral("'Friction' command"), &command))
        return;
    // The start value lies just below the limit tested further down. If the reader leaves it
    // untouched, -31 is less than -30 and the command is refused. Negative results down to and
    // including -30 get through that limit, so it must not be tightened to 0 without looking at
    // what the reader returns for its words.
    double coefficient = -31.0;
    const bool read = doFrictionRead(&coefficient, nullptr);
    if (stopped(*this))
        return;
    if (!read || coefficient < -30.0) {
        outputError(LocalizedMessage("Coefficient of friction must be positive number, 'none', 'stick', or 'ignore'."),
            &command);
        return;
    }
    // This is the default for all cracks; a friction given with NewCrack is stored on that crack
    // itself.
    m_run.crackSettings->setDefaultCrackFriction(coefficient);
}

void RunServer::doContactcracks(QStringList &command)
{
    // The contact law is the material form of the Friction command, and shares its label.
    if (!mustBeMPMFor(QStringLiteral("'Friction' command"), &command))
        return;
    const int mat = readMatID();
    if (stopped(*this))
        return;
    // The material is required, so an absent or unknown one ends the command with the default law
    // unchanged.
    if (mat < 1) {
        outputError(LocalizedMessage("ContactCracks command must specify a valid material."), &command);
        return;
    }
    m_run.crackSettings->setDefaultCrackContactLaw(mat);
}

void RunServer::doContactpositioncracks(QStringList &command)
{
    double position = 0.0;
    if (mustBeMPMFor(QStringLiteral("'ContactPosition' command"), &command) && m_read.doubleValue(&position))
        m_run.crackSettings->setContactPositionCracks(position);
}

void RunServer::doJcontour(QStringList &command)
{
    if (!mustBeMPMFor(QStringLiteral("'JContour' command"), &command))
        return;
    MPMCracksInfo &settings = *m_run.crackSettings;
    int size = 0;
    if (!m_read.intValue(&size))
        return;
    // The size is stored at once, so a command with one argument is complete and the other two
    // settings keep their values.
    settings.setJSize(size);
    if (!m_read.more())
        return;
    int terms = 0;
    if (!m_read.intValue(&terms))
        return;
    // When the number of terms is given without a third argument, the grid setting is written as
    // 0, the same as "no".
    int grid = 0;
    if (m_read.more()) {
        QString word;
        if (!m_read.string(&word))
            return;
        grid = yesNo(word);
        if (grid == CodeNotFound) {
            outputError(LocalizedMessage("Parameter #3 on JContour must be yes or no."), &command);
            return;
        }
    }
    // These two are stored together, after both were understood. With a size of 2, terms of 1 and
    // an unknown third word, the size is already 2 but terms and grid stay as they were.
    settings.setJTerms(terms);
    settings.setUseGrid(grid);
}

void RunServer::doMoveplane(QStringList &command)
{
    if (!mustBeMPMFor(QStringLiteral("'MovePlane' command"), &command))
        return;
    QString word;
    if (!m_read.string(&word))
        return;
    // The code from the table is passed on unchanged as the style, so the numbers in
    // movePlaneWords must match what setMovePlane expects.
    const int style = getCodeFor(word, movePlaneWords, false);
    if (style == CodeNotFound) {
        outputError(LocalizedMessage("The selected MovePlane option was not recognized."), &command);
        return;
    }
    // The style takes effect even when the second word is later refused. Without a second word the
    // crossing option is left alone.
    m_run.crackSettings->setMovePlane(style);
    if (!m_read.more() || !m_read.string(&word))
        return;
    const int prevent = yesNo(word);
    if (prevent == CodeNotFound) {
        outputError(
            LocalizedMessage("The MovePlane option to prevent crack surface crossing was not recognized."), &command);
        return;
    }
    m_run.crackSettings->setMovePlanePreventCrossings(prevent);
}
