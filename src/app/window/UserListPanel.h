// The dialog in which a script asks the user to choose from a list: the input dialog's title,
// prompt and buttons over a list of items, one or several of which may be chosen. It answers
// the button's title, the chosen items and their 1-based row numbers.
#pragma once

#include "app/window/UserInputPanel.h"

#include <QList>
#include <QStringList>

class UserListPanel : public UserInputPanel
{
    Q_OBJECT
public:
    /// A dialog over `params`: title, prompt, items, button titles (1 to 3), multiple.
    explicit UserListPanel(const QVariantList &params, QWidget *parent = nullptr);

    /// The selected items in row order; also makes userExtra() their 1-based row numbers.
    QVariant userSelection() override;
    QVariant userExtra() override;

    /// Takes the items; one starting with ";" is shown without it and selected at first.
    void setListItems(const QStringList &items);

    const QStringList &listItems() const { return m_listItems; }
    const QList<int> &initialSet() const { return m_initialSet; }
    bool multiple() const { return m_multiple; }

protected:
    void windowDidLoad() override;

private:
    QStringList m_listItems;
    QList<int> m_initialSet;
    bool m_multiple = false;
    QVariantList m_userExtra;
};
