/*
 * Holds a named 2D point, compares it with others by position and writes it as a pt element.
 */
#include "inputmodel/Keypoint.h"

#include "inputmodel/geometry/Tolerance.h"
#include "inputmodel/xml/XMLElement.h"
#include "inputmodel/xml/XMLText.h"
#include "language/StringHelpers.h"

#include <memory>

Keypoint::Keypoint(const QString &name, double x, double y)
    : m_x(x)
    , m_y(y)
    , m_nameID(name)
{
}

// Names play no part: keypoints A and B both at (1, 2) match. Each coordinate is compared on its
// own, so both must be nearly equal.
bool Keypoint::samePtAs(const Keypoint &other) const
{
    return NearlyEqual(m_x, other.m_x) && NearlyEqual(m_y, other.m_y);
}

void Keypoint::addToNode(XMLNode *parent) const
{
    parent->addWhitespace(QStringLiteral("\n      "));
    auto pt = std::make_unique<XMLElement>(QStringLiteral("pt"));
    pt->addAttribute(QStringLiteral("x"), zvq_DbleToString(m_x));
    pt->addAttribute(QStringLiteral("y"), zvq_DbleToString(m_y));
    // The name is typed by the user; a quote in it must not end the attribute.
    pt->addAttribute(QStringLiteral("id"), xmlEscapedText(m_nameID));
    parent->addNode(std::move(pt));
}
