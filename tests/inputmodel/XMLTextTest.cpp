/*
 * Fixes the text forms that go into the solver input: escaped strings and formatted numbers.
 * Escaping is tested alone first, then through an XMLElement, which shows that text escaped
 * beforehand ends up unchanged in the attribute and the content.
 */
#include "inputmodel/xml/XMLElement.h"
#include "inputmodel/xml/XMLText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(XMLText, EscapesMarkupButKeepsReferencesTypedByHand)
{
    struct Case
    {
        const char *input;
        const char *expected;
    };
    // An ampersand is left alone when it starts a complete reference: a name beginning with a
    // letter or underscore, decimal digits after #, or hex digits after #x, closed by a semicolon.
    // Otherwise it becomes &amp;, as in "&1abc;" or with the capital X of "&#X3C;". In "&&amp;"
    // the first is escaped and the second kept. A plain > is not touched.
    const Case cases[] = {
        {"", ""},
        {"plain name_1 x > y", "plain name_1 x > y"},
        {"a<b", "a&lt;b"},
        {"it's", "it&apos;s"},
        {"say \"hi\"", "say &quot;hi&quot;"},
        {"A & B", "A &amp; B"},
        {"trailing &", "trailing &amp;"},
        {"&amp;&lt;&gt;&quot;&apos;", "&amp;&lt;&gt;&quot;&apos;"},
        {"&length;*2", "&length;*2"},
        {"&my-ent.1:x_y;", "&my-ent.1:x_y;"},
        {"&_u;&\u00e9t\u00e9;", "&_u;&\u00e9t\u00e9;"},
        {"&#60;&#x3C;&#x3c;", "&#60;&#x3C;&#x3c;"},
        {"&#X3C;", "&amp;#X3C;"},
        {"&#;&#x;", "&amp;#;&amp;#x;"},
        {"&#12a;", "&amp;#12a;"},
        {"&#xg;", "&amp;#xg;"},
        {"&1abc;", "&amp;1abc;"},
        {"&;", "&amp;;"},
        {"&name", "&amp;name"},
        {"& name;", "&amp; name;"},
        {"&a b;", "&amp;a b;"},
        {"&&amp;", "&amp;&amp;"},
        {"x='1'<&ent;&", "x=&apos;1&apos;&lt;&ent;&amp;"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(xmlEscapedText(QString::fromUtf8(c.input)), QString::fromUtf8(c.expected)) << c.input;
    // Comparing QStrings treats null and empty as equal, so the null result needs its own check.
    EXPECT_TRUE(xmlEscapedText(QString()).isNull());
}

TEST(XMLText, EscapedTextStaysInsideItsAttributeAndElement)
{
    XMLElement element(QStringLiteral("Material"));
    element.addAttribute(QStringLiteral("name"), xmlEscapedText(QStringLiteral("Tom's <steel> & \"co\"")));
    element.addCharacters(xmlEscapedText(QStringLiteral("if(x<1,&a;,2)")));
    // Attributes are written in single quotes, so the apostrophe in the name would end the value
    // early if it were not escaped.
    EXPECT_EQ(element.xmlString(),
        QStringLiteral("<Material name='Tom&apos;s &lt;steel> &amp; &quot;co&quot;'>if(x&lt;1,&a;,2)</Material>"));
}

TEST(XMLText, NumbersUseEightSignificantDigits)
{
    struct Case
    {
        double value;
        const char *expected;
    };
    // The first sum is slightly above 0.3 in binary and rounds back to it. 123456789 has nine
    // digits, so the last is rounded away and the exponent form is used.
    const Case cases[] = {
        {0.1 + 0.2, "0.3"},
        {1e21, "1e+21"},
        {123456789.0, "1.2345679e+08"},
        {1e15 / 1000.0, "1e+12"},
        {0.000125, "0.000125"},
        {-2.5, "-2.5"},
        {std::numeric_limits<double>::infinity(), "inf"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(xmlNumberText(c.value), QLatin1String(c.expected)) << c.expected;
}
