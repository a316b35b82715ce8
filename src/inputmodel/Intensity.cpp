/*
 * Writes one gray-level range as an Intensity element in one of two forms, chosen by the material
 * number. A nonzero material gives child elements for the initial state; material 0 gives only
 * attributes, with the angle limits added to the gray levels.
 */
#include "inputmodel/Intensity.h"

#include "inputmodel/xml/XMLElement.h"
#include "inputmodel/xml/XMLText.h"

void Intensity::addToNode(XMLNode *parent, int np) const
{
    const bool threeD = np == 12;
    parent->addWhitespace(QStringLiteral("\n      "));
    auto element = std::make_unique<XMLElement>(QStringLiteral("Intensity"));
    XMLElement *e = element.get();
    if (m_matnum != 0)
        e->addAttribute(QStringLiteral("mat"), QString::number(m_matnum));
    e->addAttribute(QStringLiteral("imin"), QString::number(m_imin));
    e->addAttribute(QStringLiteral("imax"), QString::number(m_imax));

    if (m_matnum != 0) {
        const QString ws = QStringLiteral("\n        ");
        // Thickness is written for every 2D material range, even at its default of 1, and never in
        // 3D.
        if (!threeD) {
            e->addWhitespace(ws);
            e->addElement_doubleValue(QStringLiteral("Thickness"), m_thickness);
        }
        // One nonzero component is enough to write the element, with zeros for the others: velx 2
        // in 2D gives x 2 and y 0.
        if (m_velx != 0.0 || m_vely != 0.0 || m_velz != 0.0) {
            e->addWhitespace(ws);
            XMLElement *vel = e->addNode(std::make_unique<XMLElement>(QStringLiteral("vel")));
            vel->addAttribute(QStringLiteral("x"), xmlNumberText(m_velx));
            vel->addAttribute(QStringLiteral("y"), xmlNumberText(m_vely));
            if (threeD)
                vel->addAttribute(QStringLiteral("z"), xmlNumberText(m_velz));
        }
        const struct
        {
            const char16_t *name;
            double value;
        } values[] = {{u"Angle", m_angle}, {u"Temperature", m_temperature}, {u"Concentration", m_concentration}};
        // Values of exactly 0 are left out; the rest keep the order of the table.
        for (const auto &value : values) {
            if (value.value == 0.0)
                continue;
            e->addWhitespace(ws);
            e->addElement_doubleValue(QString::fromUtf16(value.name), value.value);
        }
        e->addWhitespace(QStringLiteral("\n      "));
    } else {
        e->addAttribute(QStringLiteral("minAngle"), xmlNumberText(m_minAngle));
        e->addAttribute(QStringLiteral("maxAngle"), xmlNumberText(m_maxAngle));
    }
    parent->addNode(std::move(element));
}
