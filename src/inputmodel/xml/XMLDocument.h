// The holder of a write-only XML tree: the solver input is assembled under its root and
// serialised as one text.
#pragma once

#include "inputmodel/xml/XMLNode.h"

#include <QString>

#include <memory>

class XMLDocument
{
public:
    XMLDocument() = default;

    /// The document keeps the node.
    void setRootNode(std::unique_ptr<XMLNode> root) { m_rootNode = std::move(root); }
    XMLNode *rootNode() const { return m_rootNode.get(); }

    /// Children appended with this document to a node whose level is this or more are left out of
    /// the outline (see XMLNode::addNode).
    qint32 maxDisplayLevel() const { return m_maxDisplayLevel; }
    void setMaxDisplayLevel(qint32 level) { m_maxDisplayLevel = level; }

    /// The whole tree as one text; empty without a root.
    QString xmlOutputFile() const;

private:
    std::unique_ptr<XMLNode> m_rootNode;
    qint32 m_maxDisplayLevel = 1000000;
};
