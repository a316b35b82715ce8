// An element of the XML writer tree, with its attributes.
#pragma once

#include "inputmodel/xml/XMLNode.h"

#include <QStringList>

/// Writes "<name a='1' b='2'>data children</name>", or "<name .../>" when it has neither data nor
/// children. Nothing is escaped.
class XMLElement : public XMLNode
{
public:
    explicit XMLElement(const QString &name);

    /// Appends the attribute text name='value'; order is the order of the calls, and a name given
    /// twice is written twice.
    void addAttribute(const QString &name, const QString &value);
    /// Each entry is one attribute, already written as name='value'.
    const QStringList &attributes() const { return m_attributes; }

    qsizetype xmlLength() const override;
    void appendXml(QString &out) const override;

private:
    QStringList m_attributes;
};
