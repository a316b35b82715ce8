// The FEA mesh commands: keypoints, paths and areas that describe the mesh to the solver by
// geometry, the flip option of triangle areas, the Origin command (the polar origin of
// keypoints, or the origin of an image region) and the "@key" and "@path" words that read
// keypoints and paths back into expressions.
#include "commands/RunServer.h"

#include "inputmodel/Area.h"
#include "inputmodel/AreaCheckContext.h"
#include "inputmodel/BMPFile.h"
#include "inputmodel/Keypoint.h"
#include "inputmodel/Path.h"
#include "inputmodel/geometry/Point3.h"
#include "inputmodel/materials/Material.h"
#include "language/LocalizedMessage.h"
#include "language/StringHelpers.h"
#include "mesh/Element.h"

#include <cmath>

namespace {

/// Answers an area's questions from the element classes and the run's material list.
class RunAreaChecks final : public AreaCheckContext
{
public:
    // The list is held by reference. EndArea builds the object as a temporary that lives just for
    // the acceptableArea call, so the list can't change underneath it.
    explicit RunAreaChecks(const std::vector<MaterialEntry> &materials)
        : m_materials(materials)
    {
    }

    bool isInterfaceElement(int type) const override { return Element::isInterfaceElement(type); }

    std::optional<bool> isInterfaceMaterial(int material) const override
    {
        // Material numbers start at 1. The 0 of an area without material and numbers beyond the
        // list both count as not an interface material.
        if (material < 1 || size_t(material) > m_materials.size())
            return false;
        // Number 1 is at index 0, so number 3 reads index 2.
        const MaterialEntry &entry = m_materials[size_t(material) - 1];
        // A verbatim XML material carries no type code that could be asked.
        if (!entry.material)
            return std::nullopt;
        return entry.material->isInterfaceMaterial();
    }

private:
    const std::vector<MaterialEntry> &m_materials;
};

constexpr double degreesToRadians = 3.141592653589793 / 180.0;

} // namespace

// The number of arguments decides between two uses. A name alone refers to an existing keypoint
// and adds it to the open path; a name with coordinates defines a new one, and joins it to the
// path if one is open.
void RunServer::doKeypoint(QStringList &command)
{
    if (!mustBeFEAFor(QStringLiteral("'Keypoint' command"), &command))
        return;
    QString name;
    if (!m_read.string(&name))
        return;

    // A known name with more arguments would be a second definition and is refused. Names must
    // stay unique because paths, Origin and "@key" find keypoints by name.
    if (std::shared_ptr<Keypoint> existing = findID(name, m_run.keypoints)) {
        if (m_read.more())
            outputError(LocalizedMessage("Duplicate Keypoint name."), &command);
        else if (!m_run.currentPath)
            outputError(LocalizedMessage("FEA Keypoint references must be within a Path."), &command);
        else
            m_run.currentPath->addKeypoint(std::move(existing));
        return;
    }

    if (!m_read.more()) {
        outputError(LocalizedMessage("Undefined Keypoint name."), &command);
        return;
    }
    double x = 0;
    double y = 0;
    if (!m_read.doubleValue(&x) || !m_read.doubleValue(&y))
        return;
    if (m_read.more()) {
        QString style;
        m_read.string(&style);
        if (style.compare(QLatin1StringView("polar"), Qt::CaseInsensitive) != 0) {
            outputError(LocalizedMessage("Unknown parameter #4 in Keypoint command."), &command);
            return;
        }
        // The radius is copied first because x is overwritten before y is worked out. With radius
        // 2, angle 90 and origin (1, 1), x becomes 2 * 0 + 1 = 1 and y becomes 2 * 1 + 1 = 3.
        // Plain coordinates are not shifted by the origin.
        const double radius = x;
        const double angle = y * degreesToRadians;
        x = radius * std::cos(angle) + m_run.originX;
        y = radius * std::sin(angle) + m_run.originY;
    }

    auto keypoint = std::make_shared<Keypoint>(name, x, y);
    // The list takes its own share of the keypoint before the pointer is moved into the path; the
    // other order would store an empty pointer.
    m_run.keypoints.push_back(keypoint);
    if (m_run.currentPath)
        m_run.currentPath->addKeypoint(std::move(keypoint));
}

void RunServer::doKeypoints(QStringList &command)
{
    if (!mustBeFEAFor(QStringLiteral("'Keypoints' command"), &command))
        return;
    if (!m_run.currentPath) {
        outputError(LocalizedMessage("'Keypoints' command must be within a Path."), &command);
        return;
    }
    QString name;
    // Names are handled one at a time, so those before an undefined one have already joined the
    // path when the error is reported.
    while (m_read.more()) {
        m_read.string(&name);
        std::shared_ptr<Keypoint> keypoint = findID(name, m_run.keypoints);
        if (!keypoint) {
            outputError(LocalizedMessage("Undefined keypoint in 'Keypoints' command."), &command);
            return;
        }
        m_run.currentPath->addKeypoint(std::move(keypoint));
    }
}

// Works like Keypoint, one level up: a name alone adds a finished path to the open area, while a
// name with intervals opens a new path that collects keypoints until EndPath.
void RunServer::doPath(QStringList &command)
{
    if (!mustBeFEAFor(QStringLiteral("'Path' command"), &command))
        return;
    if (m_run.currentPath) {
        outputError(LocalizedMessage("FEA mesh Paths can not be nested."), &command);
        return;
    }
    QString name;
    if (!m_read.string(&name))
        return;

    // Only paths closed by EndPath are in this list, so a reference can't reach a path that is
    // still being built.
    if (std::shared_ptr<Path> existing = findID(name, m_run.paths)) {
        if (m_read.more())
            outputError(LocalizedMessage("Duplicate Path name."), &command);
        else if (!m_run.currentArea)
            outputError(LocalizedMessage("FEA Path references must be within an Area."), &command);
        else
            m_run.currentArea->addPath(std::move(existing));
        return;
    }

    if (!m_read.more()) {
        outputError(LocalizedMessage("Undefined Path name or missing number of intervals."), &command);
        return;
    }
    int intervals = 0;
    m_read.intValue(&intervals);
    // A ratio of 1 is used when the argument is left out.
    double ratio = 1;
    if (m_read.more())
        m_read.doubleValue(&ratio);
    // The path is only current for now. EndPath checks it and then enters it in the run's list and
    // in the open area.
    m_run.currentPath = std::make_shared<Path>(name, intervals, ratio);
}

void RunServer::doEndpath(QStringList &command)
{
    if (!m_run.currentPath) {
        outputError(LocalizedMessage("'EndPath' not matched by 'Path' command."), &command);
        return;
    }
    if (!m_run.currentPath->acceptablePath()) {
        outputError(LocalizedMessage("'Path' definition unacceptable."), &command);
        return;
    }
    // The area must get the path before the next step moves the pointer away. Without an open area
    // the path is just kept in the list, for areas that name it later.
    if (m_run.currentArea)
        m_run.currentArea->addPath(m_run.currentPath);
    m_run.paths.push_back(std::move(m_run.currentPath));
    m_run.currentPath.reset();
}

void RunServer::doPaths(QStringList &command)
{
    if (!mustBeFEAFor(QStringLiteral("'Paths' command"), &command))
        return;
    if (m_run.currentPath) {
        outputError(LocalizedMessage("FEA mesh Paths can not be nested."), &command);
        return;
    }
    if (!m_run.currentArea) {
        outputError(LocalizedMessage("FEA 'Paths' references must be within an Area."), &command);
        return;
    }
    QString name;
    // As with Keypoints, paths named before an undefined one are already in the area when the
    // error comes.
    while (m_read.more()) {
        m_read.string(&name);
        std::shared_ptr<Path> path = findID(name, m_run.paths);
        if (!path) {
            outputError(LocalizedMessage("Undefined path in 'Paths' command."), &command);
            return;
        }
        m_run.currentArea->addPath(std::move(path));
    }
}

void RunServer::doArea(QStringList &command)
{
    if (!mustBeFEAFor(QStringLiteral("'Area' command"), &command))
        return;
    // An open path blocks a new area too. A path can thus be defined wholly inside an area or
    // wholly outside, but not across its start.
    if (m_run.currentArea || m_run.currentPath) {
        outputError(LocalizedMessage("FEA mesh Areas can not be nested."), &command);
        return;
    }
    QString materialWord;
    if (!m_read.string(&materialWord))
        return;
    // The 0 is kept for an area without material, which is why a looked-up number below 1 has to
    // be refused.
    int material = 0;
    // Only the exact marker means "no material"; any other word is a material ID.
    if (materialWord != QLatin1StringView("_NONE_")) {
        material = readMatID(materialWord);
        if (material < 1) {
            outputError(LocalizedMessage("'Area' command has unknown material ID."), &command);
            return;
        }
    }
    double thickness = 0;
    if (!m_read.doubleValue(&thickness))
        return;
    // The angle stays text and is handed to the area unparsed; it is a null string when the
    // argument is absent.
    QString angle;
    if (m_read.more())
        m_read.string(&angle);

    m_run.currentArea = std::make_shared<Area>(material, thickness, angle);
    // A value of 0 means that no element type has been chosen yet, and an area can't do without
    // one.
    if (m_run.lnameEl == 0) {
        outputError(LocalizedMessage("'Area' command before any 'Element' command."), &command);
        return;
    }
    // The element type and the flip option are taken as they stand at this moment. A later
    // FlipTriangles changes the run's option and is picked up by the next Area command.
    m_run.currentArea->setType(m_run.lnameEl);
    m_run.currentArea->setFlip(m_run.flipTriangles);
}

void RunServer::doEndarea(QStringList &command)
{
    if (!m_run.currentArea || m_run.currentPath) {
        outputError(LocalizedMessage("'EndArea' not matched by 'Area' command or in an active 'Path'."), &command);
        return;
    }
    // The area answers with a null string when it is acceptable and with a reason otherwise. The
    // test is for null and not for empty, so even an empty reason would count as a refusal.
    const QString reason = m_run.currentArea->acceptableArea(RunAreaChecks(m_run.materials));
    if (!reason.isNull()) {
        outputError(LocalizedMessage("'Area' definition unacceptable - %@.", {reason}), &command);
        return;
    }
    // The area reaches the run's list only after passing the check, and clearing the current one
    // allows the next Area command.
    m_run.areas.push_back(std::move(m_run.currentArea));
    m_run.currentArea.reset();
}

void RunServer::doFliptriangles(QStringList &command)
{
    if (!mustBeFEAFor(QStringLiteral("'FlipTriangles' command"), &command))
        return;
    // Without an argument the option is switched over. With one it is set outright: "yes" in any
    // case turns it on and every other word turns it off.
    if (!m_read.more()) {
        m_run.flipTriangles = !m_run.flipTriangles;
        return;
    }
    QString word;
    m_read.string(&word);
    m_run.flipTriangles = word.compare(QLatin1StringView("yes"), Qt::CaseInsensitive) == 0;
}

void RunServer::doOrigin(QStringList &command)
{
    // Inside an image region the origin belongs to that image, and the polar origin of keypoints
    // is not touched.
    if (m_run.currentBMP) {
        Point3 origin = Point3Zero();
        // Each coordinate is optional and starts at zero, so a single argument of 5 gives (5, 0,
        // 0). The flip word is the fourth argument, so it needs all three coordinates before it.
        for (double *coordinate : {&origin.x, &origin.y, &origin.z}) {
            if (m_read.more())
                m_read.doubleValue(coordinate);
        }
        bool flipped = false;
        if (m_read.more()) {
            QString word;
            m_read.string(&word);
            word = word.toLower();
            flipped = word == QLatin1StringView("yes") || word == QLatin1StringView("true") || word == u'1';
        }
        m_run.currentBMP->setMapOrigin(flipped, origin);
        return;
    }
    if (m_run.np > 8) {
        outputError(LocalizedMessage("'Origin' commands must be in a BMPRegion."), &command);
        return;
    }

    // Exactly one argument is taken as a keypoint name, even if it looks like a number.
    if (m_read.remaining() == 1) {
        QString name;
        m_read.string(&name);
        const std::shared_ptr<Keypoint> keypoint = findID(name, m_run.keypoints);
        if (!keypoint) {
            outputError(LocalizedMessage("Undefined keypoint in 'Origin' command."), &command);
            return;
        }
        // The call fills in both coordinates. They are stored as numbers, so the run keeps no link
        // to the keypoint.
        keypoint->getX(m_run.originX, m_run.originY);
        return;
    }
    // Both numbers are read into locals first, so that a failed second read doesn't leave an
    // origin with one new and one old coordinate.
    double x = 0;
    double y = 0;
    if (!m_read.doubleValue(&x) || !m_read.doubleValue(&y))
        return;
    m_run.originX = x;
    m_run.originY = y;
}

// The name is atom 1 and the property atom 2, as in key.A.x. On an error the atoms are joined with
// dots again, so the caller gets the expression back as text along with the reported error.
QString RunServer::atKeypoint(const QStringList &atoms)
{
    const QString name = grabAtom(atoms, 1);
    if (name.isNull()) {
        outputError(LocalizedMessage("Missing keypoint name in '@' expression"), nullptr);
        return atoms.join(u'.');
    }
    const std::shared_ptr<Keypoint> keypoint = findID(name, m_run.keypoints);
    if (!keypoint) {
        outputError(LocalizedMessage("Undefined keypoint in '@' expression"), nullptr);
        return atoms.join(u'.');
    }
    const QString property = grabAtom(atoms, 2).toLower();
    if (property.isNull()) {
        outputError(LocalizedMessage("Missing keypoint property in '@' expression"), nullptr);
        return atoms.join(u'.');
    }
    if (property == u'x')
        return zvq_DbleToString(keypoint->x());
    if (property == u'y')
        return zvq_DbleToString(keypoint->y());
    // Mesh keypoints are made from x and y only, so z is a constant.
    if (property == u'z')
        return QStringLiteral("0.0");
    outputError(LocalizedMessage("Unrecognized keypoint property in '@' expression"), nullptr);
    return atoms.join(u'.');
}

// Follows the same atom order and error result as atKeypoint. Intervals and ratio come back as
// numbers in text form, while first, middle and last give the name of a keypoint, which can then
// be used to ask for its coordinates.
QString RunServer::atPath(const QStringList &atoms)
{
    const QString name = grabAtom(atoms, 1);
    if (name.isNull()) {
        outputError(LocalizedMessage("Missing path name in '@' expression"), nullptr);
        return atoms.join(u'.');
    }
    const std::shared_ptr<Path> path = findID(name, m_run.paths);
    if (!path) {
        outputError(LocalizedMessage("Undefined path in '@' expression"), nullptr);
        return atoms.join(u'.');
    }
    const QString property = grabAtom(atoms, 2).toLower();
    if (property.isNull()) {
        outputError(LocalizedMessage("Missing path property in '@' expression"), nullptr);
        return atoms.join(u'.');
    }
    if (property == QLatin1StringView("intervals"))
        return QString::number(path->intervals());
    if (property == QLatin1StringView("ratio"))
        return zvq_DbleToString(path->ratio());
    // The pointer is not owned here; the local shared pointer to the path stays in scope until the
    // name has been read.
    const Keypoint *keypoint = nullptr;
    if (property == QLatin1StringView("first"))
        keypoint = path->firstKeypoint();
    else if (property == QLatin1StringView("middle"))
        keypoint = path->middleKeypoint();
    else if (property == QLatin1StringView("last"))
        keypoint = path->lastKeypoint();
    else {
        outputError(LocalizedMessage("Unrecognized path property in '@' expression"), nullptr);
        return atoms.join(u'.');
    }
    // A path may have no keypoint at the position asked for. That isn't reported as an error; the
    // result is then an empty text.
    return keypoint ? keypoint->nameID() : QStringLiteral("");
}
