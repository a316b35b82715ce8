// The boundary-condition commands: zone blocks and their End commands, the condition commands
// inside a block, Select, and the run-wide BoundaryID, Periodic, Resequence and Cracktip
// settings with the FEA form of Temperature.
#include "commands/RunServer.h"

#include "inputmodel/BCZone.h"
#include "inputmodel/Keypoint.h"
#include "inputmodel/Path.h"
#include "language/LocalizedMessage.h"

#include <initializer_list>

namespace {

using Block = BCBlockType;

/// Opens a zone of `type` (doBCZone): the checks of its kind, then its coordinates.
void doBCZone(RunServer &server, QStringList &command, Block type)
{
    // currentBC has two jobs: it holds the zone being filled and, by not being null, marks that a
    // block is open. A command refused below leaves it as it was, so after a failed opening the
    // conditions that follow report that they are not in a block.
    RunSettings &run = server.runSettings();
    ReadInterface &read = server.read();
    if (run.currentBC) {
        server.outputError(LocalizedMessage("Boundary condition blocks (e.g. 'MoveLine') cannot be nested."), &command);
        return;
    }
    const QString commands = LocalizedMessage("'%@' commands", {command.first()});

    if (type == Block::GridBC || type == Block::ParticleBC) {
        // The lock is set ahead of the analysis check, so it stays set even when that check
        // refuses the command.
        run.npLocked = true;
        if (!server.mustBeMPMFor(commands, &command))
            return;
        // These two kinds take no coordinates. Four zeros fill the constructor, nothing is read
        // from the command, and the zone is open at once.
        run.currentBC = std::make_shared<BCZone>(type, 0.0, 0.0, 0.0, 0.0);
        return;
    }
    // The two box kinds belong to 3D, the lines, arcs and LoadRect to 2D. In both branches the
    // dimension is checked before npLocked is set, so a command refused for its dimension leaves
    // the lock alone.
    const bool box = type == Block::MoveBox || type == Block::LoadBox;
    if (box) {
        if (!server.isThreeD()) {
            server.outputError(LocalizedMessage("Boundary condition command can only be in 3D analyses."), &command);
            return;
        }
        run.npLocked = true;
        if (!server.mustBeMPMFor(commands, &command))
            return;
    } else {
        if (server.isThreeD()) {
            server.outputError(LocalizedMessage("Boundary condition command can only be in 2D analyses."), &command);
            return;
        }
        run.npLocked = true;
        // FixLine is the one FEA kind that comes through here; the others go to the MPM check in
        // the else branch. FixPoint is opened by doFixpoint itself.
        if (type == Block::FixLine) {
            if (!server.mustBeFEAFor(LocalizedMessage("'FixLine' commands"), &command))
                return;
            // One argument alone is taken as the name of a path, which must already be in
            // run.paths. 'FixLine top' opens a zone along the path top, while 'FixLine 0 0 10 0'
            // falls through to the four coordinates below.
            if (read.remaining() == 1) {
                QString path;
                read.string(&path);
                if (!RunServer::findID(path, run.paths)) {
                    server.outputError(LocalizedMessage("Undefined path in 'FixLine' command."), &command);
                    return;
                }
                run.currentBC = std::make_shared<BCZone>(BCZone::alongPath(path));
                return;
            }
        } else if (!server.mustBeMPMFor(commands, &command)) {
            return;
        }
    }

    double a = 0.0, b = 0.0, c = 0.0, d = 0.0;
    // Reading ends at the first number that fails, and the command then returns without opening a
    // zone.
    if (!read.doubleValue(&a) || !read.doubleValue(&b) || !read.doubleValue(&c) || !read.doubleValue(&d))
        return;
    // Lines and arcs run from (a, b) to (c, d); a LoadRect spans [a, b] by [c, d].
    auto zone = std::make_shared<BCZone>(type, a, c, b, d);
    // The constructor got the numbers in the order a, c, b, d, and what its slots hold depends on
    // the kind. 'MoveLine 0 5 10 5' arrives as 0, 10, 5, 5, with both x values first; 'LoadRect 0
    // 10 2 4' arrives as 0, 2, 10, 4, the lower corner before the upper one.
    switch (type) {
    case Block::MoveLine:
    case Block::LoadLine:
    case Block::FixLine:
        // The tolerance is an optional fifth argument. Without it setTolerance is not called, and
        // the zone keeps what its constructor gave it.
        if (read.more()) {
            double tolerance = 0.0;
            read.doubleValue(&tolerance);
            zone->setTolerance(tolerance);
        }
        break;
    case Block::MoveArc:
    case Block::LoadArc: {
        double start = 0.0, end = 0.0;
        // Unlike the tolerance after them, the start and end of the arc are required. If either
        // cannot be read, the local zone is dropped and no block opens.
        if (!read.doubleValue(&start) || !read.doubleValue(&end))
            return;
        zone->setArcStart(start, end);
        if (read.more()) {
            double tolerance = 0.0;
            read.doubleValue(&tolerance);
            zone->setTolerance(tolerance);
        }
        break;
    }
    case Block::MoveBox:
    case Block::LoadBox: {
        // A box needs six numbers, two opposite corners, of which a to d already hold the first
        // corner and the x of the second. setBox wants a corner and a size: 'MoveBox 1 2 3 5 8 10'
        // gives the corner 1, 2, 3 and the size 4, 6, 7.
        double e = 0.0, f = 0.0;
        if (!read.doubleValue(&e) || !read.doubleValue(&f))
            return;
        zone->setBox(Rect3Make(a, b, c, d - a, e - b, f - c));
        if (read.more()) {
            // An optional seventh word gives the axis of a cylinder, with 0 for a plain box and 1
            // to 3 for x, y and z. An unknown word refuses the whole command and does not fall
            // back to a box.
            static const RunServer::CodeWord axes[] = {{QLatin1StringView("box"), 0}, {QLatin1StringView("x"), 1},
                {QLatin1StringView("y"), 2}, {QLatin1StringView("z"), 3}};
            QString word;
            read.string(&word);
            const int axis = RunServer::getCodeFor(word, axes, false);
            if (axis == RunServer::CodeNotFound) {
                server.outputError(LocalizedMessage("Axis for cylinder (7th parameter) not recognized."), &command);
                return;
            }
            zone->setAxis(axis);
        }
        break;
    }
    // LoadRect is the kind that ends here, since its four numbers describe it fully.
    default:
        break;
    }
    // The zone becomes the open block only now, after its last argument has been read, so
    // conditions cannot be added to a half-read zone.
    run.currentBC = std::move(zone);
}

/// Closes the open zone of `type` into `list` (doEndBCZone).
void doEndBCZone(RunServer &server, QStringList &command, Block type, const char *name, std::vector<BCEntry> &list)
{
    RunSettings &run = server.runSettings();
    // An open block is not enough, its kind has to match too. 'EndLoadLine' inside a MoveLine
    // block is refused, and the block stays open until its own End command comes.
    if (!run.currentBC || run.currentBC->type() != type) {
        const QString zoneName = QString::fromLatin1(name);
        server.outputError(LocalizedMessage("'End%@' not matched by '%@' command.", {zoneName, zoneName}), &command);
        return;
    }
    // The entry in the list takes over the zone, so zones stand in the order in which they were
    // closed. The reset closes the block whatever the entry did with the pointer handed to it; a
    // pointer left behind would make the next zone command fail as nested.
    list.emplace_back(std::move(run.currentBC));
    run.currentBC.reset();
}

/// A condition command: the rest of the command becomes a condition of the open zone when the
/// zone is of one of the `allowed` kinds (any kind when the list is empty).
void addCondition(RunServer &server, QStringList &command, BCConditionType type, std::initializer_list<Block> allowed,
    const char *noBlock, const char *wrongBlock)
{
    RunSettings &run = server.runSettings();
    if (!run.currentBC) {
        server.outputError(LocalizedMessage(noBlock), &command);
        return;
    }
    // wrongBlock is used in this branch alone, so a caller that passes an empty list may pass null
    // for it.
    if (allowed.size() > 0 && std::find(allowed.begin(), allowed.end(), run.currentBC->type()) == allowed.end()) {
        server.outputError(LocalizedMessage(wrongBlock), &command);
        return;
    }
    // The zone reads the remaining arguments itself and answers a null string on success or the
    // text of an error. currentBCID goes along as it stands now, so a BoundaryID command has to
    // come before the conditions it is meant for.
    const QString message = run.currentBC->addCondition(server.read(), type, run.currentBCID);
    if (!message.isNull())
        server.outputError(message, &command);
}

// The MPM zones that end up in nodalBCs. FixLine and FixPoint are stored there as well but have
// their own list, feaZones, because they accept other conditions.
constexpr std::initializer_list<Block> gridZones = {Block::GridBC, Block::MoveLine, Block::MoveArc, Block::MoveBox};
// The zones whose End commands store them in loadedPts.
constexpr std::initializer_list<Block> particleZones = {
    Block::ParticleBC, Block::LoadLine, Block::LoadRect, Block::LoadArc, Block::LoadBox};
// Load is taken in both analyses, so this is particleZones followed by feaZones, written out
// again. A kind added to either of those needs adding here too if it is to accept Load.
constexpr std::initializer_list<Block> loadZones = {
    Block::ParticleBC, Block::LoadLine, Block::LoadRect, Block::LoadArc, Block::LoadBox, Block::FixLine, Block::FixPoint};
constexpr std::initializer_list<Block> feaZones = {Block::FixLine, Block::FixPoint};

/// The keypoint or the coordinates of Resequence and Cracktip; the key is empty for
/// coordinates.
void readPointRequest(RunServer &server, QStringList &command, const char *undefined, QString &key, double &x, double &y)
{
    // The outputs change only on success, so a failed command leaves the earlier request whole.
    // When a keypoint is named, x and y keep their old values, which means that code using the
    // request must look at the key first.
    RunSettings &run = server.runSettings();
    ReadInterface &read = server.read();
    if (read.remaining() == 1) {
        QString name;
        read.string(&name);
        if (!RunServer::findID(name, run.keypoints)) {
            server.outputError(LocalizedMessage(undefined), &command);
            return;
        }
        key = name;
        return;
    }
    // Both numbers go into locals first. If the second one fails, the caller is not left with a
    // new x beside an old y.
    double px = 0.0, py = 0.0;
    if (!read.doubleValue(&px) || !read.doubleValue(&py))
        return;
    x = px;
    y = py;
    // The key has to be overwritten as well, or a keypoint named by an earlier command would still
    // stand beside the new coordinates.
    key = QStringLiteral("");
}

} // namespace

// ---- zone blocks

void RunServer::doMoveline(QStringList &command)
{
    doBCZone(*this, command, Block::MoveLine);
}

void RunServer::doLoadrect(QStringList &command)
{
    doBCZone(*this, command, Block::LoadRect);
}

void RunServer::doLoadline(QStringList &command)
{
    doBCZone(*this, command, Block::LoadLine);
}

void RunServer::doFixline(QStringList &command)
{
    doBCZone(*this, command, Block::FixLine);
}

void RunServer::doMovearc(QStringList &command)
{
    // doBCZone makes this check again, but only after those for nesting and dimension. Asking here
    // first means that an FEA input hears about the analysis before anything else; LoadArc has no
    // such early check.
    if (mustBeMPMFor(LocalizedMessage("'MoveArc' command"), &command))
        doBCZone(*this, command, Block::MoveArc);
}

void RunServer::doLoadarc(QStringList &command)
{
    doBCZone(*this, command, Block::LoadArc);
}

void RunServer::doMovebox(QStringList &command)
{
    // Checked ahead of doBCZone as for MoveArc, so the analysis is reported before the 3D
    // requirement. LoadBox does the same.
    if (mustBeMPMFor(LocalizedMessage("'MoveBox' command"), &command))
        doBCZone(*this, command, Block::MoveBox);
}

void RunServer::doLoadbox(QStringList &command)
{
    if (mustBeMPMFor(LocalizedMessage("'LoadBox' command"), &command))
        doBCZone(*this, command, Block::LoadBox);
}

void RunServer::doGridbc(QStringList &command)
{
    doBCZone(*this, command, Block::GridBC);
}

void RunServer::doParticlebc(QStringList &command)
{
    doBCZone(*this, command, Block::ParticleBC);
}

// Opens a zone at one point without going through doBCZone. A single argument names a keypoint,
// otherwise x and y are read; a refusal leaves currentBC as it was.
void RunServer::doFixpoint(QStringList &command)
{
    if (!mustBeFEAFor(LocalizedMessage("'Fixpoint' command"), &command))
        return;
    if (m_run.currentBC) {
        outputError(LocalizedMessage("Boundary condition blocks (e.g. 'MoveLine') can not be nested."), &command);
        return;
    }
    if (m_read.remaining() == 1) {
        QString name;
        m_read.string(&name);
        if (!findID(name, m_run.keypoints)) {
            outputError(LocalizedMessage("Undefined keypoint in 'FixPoint' command."), &command);
            return;
        }
        // The zone is tied to the keypoint by name. Its position is not looked up here, and the
        // two zeros only fill the coordinates.
        m_run.currentBC = std::make_shared<BCZone>(BCZone::point(0.0, 0.0, name));
        return;
    }
    double x = 0.0, y = 0.0;
    if (!m_read.doubleValue(&x) || !m_read.doubleValue(&y))
        return;
    m_run.currentBC = std::make_shared<BCZone>(BCZone::point(x, y, QString()));
}

// Does the work of FixLine, Select and EndFixLine in one command, with the arguments of FixLine.
// The zone goes into nodalBCs flagged and without conditions, as it is closed before another
// command can run.
void RunServer::doSelectline(QStringList &command)
{
    doFixline(command);
    // doFixline can return without having opened a zone, so the pointer has to be tested before it
    // is used.
    if (m_run.currentBC && m_run.currentBC->type() == Block::FixLine)
        m_run.currentBC->setSelect(true);
    doEndfixline(command);
}

// The point form of the same three steps, with the arguments of FixPoint.
void RunServer::doSelectpoint(QStringList &command)
{
    doFixpoint(command);
    if (m_run.currentBC && m_run.currentBC->type() == Block::FixPoint)
        m_run.currentBC->setSelect(true);
    doEndfixpoint(command);
}

// Each End command pairs its kind with the list the zone belongs to: the Move, Fix and GridBC
// zones go to nodalBCs, the Load and ParticleBC zones to loadedPts. The name passed along is used
// only for the error text.
void RunServer::doEndmoveline(QStringList &command)
{
    doEndBCZone(*this, command, Block::MoveLine, "MoveLine", m_run.nodalBCs);
}

void RunServer::doEndloadrect(QStringList &command)
{
    doEndBCZone(*this, command, Block::LoadRect, "LoadRect", m_run.loadedPts);
}

void RunServer::doEndloadline(QStringList &command)
{
    doEndBCZone(*this, command, Block::LoadLine, "LoadLine", m_run.loadedPts);
}

void RunServer::doEndfixline(QStringList &command)
{
    doEndBCZone(*this, command, Block::FixLine, "FixLine", m_run.nodalBCs);
}

void RunServer::doEndfixpoint(QStringList &command)
{
    doEndBCZone(*this, command, Block::FixPoint, "FixPoint", m_run.nodalBCs);
}

void RunServer::doEndmovearc(QStringList &command)
{
    doEndBCZone(*this, command, Block::MoveArc, "MoveArc", m_run.nodalBCs);
}

void RunServer::doEndloadarc(QStringList &command)
{
    doEndBCZone(*this, command, Block::LoadArc, "LoadArc", m_run.loadedPts);
}

void RunServer::doEndmovebox(QStringList &command)
{
    doEndBCZone(*this, command, Block::MoveBox, "MoveBox", m_run.nodalBCs);
}

void RunServer::doEndloadbox(QStringList &command)
{
    doEndBCZone(*this, command, Block::LoadBox, "LoadBox", m_run.loadedPts);
}

void RunServer::doEndgridbc(QStringList &command)
{
    doEndBCZone(*this, command, Block::GridBC, "GridBC", m_run.nodalBCs);
}

void RunServer::doEndparticlebc(QStringList &command)
{
    doEndBCZone(*this, command, Block::ParticleBC, "ParticleBC", m_run.loadedPts);
}

// ---- conditions

void RunServer::doVelocity(QStringList &command)
{
    // No analysis check is needed here, because the kinds in gridZones open only after
    // mustBeMPMFor has passed.
    addCondition(*this, command, BCConditionType::Velocity, gridZones,
        "'Velocity' command must be in a boundary condition block.",
        "'Velocity' command must be in 'GridBC', 'MoveLine', 'MoveArc', or 'MoveBox' block.");
}

void RunServer::doTemperature(QStringList &command)
{
    // np selects between two unrelated meanings. With np at 10 the command adds a condition to the
    // open zone; with np at 9 it needs no block and stores its argument as text in feaDeltaTemp,
    // where a later command replaces it and one without an argument changes nothing.
    if (m_run.np > 9) {
        addCondition(*this, command, BCConditionType::Temperature, gridZones,
            "'Temperature' command must be in boundary condition block.",
            "'Temperature' command must be in 'GridBC', 'MoveLine', 'MoveArc', or 'MoveBox' block.");
        return;
    }
    // In FEA the command sets the temperature change of the whole analysis.
    if (m_read.more())
        m_read.string(&m_run.feaDeltaTemp);
}

void RunServer::doConcentration(QStringList &command)
{
    addCondition(*this, command, BCConditionType::Concentration, gridZones,
        "'Concentration' or 'PorePressure' command must be in boundary condition block.",
        "'Concentration' or 'PorePressure' command must be in 'GridBC', 'MoveLine', 'MoveArc', or 'MoveBox' block.");
}

void RunServer::doPorepressure(QStringList &command)
{
    // The same condition under a second name, which is why the messages of doConcentration mention
    // both commands.
    doConcentration(command);
}

void RunServer::doConcentrationflux(QStringList &command)
{
    addCondition(*this, command, BCConditionType::ConcentrationFlux, particleZones,
        "'ConcentrationFlux' or 'PorePressureFlux' command must be in boundary condition block.",
        "'ConcentrationFlux' or 'PorePressureFlux' command must be in 'ParticleBC', 'LoadLine', 'LoadRect', "
        "'LoadArc', or 'LoadBox' block.");
}

void RunServer::doPorepressureflux(QStringList &command)
{
    doConcentrationflux(command);
}

void RunServer::doHeatflux(QStringList &command)
{
    addCondition(*this, command, BCConditionType::HeatFlux, particleZones,
        "'HeatFlux' command must be in boundary condition block.",
        "'HeatFlux' command must be in 'ParticleBC', 'LoadLine', 'LoadRect', 'LoadArc', or 'LoadBox' block.");
}

void RunServer::doTraction(QStringList &command)
{
    // With this check first, a Traction in an FEA input is reported for its analysis and not for
    // its block.
    if (!mustBeMPMFor(LocalizedMessage("'Traction' command"), &command))
        return;
    addCondition(*this, command, BCConditionType::Traction, particleZones,
        "'Traction' command must be in boundary condition block.",
        "'Traction' command must be in 'ParticleBC', 'LoadLine,' 'LoadRect,' 'LoadArc', or 'LoadBox' block.");
}

void RunServer::doLoad(QStringList &command)
{
    // The type of the condition stored below depends on np: 10 gives Load, 9 gives FEALoad. A
    // later change of np would leave a stored condition of the wrong type.
    m_run.npLocked = true;
    addCondition(*this, command, m_run.np > 9 ? BCConditionType::Load : BCConditionType::FEALoad, loadZones,
        "'Load' command must be in boundary condition block.",
        "'Load' command must be in 'ParticleBC', 'LoadLine,' 'LoadRect,' 'LoadArc', 'LoadBox', 'FixLine,' or "
        "'FixPoint' block.");
}

void RunServer::doDamage(QStringList &command)
{
    if (!mustBeMPMFor(LocalizedMessage("'Damage' command"), &command))
        return;
    // Only a ParticleBC block will do, not the Load shapes that particleZones would let in. The
    // braced list lives until the call returns, which is long enough because addCondition only
    // searches it.
    addCondition(*this, command, BCConditionType::Damage, {Block::ParticleBC},
        "'Damage' command must be in boundary condition block.", "'Damage' command must be in a 'ParticleBC' block.");
}

void RunServer::doPhasefield(QStringList &command)
{
    if (!mustBeMPMFor(LocalizedMessage("'PhaseField' command"), &command))
        return;
    addCondition(*this, command, BCConditionType::PhaseField, {Block::ParticleBC},
        "'PhaseField' command must be in boundary condition block.",
        "'PhaseField' command must be in a 'ParticleBC' block.");
}

void RunServer::doLoadtype(QStringList &command)
{
    if (!mustBeMPMFor(LocalizedMessage("'LoadType' command"), &command))
        return;
    // The empty list lets the command into a block of any kind, so the message for a wrong block
    // is never used and can be null.
    addCondition(*this, command, BCConditionType::LoadType, {}, "'LoadType' command must be in boundary condition block.",
        nullptr);
}

void RunServer::doDisplacement(QStringList &command)
{
    // The two kinds in feaZones open only after mustBeFEAFor has passed, so the kind of block
    // settles the analysis as well.
    addCondition(*this, command, BCConditionType::Displacement, feaZones,
        "'Displacement' command must be in boundary condition block.",
        "'Displacement' command must be in 'FixLine' or 'FixPoint' block.");
}

void RunServer::doStress(QStringList &command)
{
    if (!m_run.currentBC) {
        outputError(LocalizedMessage("'Stress' command must be in boundary condition block."), &command);
        return;
    }
    // The test is on the path and not on the kind, since a FixLine can also be given by
    // coordinates.
    if (m_run.currentBC->path().isNull()) {
        outputError(LocalizedMessage("'Stress' command must be in 'FixLine' block along a path."), &command);
        return;
    }
    // Both messages may be null: the open block was checked above, and an empty list cannot refuse
    // a kind.
    addCondition(*this, command, BCConditionType::Stress, {}, nullptr, nullptr);
}

void RunServer::doSelect(QStringList &command)
{
    if (!m_run.currentBC) {
        outputError(LocalizedMessage("'Select' command must be in boundary condition block."), &command);
        return;
    }
    // Select adds no condition, it only sets a flag on the open zone. It can therefore stand
    // before or after the conditions of the block.
    const Block type = m_run.currentBC->type();
    if (type != Block::FixLine && type != Block::FixPoint) {
        outputError(LocalizedMessage("'Select' command must be in 'FixLine' or 'FixPoint' block."), &command);
        return;
    }
    m_run.currentBC->setSelect(true);
}

// ---- run-wide settings

void RunServer::doBoundaryid(QStringList &command)
{
    if (!mustBeMPMFor(LocalizedMessage("'BoundaryID' command"), &command))
        return;
    // Without an argument the id becomes 0, so a bare 'BoundaryID' ends the effect of an earlier
    // 'BoundaryID 3' on the conditions that follow.
    int id = 0;
    if (m_read.more())
        m_read.intValue(&id);
    m_run.currentBCID = id;
}

void RunServer::doPeriodic(QStringList &command)
{
    if (!mustBeFEAFor(LocalizedMessage("'Periodic' command"), &command))
        return;
    // The codes are bits to be combined in m_run.periodic, and z shares 2 with y as the second
    // direction. 'Periodic x' followed by 'Periodic y' leaves 3.
    static const CodeWord directions[] = {
        {QLatin1StringView("x"), 1}, {QLatin1StringView("y"), 2}, {QLatin1StringView("z"), 2}};
    QString word;
    if (!m_read.string(&word))
        return;
    const int code = getCodeFor(word, directions, false);
    if (code == CodeNotFound) {
        outputError(LocalizedMessage("Periodic direction (1st parameter) is not valid."), &command);
        return;
    }
    m_run.periodic |= code;
    // Turns the code into an array index, 0 for x and 1 for y or z. This works only for the codes
    // 1 and 2; a third bit, 4, would give 3.
    const int axis = code - 1;
    // Options come as a word with an optional value. 'Periodic x Delta 0.5 Shear 0.1' sets
    // theDelta[0] to 0.5 and theSlope[0] to 0.1, and a last option without a value is still
    // switched on, with 0.
    while (m_read.more()) {
        QString option;
        m_read.string(&option);
        const QString key = option.toLower();
        double value = 0.0;
        if (key == u"delta") {
            if (m_read.more())
                m_read.doubleValue(&value);
            m_run.periodicDelta[axis] = true;
            m_run.theDelta[axis] = value;
        } else if (key == u"slope" || key == u"shear") {
            if (m_read.more())
                m_read.doubleValue(&value);
            m_run.periodicSlope[axis] = true;
            m_run.theSlope[axis] = value;
        } else {
            // An unknown option is reported as it was typed, not in lower case. The loop then goes
            // on, and the direction and the options already read stay set.
            outputError(LocalizedMessage("Option '%@' not allowed in Periodic command", {option}), &command);
        }
    }
}

void RunServer::doResequence(QStringList &command)
{
    if (!mustBeFEAFor(LocalizedMessage("'Resequence' command"), &command))
        return;
    // The settings are passed by reference, so a second Resequence replaces the first while a
    // failed one leaves it standing.
    readPointRequest(*this, command, "Undefined keypoint in 'Resequence' command.", m_run.resequenceKey,
        m_run.resequenceX, m_run.resequenceY);
}

void RunServer::doCracktip(QStringList &command)
{
    if (!mustBeFEAFor(LocalizedMessage("'Cracktip' command"), &command))
        return;
    readPointRequest(*this, command, "Undefined keypoint in 'Cracktip' command.", m_run.cracktipKey, m_run.cracktipX,
        m_run.cracktipY);
}
