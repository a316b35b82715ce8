// Colours a text document line by line with a SyntaxColorer. The document re-runs it on the
// lines an edit touches, and the colours live beside the text, so colouring is no edit: it
// neither marks the document changed nor enters the undo history.
#pragma once

#include "language/window/SyntaxColorer.h"

#include <QSyntaxHighlighter>
#include <QTextCharFormat>

class SyntaxHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT
public:
    /// The character format property that holds the name of the component that coloured a
    /// character.
    static constexpr int SyntaxAttributeProperty = QTextFormat::UserProperty + 1;

    explicit SyntaxHighlighter(QTextDocument *document);

    /// Takes a new colouring scheme and recolours the whole document.
    void setComponents(const QList<SyntaxComponent> &components);
    const QList<SyntaxComponent> &components() const { return m_colorer.components(); }

protected:
    void highlightBlock(const QString &text) override;

private:
    SyntaxColorer m_colorer;
    /// One format per component, made when the scheme is set.
    QList<QTextCharFormat> m_formats;
};
