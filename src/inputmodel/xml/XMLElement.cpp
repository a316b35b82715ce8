/*
 * Stores attributes as finished text and writes an element with its data and children. The length
 * count and the writer take the same branches, so a change to one must be made in the other.
 */
#include "inputmodel/xml/XMLElement.h"

XMLElement::XMLElement(const QString &name)
    : XMLNode(name, XMLNodeType::Element)
{
}

void XMLElement::addAttribute(const QString &name, const QString &value)
{
    QString attribute;
    attribute.reserve(name.size() + value.size() + 3);
    attribute += name;
    attribute += QLatin1String("='");
    attribute += value;
    attribute += QLatin1Char('\'');
    m_attributes.append(attribute);
}

qsizetype XMLElement::xmlLength() const
{
    if (isErrorNode())
        return data().size();
    qsizetype length = 1 + name().size();
    for (const QString &attribute : m_attributes)
        length += 1 + attribute.size();
    // Null data differs from empty data here: empty but non-null data still gives separate start
    // and end tags. Name "a" with neither data nor children counts 2 + 2 = 4, for "<a/>".
    if (data().isNull() && children().empty())
        return length + 2;
    return length + 1 + data().size() + childrenLength() + 3 + name().size();
}

void XMLElement::appendXml(QString &out) const
{
    if (isErrorNode()) {
        out += data();
        return;
    }
    out += QLatin1Char('<');
    out += name();
    for (const QString &attribute : m_attributes) {
        out += QLatin1Char(' ');
        out += attribute;
    }
    if (data().isNull() && children().empty()) {
        out += QLatin1String("/>");
        return;
    }
    out += QLatin1Char('>');
    out += data();
    appendChildren(out);
    out += QLatin1String("</");
    out += name();
    out += QLatin1Char('>');
}
