/*
 * Serialises the held tree, giving a null string without a root.
 */
#include "inputmodel/xml/XMLDocument.h"

QString XMLDocument::xmlOutputFile() const
{
    return m_rootNode ? m_rootNode->xmlString() : QString();
}
