/*
 * Turns the spans of a SyntaxColorer into character formats, using the component index to pick the
 * format.
 */
#include "language/window/SyntaxHighlighter.h"

SyntaxHighlighter::SyntaxHighlighter(QTextDocument *document)
    : QSyntaxHighlighter(document)
{
}

void SyntaxHighlighter::setComponents(const QList<SyntaxComponent> &components)
{
    m_colorer.setComponents(components);
    m_formats.clear();
    for (const SyntaxComponent &c : components) {
        QTextCharFormat format;
        format.setForeground(c.color);
        format.setProperty(SyntaxAttributeProperty, c.name);
        m_formats.append(format);
    }
    // Comes last, because it runs highlightBlock() on the blocks, which needs the new colorer and
    // formats to agree.
    rehighlight();
}

void SyntaxHighlighter::highlightBlock(const QString &text)
{
    for (const SyntaxColorer::Span &span : m_colorer.colorLine(text))
        setFormat(span.start, span.length, m_formats[span.component]);
}
