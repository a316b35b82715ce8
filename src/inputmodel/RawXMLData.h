// A verbatim fragment of solver input: an XMLData block, or a ready XML line made by a command.
#pragma once

#include <QString>

class XMLNode;

/// Written into the solver input exactly as held, without parsing or escaping. Fragments fill the
/// named sections of a run and stand in the material, region and boundary-condition lists and for
/// a crack given as XML.
class RawXMLData
{
public:
    /// A fragment with no text.
    RawXMLData() = default;
    /// A fragment holding `xml`.
    explicit RawXMLData(const QString &xml)
        : m_xmlData(xml)
    {
    }

    /// Null while the fragment has no text.
    const QString &xmlData() const { return m_xmlData; }
    void setXmlData(const QString &xml) { m_xmlData = xml; }
    /// Takes `xml` as the text when there is none yet, otherwise adds "\n" and `xml`, so that two
    /// blocks for one section are joined by one line end.
    void appendXmlData(const QString &xml);

    /// The material ID of a fragment in the material list; null elsewhere.
    const QString &matID() const { return m_matID; }
    void setMatID(const QString &matID) { m_matID = matID; }

    /// Appends a "\n" white-space node and then the text to `parent`; a fragment without text
    /// appends nothing, not even the line end.
    void addToNode(XMLNode *parent) const;
    /// The same; the analysis type plays no part. This is the form the material and region lists
    /// call, since their other members write by analysis type.
    void addToNode_np(XMLNode *parent, int np) const;

private:
    QString m_xmlData;
    QString m_matID;
};
