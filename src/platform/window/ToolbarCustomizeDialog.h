// The user's choice of a toolbar's items: which of the window's allowed items it shows and in
// what order, remembered per toolbar in the settings. A toolbar offers it from its context menu
// ("Customize Toolbar…") and from its customise item.
#pragma once

#include <QDialog>
#include <QStringList>

#include <functional>

class QListWidget;
class QListWidgetItem;
class QToolBar;

class ToolbarCustomizeDialog : public QDialog
{
    Q_OBJECT
public:
    /// What a toolbar may show. Separators and spaces may appear any number of times; every
    /// other item at most once.
    struct Items
    {
        QStringList allowed;
        QStringList defaults;
        /// The identifiers that may repeat.
        QStringList repeatable;
        /// The name shown for an identifier.
        std::function<QString(const QString &)> label;
    };

    ToolbarCustomizeDialog(Items items, const QStringList &shown, QWidget *parent = nullptr);

    /// The items the toolbar is to show, in order.
    QStringList shownItems() const;
    QListWidget *availableList() const { return m_available; }
    QListWidget *shownList() const { return m_shown; }

    /// The toolbar's saved items that are still allowed, in their order; the defaults when none
    /// were saved.
    static QStringList savedItems(const QString &toolbarName, const Items &items);
    static void saveItems(const QString &toolbarName, const QStringList &shown);

    /// Gives the toolbar (named by its object name) a context menu that opens the dialog; its OK
    /// saves the choice and hands it to `apply`.
    static void install(QToolBar *toolBar, Items items, std::function<void(const QStringList &)> apply);
    /// Opens the dialog for a toolbar prepared by install.
    static void open(QToolBar *toolBar);

private:
    void addSelected();
    void removeSelected();
    void moveSelected(int by);
    void useDefaults();
    void fill(const QStringList &shown);
    QListWidgetItem *makeItem(const QString &id) const;

    Items m_items;
    QListWidget *m_available = nullptr;
    QListWidget *m_shown = nullptr;
};
