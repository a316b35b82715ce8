// Texts that go into the XML writer tree: numbers, and user texts made safe for markup.
#pragma once

#include <QString>

/// A number as the solver input writes it: "%.8g", whatever the locale.
QString xmlNumberText(double value);

/// `text` ready to stand inside an attribute value or an element: ', ", < and & become &apos;,
/// &quot;, &lt; and &amp;, except that an & that already begins a reference (&name; for a declared
/// or predefined entity, &#60; or &#x3C;) stays, so texts escaped by hand come out the same.
/// The tree escapes nothing itself; command handlers call this on what the user typed. A null
/// text stays null, and a text with nothing to escape is returned without a copy.
QString xmlEscapedText(const QString &text);
