/*
 * Holds plain text as a leaf: only its data is measured and written, not any children.
 */
#include "inputmodel/xml/XMLTextContent.h"

XMLTextContent::XMLTextContent(const QString &name, XMLNodeType type)
    : XMLNode(name, type)
{
    setOutlineInclude(false);
}

qsizetype XMLTextContent::xmlLength() const
{
    return data().size();
}

void XMLTextContent::appendXml(QString &out) const
{
    out += data();
}
