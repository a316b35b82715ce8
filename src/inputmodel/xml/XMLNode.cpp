/*
 * Builds and serialises the tree of owned nodes. The add helpers all end in appendChild, which
 * sets parent, level and outline state before the parent takes ownership. Serialising runs down
 * the tree twice through the virtual xmlLength and appendXml, first to size the buffer and then to
 * fill it.
 */
#include "inputmodel/xml/XMLNode.h"

#include "inputmodel/xml/XMLDocument.h"
#include "inputmodel/xml/XMLElement.h"
#include "inputmodel/xml/XMLText.h"
#include "inputmodel/xml/XMLTextContent.h"

XMLNode::XMLNode(const QString &name, XMLNodeType type)
    : m_nodeType(type)
    , m_name(name)
{
}

XMLNode::~XMLNode() = default;

void XMLNode::appendChild(std::unique_ptr<XMLNode> child, const XMLDocument *document)
{
    // The level is not passed on to nodes already below the child, so a subtree gets consistent
    // levels only when each parent is attached before its own children are added.
    child->m_parent = this;
    child->m_level = m_level + 1;
    if (document && m_level >= document->maxDisplayLevel())
        child->m_outlineInclude = false;
    m_children.push_back(std::move(child));
}

XMLTextContent *XMLNode::addCharacters(const QString &text)
{
    auto node = std::make_unique<XMLTextContent>(QStringLiteral("text"), XMLNodeType::Text);
    node->setData(text);
    return addNode(std::move(node));
}

XMLTextContent *XMLNode::addWhitespace(const QString &text)
{
    auto node = std::make_unique<XMLTextContent>(QStringLiteral("white"), XMLNodeType::WhiteSpace);
    node->setData(text);
    return addNode(std::move(node));
}

XMLElement *XMLNode::addElement_characters(const QString &name, const QString &text)
{
    XMLElement *element = addNode(std::make_unique<XMLElement>(name));
    if (!text.isNull())
        element->addCharacters(text);
    return element;
}

XMLElement *XMLNode::addElement_characters_units(const QString &name, const QString &text, const QString &units)
{
    XMLElement *element = addElement_characters(name, text);
    if (!units.isNull())
        element->addAttribute(QStringLiteral("units"), units);
    return element;
}

XMLElement *XMLNode::addElement_intValue(const QString &name, int value)
{
    return addElement_characters(name, QString::number(value));
}

XMLElement *XMLNode::addElement_doubleValue(const QString &name, double value)
{
    return addElement_characters(name, xmlNumberText(value));
}

XMLElement *XMLNode::addElement_doubleValue_units(const QString &name, double value, const QString &units)
{
    return addElement_characters_units(name, xmlNumberText(value), units);
}

XMLNode *XMLNode::childAtIndex(int n) const
{
    if (n < 0)
        return nullptr;
    // Only included children use up the count: with white space, A, white space, B, index 1 skips
    // both text nodes, counts A and returns B.
    for (const auto &child : m_children) {
        if (!child->m_outlineInclude)
            continue;
        if (n == 0)
            return child.get();
        --n;
    }
    return nullptr;
}

XMLNode *XMLNode::lastChild() const
{
    return m_children.empty() ? nullptr : m_children.back().get();
}

QString XMLNode::xmlString() const
{
    QString out;
    const qsizetype length = xmlLength();
    out.reserve(length);
    appendXml(out);
    // Each override of xmlLength must match its appendXml to the character; a mismatch stops
    // builds with assertions enabled.
    Q_ASSERT(out.size() == length);
    return out;
}

qsizetype XMLNode::xmlLength() const
{
    return isErrorNode() ? m_data.size() : childrenLength();
}

void XMLNode::appendXml(QString &out) const
{
    // Outside the error case the node's own data is not written here, only its children.
    if (isErrorNode())
        out += m_data;
    else
        appendChildren(out);
}

qsizetype XMLNode::childrenLength() const
{
    qsizetype length = 0;
    for (const auto &child : m_children)
        length += child->xmlLength();
    return length;
}

void XMLNode::appendChildren(QString &out) const
{
    for (const auto &child : m_children)
        child->appendXml(out);
}
