// A text or white-space node of the XML writer tree.
#pragma once

#include "inputmodel/xml/XMLNode.h"

/// Writes its data unchanged; always left out of the outline, so child counting skips it.
class XMLTextContent : public XMLNode
{
public:
    /// `type` is Text (name "text") or WhiteSpace (name "white", or "whitespace").
    XMLTextContent(const QString &name, XMLNodeType type);

    qsizetype xmlLength() const override;
    void appendXml(QString &out) const override;
};
