/*
 * Keeps a named, ordered run of shared keypoints and writes it as a Path element that refers to
 * them by ID. The order of addKeypoint calls gives the path its direction, on which the end
 * lookups, the ratio and the comparison of two paths depend.
 */
#include "inputmodel/Path.h"

#include "inputmodel/geometry/Tolerance.h"
#include "inputmodel/xml/XMLElement.h"
#include "inputmodel/xml/XMLText.h"
#include "language/StringHelpers.h"

Path::Path(const QString &name, qint32 intervals, double ratio)
    : m_intervals(intervals)
    , m_ratio(ratio)
    , m_nameID(name)
{
    // Most paths are straight (2 keypoints) or curved through a middle one (3).
    m_keys.reserve(3);
}

void Path::addKeypoint(std::shared_ptr<Keypoint> keypoint)
{
    m_keys.push_back(std::move(keypoint));
}

Keypoint *Path::firstKeypoint() const
{
    return m_keys.empty() ? nullptr : m_keys.front().get();
}

Keypoint *Path::lastKeypoint() const
{
    return m_keys.empty() ? nullptr : m_keys.back().get();
}

Keypoint *Path::middleKeypoint() const
{
    return m_keys.size() == 3 ? m_keys[1].get() : nullptr;
}

bool Path::isParallel(const Path &other) const
{
    const Keypoint *first = firstKeypoint();
    const Keypoint *otherFirst = other.firstKeypoint();
    // Also guarantees that the other path's last keypoint, used below, is not null.
    if (first == nullptr || otherFirst == nullptr)
        return false;
    if (m_keys.size() != other.m_keys.size() || m_intervals != other.m_intervals)
        return false;
    if (first->samePtAs(*otherFirst))
        return NearlyEqual(m_ratio, other.m_ratio);
    // Seen from the other end the interval ratio inverts: ratio 2 here matches 0.5 there, since 1
    // / 0.5 is 2.
    if (first->samePtAs(*other.lastKeypoint()))
        return NearlyEqual(m_ratio, 1.0 / other.m_ratio);
    return false;
}

void Path::addToNode(XMLNode *parent) const
{
    parent->addWhitespace(QStringLiteral("\n    "));
    auto path = std::make_unique<XMLElement>(QStringLiteral("Path"));
    path->addAttribute(QStringLiteral("id"), xmlEscapedText(m_nameID));
    path->addAttribute(QStringLiteral("intervals"), QString::number(m_intervals));
    // An absent ratio stands for even intervals, so 1 is left out.
    if (m_ratio != 1.0)
        path->addAttribute(QStringLiteral("ratio"), zvq_DbleToString(m_ratio));
    for (const std::shared_ptr<Keypoint> &key : m_keys) {
        path->addWhitespace(QStringLiteral("\n      "));
        path->addElement_characters(QStringLiteral("keypt"))->addAttribute(QStringLiteral("id"), xmlEscapedText(key->nameID()));
    }
    path->addWhitespace(QStringLiteral("\n    "));
    parent->addNode(std::move(path));
}
