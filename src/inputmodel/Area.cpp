/*
 * Holds the material, thickness, angle and bounding paths of an area, judges whether they fit
 * together and writes them as an XML element. The number of paths picks the rules: two make an
 * interface, four a solid area. Paths are added without any test, so the check has to run after
 * the last one; it answers a null text when nothing is wrong, else the message of the first rule
 * broken.
 */
#include "inputmodel/Area.h"

#include "inputmodel/AreaCheckContext.h"
#include "inputmodel/xml/XMLElement.h"
#include "inputmodel/xml/XMLText.h"
#include "language/LocalizedMessage.h"
#include "language/StringHelpers.h"

Area::Area(qint32 material, double thickness, const QString &angle)
    : m_material(material)
    , m_thickness(thickness)
    , m_angle(angle)
{
    m_paths.reserve(4);
}

// The path stays shared with its other owners and must not be null, since checking and writing use
// it directly.
void Area::addPath(std::shared_ptr<Path> path)
{
    m_paths.push_back(std::move(path));
}

QString Area::acceptableArea(const AreaCheckContext &context) const
{
    if (m_paths.size() == 2)
        return interfaceAreaProblem(context);
    if (m_paths.size() != 4)
        return LocalizedMessage("Unacceptable number of paths");
    return solidAreaProblem(context);
}

QString Area::interfaceAreaProblem(const AreaCheckContext &context) const
{
    if (!context.isInterfaceElement(m_type))
        return LocalizedMessage("Element for 2-path elements must be an interface element");
    // A material the context cannot classify passes, here and in solidAreaProblem, thanks to the
    // opposite fallback values. A number below 1 is refused here but skips the material test
    // there.
    if (m_material < 1 || !context.isInterfaceMaterial(m_material).value_or(true))
        return LocalizedMessage("Material for 2-path elements must be an interface material");
    if (!m_paths.front()->isParallel(*m_paths.back()))
        return LocalizedMessage("Paths for interface elements must overlap");
    return QString();
}

QString Area::solidAreaProblem(const AreaCheckContext &context) const
{
    if (context.isInterfaceElement(m_type))
        return LocalizedMessage("Elements for an area cannot be an interface element");
    if (m_material >= 1 && context.isInterfaceMaterial(m_material).value_or(false))
        return LocalizedMessage("Material for an area cannot be an interface material");

    // The first and last path must share a keypoint. All four pairings of ends count, because
    // either path may run in either direction; the null test keeps two paths without keypoints
    // from matching.
    const Path &first = *m_paths.front();
    const Path &last = *m_paths.back();
    const Keypoint *lastStart = last.firstKeypoint();
    const Keypoint *lastEnd = last.lastKeypoint();
    const Keypoint *firstStart = first.firstKeypoint();
    const Keypoint *firstEnd = first.lastKeypoint();
    // The same keypoint object, not the same place: the solver joins paths by keypoint name.
    const bool meet = firstStart != nullptr
        && (firstStart == lastEnd || firstStart == lastStart || firstEnd == lastEnd || firstEnd == lastStart);
    if (!meet)
        return LocalizedMessage("Path end point does not meet path start point");
    return QString();
}

// Paths are written only as references by name, in the order they were added. The whitespace nodes
// are the line breaks and indentation of the output.
void Area::addToNode(XMLNode *parent) const
{
    parent->addWhitespace(QStringLiteral("\n    "));
    auto area = std::make_unique<XMLElement>(QStringLiteral("Area"));
    area->addAttribute(QStringLiteral("mat"), QString::number(m_material));
    area->addAttribute(QStringLiteral("thick"), zvq_DbleToString(m_thickness));
    // Only a null angle leaves the attribute out; an empty one that is not null is still written.
    if (!m_angle.isNull())
        area->addAttribute(QStringLiteral("angle"), xmlEscapedText(m_angle));
    area->addAttribute(QStringLiteral("type"), QString::number(m_type));
    area->addAttribute(QStringLiteral("flip"), QString::number(m_flip ? 1 : 0));
    for (const std::shared_ptr<Path> &path : m_paths) {
        area->addWhitespace(QStringLiteral("\n      "));
        area->addElement_characters(QStringLiteral("path"))->addAttribute(QStringLiteral("id"), xmlEscapedText(path->nameID()));
    }
    area->addWhitespace(QStringLiteral("\n    "));
    // Ownership passes to the parent, so `area` must be complete by now.
    parent->addNode(std::move(area));
}
