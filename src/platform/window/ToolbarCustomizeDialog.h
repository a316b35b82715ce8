// The user's choice of a toolbar's items: which of the window's allowed items it shows and in
// what order, remembered per toolbar in the settings. A toolbar offers it from its context menu
// ("Customize Toolbar…") and from its customise item.
#pragma once

#include <QDialog>
#include <QHash>
#include <QStringList>

#include <functional>

class QAction;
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

/// A customisable toolbar's items: each allowed item is made once and registered here, and the
/// toolbar then shows a chosen list of them in its order. Separators and spaces are made afresh
/// each time they are shown. It also makes the customise item and installs the dialog.
class ToolbarItemSet : public QObject
{
    Q_OBJECT
public:
    static const QString separatorId;
    static const QString spaceId;
    static const QString flexibleSpaceId;
    static const QString customizeId;
    static const QString printId;
    /// The separator, space and flexible space.
    static const QStringList &spacerIds();

    /// Owned by the toolbar. `items.repeatable` is set to the spacers when empty; a missing
    /// label names the platform items and otherwise takes the item's text.
    ToolbarItemSet(QToolBar *toolBar, ToolbarCustomizeDialog::Items items);

    /// Registers an item made in the toolbar (an action or a widget's action) under `id`.
    void add(const QString &id, QAction *item);
    /// Registers the toolbar's last action under `id`, if the toolbar grew since `before` actions.
    void addLast(const QString &id, qsizetype before);
    /// Makes the customise item, which opens the dialog.
    QAction *addCustomizeItem();
    QAction *item(const QString &id) const { return m_made.value(id); }

    /// Shows these items in this order; unknown or not allowed identifiers are skipped.
    void show(const QStringList &ids);
    /// Shows the saved choice (or the defaults) and offers the dialog from the context menu.
    void showSavedAndInstall();

private:
    QString label(const QString &id) const;

    QToolBar *m_toolBar;
    ToolbarCustomizeDialog::Items m_set;
    QHash<QString, QAction *> m_made;
};
