// A plain-text editor that colours its text with an ordered list of colour components as the
// user types, keeps the line's indentation on Return, types a replacement for Tab and
// re-indents the whole text by block words on request.
#pragma once

#include "language/window/CommandIndenter.h"
#include "language/window/SyntaxComponent.h"

#include <QFont>
#include <QList>
#include <QPlainTextEdit>
#include <QPointer>

class Document;
class QKeyEvent;
class SyntaxHighlighter;
class UndoManager;

class ZVColoredTextView : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit ZVColoredTextView(QWidget *parent = nullptr);

    // ---- colouring

    /// Takes a colouring scheme and recolours the whole text with it.
    void setColorComponents(const QList<SyntaxComponent> &components);
    const QList<SyntaxComponent> &colorComponents() const;
    /// Adds a component just before the last one (the comments, which must stay on top).
    void insertComponent(const SyntaxComponent &component);
    /// Strings, the control words, "#" variables and "!" comments in the given colours.
    static QList<SyntaxComponent> defaultStrings_commands_expressions_comments(const QList<double> &strings,
                                                                              const QList<double> &commands,
                                                                              const QList<double> &expressions,
                                                                              const QList<double> &comments);
    /// The same four components in grey, blue, dark red and dark green.
    static QList<SyntaxComponent> defaultComponents();
    /// Red, green, blue and an optional alpha, each 0 to 1; alpha 1 when not given.
    static QColor colorFromArray(const QList<double> &rgba);
    /// Recolours the lines that the range touches.
    void recolorRange(int location, int length);
    /// The name of the component that coloured the character at `position`, "Text" when none
    /// did.
    QString syntaxAttributeAt(int position) const;

    // ---- settings

    /// The document whose undo manager this view's owner uses; not retained.
    void setOwnerDocument(Document *document) { m_document = document; }
    Document *ownerDocument() const;
    UndoManager *undoManager() const;
    /// The font of all of the text ("Andale Mono" 12 until one is set).
    void setDefaultFont(const QFont &font);
    const QFont &defaultFont() const { return m_defaultFont; }
    void setTrackIndents(bool on) { m_trackIndents = on; }
    bool trackIndents() const { return m_trackIndents; }
    /// What Tab types while indents are tracked; none lets Tab type a tab.
    void setTabReplacement(const QString &text) { m_tabReplacement = text; }
    const QString &tabReplacement() const { return m_tabReplacement; }

    // ---- editing

    /// Replaces the whole text as a fresh start (no undo back to the old text).
    void setString(const QString &text);
    /// Replaces the whole text as one edit the editor's own undo can take back.
    void replaceAllText(const QString &text);
    /// Return and Tab while indents are tracked; true when the key was handled here.
    bool handleNewLine(const QKeyEvent *event);
    /// Re-indents the whole text with `indent` once per open block of `table`.
    void indentCommands_keywords(const QString &indent, const CommandIndenter::KeywordTable &table);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    SyntaxHighlighter *m_highlighter;
    QPointer<Document> m_document;
    QFont m_defaultFont;
    bool m_trackIndents = false;
    QString m_tabReplacement;
};
