// The base node of the write-only XML tree in which the solver input is assembled.
#pragma once

#include "inputmodel/xml/XMLNodeType.h"

#include <QString>

#include <memory>
#include <vector>

class XMLDocument;
class XMLElement;
class XMLTextContent;

/// A node of the tree; used as it is for the root ("Root Node", type Root), which writes only its
/// children. The tree escapes nothing: every text is written exactly as given, so texts typed by
/// the user go through xmlEscapedText() (XMLText.h) before they are handed over.
class XMLNode
{
public:
    using Children = std::vector<std::unique_ptr<XMLNode>>;

    /// A node of that name and kind, outline-included.
    XMLNode(const QString &name, XMLNodeType type);
    virtual ~XMLNode();
    XMLNode(const XMLNode &) = delete;
    XMLNode &operator=(const XMLNode &) = delete;

    /// Appends `child` (the tree keeps it), makes this node its parent and sets its level to this
    /// node's level + 1 at this moment (its own children keep theirs). With a document, a child of
    /// a node whose level is the document's maxDisplayLevel or more is left out of the outline.
    template<class Node>
    Node *addNode(std::unique_ptr<Node> child, const XMLDocument *document = nullptr)
    {
        Node *node = child.get();
        appendChild(std::move(child), document);
        return node;
    }
    /// Appends a text node ("text", Text) holding `text`.
    XMLTextContent *addCharacters(const QString &text);
    /// Appends a white-space node ("white", WhiteSpace); the output's line ends and indentation
    /// exist only through these nodes.
    XMLTextContent *addWhitespace(const QString &text);
    /// Appends a new element; when `text` is not null it gets one text child holding it (so an
    /// empty text still gives a start and an end tag).
    XMLElement *addElement_characters(const QString &name, const QString &text = QString());
    /// As addElement_characters, then the attribute units='`units`' when `units` is not null.
    XMLElement *addElement_characters_units(const QString &name, const QString &text, const QString &units);
    /// An element holding the integer ("%d").
    XMLElement *addElement_intValue(const QString &name, int value);
    /// An element holding the number ("%.8g").
    XMLElement *addElement_doubleValue(const QString &name, double value);
    XMLElement *addElement_doubleValue_units(const QString &name, double value, const QString &units);

    /// The n-th outline-included child (text and white-space nodes are skipped); null when none.
    XMLNode *childAtIndex(int n) const;
    /// The last child of any kind; null without children.
    XMLNode *lastChild() const;

    XMLNodeType nodeType() const { return m_nodeType; }
    void setNodeType(XMLNodeType type) { m_nodeType = type; }
    qint32 level() const { return m_level; }
    void setLevel(qint32 level) { m_level = level; }
    bool outlineInclude() const { return m_outlineInclude; }
    void setOutlineInclude(bool include) { m_outlineInclude = include; }
    const QString &name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    /// Null when none. For text nodes the text; for an element, text written right after its
    /// start tag; for an error node its raw text.
    const QString &data() const { return m_data; }
    void setData(const QString &data) { m_data = data; }
    const Children &children() const { return m_children; }
    XMLNode *parent() const { return m_parent; }
    void setParent(XMLNode *parent) { m_parent = parent; }

    /// The text of this node and everything below it, written into one buffer reserved up front.
    QString xmlString() const;
    /// The exact length of what appendXml() writes.
    virtual qsizetype xmlLength() const;
    /// Appends the text of this node and everything below it to `out`.
    virtual void appendXml(QString &out) const;

protected:
    bool isErrorNode() const { return qint32(m_nodeType) > qint32(XMLNodeType::EntityReference); }
    qsizetype childrenLength() const;
    void appendChildren(QString &out) const;

private:
    void appendChild(std::unique_ptr<XMLNode> child, const XMLDocument *document);

    XMLNodeType m_nodeType;
    /// Depth in the tree, set when appended; the region writers indent by it.
    qint32 m_level = 0;
    /// Whether child counting sees this node (elements and the root do, text nodes do not).
    bool m_outlineInclude = true;
    QString m_name;
    QString m_data;
    Children m_children;
    XMLNode *m_parent = nullptr;
};
