/*
 * Checks that ready-made XML text is collected in blocks and placed in an element tree without
 * being escaped or reformatted. Blocks are appended first, then the whole text is added to a
 * parent by either of two calls, which give the same output here.
 */
#include "inputmodel/RawXMLData.h"
#include "inputmodel/xml/XMLElement.h"

#include <gtest/gtest.h>

// The parent must stay without children, so that it is still written in its short, self-closed
// form.
TEST(RawXMLData, EmptyFragmentWritesNothingNotEvenTheLineEnd)
{
    XMLElement parent(QStringLiteral("MPMHeader"));
    RawXMLData().addToNode(&parent);
    RawXMLData().addToNode_np(&parent, 11);
    EXPECT_TRUE(parent.children().empty());
    EXPECT_EQ(parent.xmlString(), QStringLiteral("<MPMHeader/>"));
}

TEST(RawXMLData, BlocksAreJoinedByOneLineEndAndWrittenUnchanged)
{
    RawXMLData section;
    EXPECT_TRUE(section.xmlData().isNull());
    section.appendXmlData(QStringLiteral("<Cell a='&x;'/>"));
    EXPECT_EQ(section.xmlData(), QStringLiteral("<Cell a='&x;'/>"));
    // The line end goes between the blocks: the first block got none, and this one keeps its
    // leading blanks.
    section.appendXmlData(QStringLiteral("  <Raw>1 < 2 & 3</Raw>"));
    EXPECT_EQ(section.xmlData(), QStringLiteral("<Cell a='&x;'/>\n  <Raw>1 < 2 & 3</Raw>"));

    XMLElement parent(QStringLiteral("Thermal"));
    section.addToNode(&parent);
    section.addToNode_np(&parent, 12);
    EXPECT_EQ(parent.xmlString(),
        QStringLiteral("<Thermal>\n<Cell a='&x;'/>\n  <Raw>1 < 2 & 3</Raw>\n<Cell a='&x;'/>\n  <Raw>1 < 2 & 3</Raw></Thermal>"));
    EXPECT_EQ(section.xmlData(), QStringLiteral("<Cell a='&x;'/>\n  <Raw>1 < 2 & 3</Raw>"));
}

// The ID is stored apart from the text. It stays null until set, although the fragment already has
// Name='M2', so it is not read from there.
TEST(RawXMLData, MaterialFragmentCarriesItsID)
{
    RawXMLData material(QStringLiteral("<Material Type='1' Name='M2'/>"));
    EXPECT_TRUE(material.matID().isNull());
    material.setMatID(QStringLiteral("M2"));
    EXPECT_EQ(material.matID(), QStringLiteral("M2"));

    XMLElement root(QStringLiteral("ZVQFEAInput"));
    material.addToNode_np(&root, 11);
    EXPECT_EQ(root.xmlString(), QStringLiteral("<ZVQFEAInput>\n<Material Type='1' Name='M2'/></ZVQFEAInput>"));
}
