/*
 * Exercises the XML tree that the solver input is built from: appending nodes, writing them out,
 * finding children and assigning levels. Parents own their children through unique pointers, while
 * the add methods return plain pointers for further filling. Writing puts out names, attributes
 * and text as they are, so escaping has to happen before text is handed over. Levels and outline
 * membership are settled when a node is appended, which makes the order of building matter.
 */
#include "inputmodel/xml/XMLDocument.h"
#include "inputmodel/xml/XMLElement.h"
#include "inputmodel/xml/XMLTextContent.h"

#include <gtest/gtest.h>

namespace {

// The start of a solver input as the assembly builds it: root node, root element, a header.
struct Tree
{
    // Owns the whole tree; root and input merely point into it and are valid as long as this
    // object lives.
    XMLDocument document;
    XMLNode *root = nullptr;
    XMLElement *input = nullptr;

    Tree()
    {
        // The root node's name does not reach the output; writing starts with its first child.
        document.setRootNode(std::make_unique<XMLNode>(QStringLiteral("Root Node"), XMLNodeType::Root));
        root = document.rootNode();
        input = root->addElement_characters(QStringLiteral("ZVQFEAInput"));
        input->addAttribute(QStringLiteral("version"), QStringLiteral("3"));
        input->addWhitespace(QStringLiteral("\n"));
    }
};

} // namespace

TEST(XMLTree, SerialisesElementsTextAttributesAndWhiteSpaceByteForByte)
{
    Tree t;
    t.input->addWhitespace(QStringLiteral("\n  "));
    // Built on its own and moved into the tree once filled; after that the local pointer is empty.
    auto header = std::make_unique<XMLElement>(QStringLiteral("Header"));
    header->addWhitespace(QStringLiteral("\n    "));
    header->addElement_intValue(QStringLiteral("Analysis"), 11);
    header->addWhitespace(QStringLiteral("\n    "));
    XMLElement *units = header->addElement_characters(QStringLiteral("ConsistentUnits"));
    units->addAttribute(QStringLiteral("length"), QStringLiteral("mm"));
    units->addAttribute(QStringLiteral("mass"), QStringLiteral("g"));
    // Adding a name a second time does not replace the first value: both lengths appear in the
    // output, in the order they were added.
    units->addAttribute(QStringLiteral("length"), QStringLiteral("m"));
    header->addWhitespace(QStringLiteral("\n    "));
    // An empty string is still content and gives an opening and a closing tag, while an element
    // with no text at all, such as ConsistentUnits, closes itself.
    header->addElement_characters(QStringLiteral("Output"), QStringLiteral(""));
    header->addWhitespace(QStringLiteral("\n  "));
    t.input->addNode(std::move(header));

    t.input->addElement_doubleValue(QStringLiteral("TimeStep"), 1e15 / 1000.0);
    t.input->addElement_doubleValue_units(QStringLiteral("MaxTime"), 0.1 + 0.2, QStringLiteral("ms"));
    // Null arguments count as absent: null units leave out the attribute here, and null text makes
    // Damping below close itself.
    t.input->addElement_characters_units(QStringLiteral("Temperature"), QStringLiteral("&ref;"), QString());
    t.input->addElement_characters_units(QStringLiteral("Damping"), QString(), QStringLiteral("1/s"));
    // Markup characters come out exactly as given, in content and in attributes.
    XMLElement *unsafe = t.input->addElement_characters(QStringLiteral("Function"), QStringLiteral("t<1 && x"));
    unsafe->addAttribute(QStringLiteral("expr"), QStringLiteral("a<b&c"));
    XMLElement *withData = t.input->addElement_characters(QStringLiteral("Description"));
    // An element's own data is written ahead of its children.
    withData->setData(QStringLiteral("data first"));
    withData->addElement_characters(QStringLiteral("Child"));
    t.input->addElement_characters(QStringLiteral("Note"))->setData(QStringLiteral(""));
    t.input->addWhitespace(QStringLiteral("\n\n"));

    const QString expected = QStringLiteral(
        "<ZVQFEAInput version='3'>\n"
        "\n  <Header>\n    <Analysis>11</Analysis>"
        "\n    <ConsistentUnits length='mm' mass='g' length='m'/>"
        "\n    <Output></Output>\n  </Header>"
        "<TimeStep>1e+12</TimeStep>"
        "<MaxTime units='ms'>0.3</MaxTime>"
        "<Temperature>&ref;</Temperature>"
        "<Damping units='1/s'/>"
        "<Function expr='a<b&c'>t<1 && x</Function>"
        "<Description>data first<Child/></Description>"
        "<Note></Note>"
        "\n\n</ZVQFEAInput>");
    // Writing from the document, the root node or the input element gives the same text, since
    // neither of the outer two adds anything. The reported length must match it character for
    // character.
    EXPECT_EQ(t.document.xmlOutputFile(), expected);
    EXPECT_EQ(t.root->xmlString(), expected);
    EXPECT_EQ(t.input->xmlLength(), expected.size());
}

TEST(XMLTree, ChildAtIndexCountsOnlyOutlineNodes)
{
    XMLNode root(QStringLiteral("Root Node"), XMLNodeType::Root);
    root.addWhitespace(QStringLiteral("\n"));
    root.addCharacters(QStringLiteral("text"));
    XMLElement *first = root.addElement_characters(QStringLiteral("First"));
    root.addWhitespace(QStringLiteral("\n"));
    XMLElement *second = root.addElement_characters(QStringLiteral("Second"), QStringLiteral("x"));
    XMLTextContent *last = root.addWhitespace(QStringLiteral("\n"));

    // The root has six children, but white space and text are skipped in the count, so index 0 is
    // the third child. Indexes outside the range give null.
    EXPECT_EQ(root.childAtIndex(0), first);
    EXPECT_EQ(root.childAtIndex(1), second);
    EXPECT_EQ(root.childAtIndex(2), nullptr);
    EXPECT_EQ(root.childAtIndex(-1), nullptr);
    // Unlike childAtIndex, lastChild takes nodes of any kind, so the trailing white space is found
    // here and the text node of Second below.
    EXPECT_EQ(root.lastChild(), last);
    EXPECT_EQ(second->lastChild()->name(), QStringLiteral("text"));
    EXPECT_EQ(first->lastChild(), nullptr);
    EXPECT_EQ(last->name(), QStringLiteral("white"));
    EXPECT_EQ(last->nodeType(), XMLNodeType::WhiteSpace);
    EXPECT_FALSE(last->outlineInclude());
    EXPECT_TRUE(first->outlineInclude());
    EXPECT_EQ(last->parent(), &root);
}

TEST(XMLTree, LevelIsSetWhenAppendedAndDocumentLimitsTheOutline)
{
    Tree t;
    // Filled before it is appended: its child takes the level of that moment.
    auto grid = std::make_unique<XMLElement>(QStringLiteral("Grid"));
    XMLElement *horiz = grid->addElement_characters(QStringLiteral("Horiz"));
    EXPECT_EQ(horiz->level(), 1);
    // The returned pointer has to be used from here on, because grid has been moved from.
    XMLElement *appended = t.input->addNode(std::move(grid));
    EXPECT_EQ(t.input->level(), 1);
    EXPECT_EQ(appended->level(), 2);
    // Appending sets the level of Grid alone and does not go down to children it already has.
    // Vert, added afterwards, gets 2 + 1 = 3.
    EXPECT_EQ(horiz->level(), 1);
    EXPECT_EQ(appended->addElement_characters(QStringLiteral("Vert"))->level(), 3);

    // The limit is inclusive: A lands on level 2 and stays in the outline, B lands on level 3 and
    // is left out. Grid therefore counts just Horiz and Vert, and index 2 gives null.
    t.document.setMaxDisplayLevel(2);
    XMLNode *shallow = t.input->addNode(std::make_unique<XMLElement>(QStringLiteral("A")), &t.document);
    XMLNode *deep = appended->addNode(std::make_unique<XMLElement>(QStringLiteral("B")), &t.document);
    EXPECT_TRUE(shallow->outlineInclude());
    EXPECT_FALSE(deep->outlineInclude());
    EXPECT_EQ(appended->childAtIndex(2), nullptr);
}

TEST(XMLTree, ErrorNodesWriteTheirRawDataAndAnEmptyDocumentWritesNothing)
{
    XMLNode root(QStringLiteral("Root Node"), XMLNodeType::Root);
    XMLElement *broken = root.addElement_characters(QStringLiteral("Lost"), QStringLiteral("child"));
    broken->addAttribute(QStringLiteral("a"), QStringLiteral("1"));
    // With this node type the raw data replaces everything the element would have written,
    // including its tag, its attribute and its text. Siblings are unaffected.
    broken->setNodeType(XMLNodeType(13));
    broken->setData(QStringLiteral("<raw text"));
    root.addElement_characters(QStringLiteral("Kept"));
    EXPECT_EQ(root.xmlString(), QStringLiteral("<raw text<Kept/>"));

    // The same holds for the root: its data stands in for all of its children.
    root.setNodeType(XMLNodeType(20));
    root.setData(QStringLiteral("whole"));
    EXPECT_EQ(root.xmlString(), QStringLiteral("whole"));

    EXPECT_TRUE(XMLDocument().xmlOutputFile().isEmpty());
    EXPECT_EQ(XMLDocument().maxDisplayLevel(), 1000000);
}
