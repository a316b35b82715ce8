// The editor of the commands window: the colouring editor with the commands language's colour
// scheme, a context menu with the window's run commands and help on the command of a line,
// and a pasteboard of plain text only, so styled text never gets into a commands file.
#pragma once

#include "language/window/ZVColoredTextView.h"

#include <QPointer>

class QMenu;
class TextController;

class TextViewWithHelpMenu : public ZVColoredTextView
{
    Q_OBJECT
public:
    explicit TextViewWithHelpMenu(QWidget *parent = nullptr);

    /// The commands window whose actions the menu calls; not retained.
    void setParentController(TextController *controller) { m_parent = controller; }
    TextController *parentController() const;

    /// Colours the commands language with the light or the dark colour set.
    void setCommandColors(bool dark);

    /// The editor's context menu: help on the line's command, Indent Commands and the window's
    /// interpret, check and run requests above the standard text menu. A child of the view,
    /// which the caller deletes once it is done with it.
    QMenu *menuForEvent(const QPoint &position);
    /// Opens the help page of the command on the line that holds the start of the selection
    /// ("expression" for an assignment to a "#" variable); beeps on a line without words.
    void openCommandHelp();
    /// The same for the line that holds the character at `position`; the context menu's item
    /// asks for the line that was clicked, wherever the caret is.
    void openCommandHelpAt(int position);
    /// The help topic of a line of commands; null when the line holds no word.
    static QString helpTopicOfLine(const QString &line);

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
    QMimeData *createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    QPointer<TextController> m_parent;
};
