/*
 * Stores XML text untouched and relies on a null string, as distinct from an empty one, to tell
 * that no fragment has been given.
 */
#include "inputmodel/RawXMLData.h"

#include "inputmodel/xml/XMLNode.h"

void RawXMLData::appendXmlData(const QString &xml)
{
    if (m_xmlData.isNull()) {
        m_xmlData = xml;
        return;
    }
    m_xmlData += QLatin1Char('\n');
    m_xmlData += xml;
}

void RawXMLData::addToNode(XMLNode *parent) const
{
    if (m_xmlData.isNull())
        return;
    parent->addWhitespace(QStringLiteral("\n"));
    parent->addCharacters(m_xmlData);
}

void RawXMLData::addToNode_np(XMLNode *parent, int) const
{
    addToNode(parent);
}
