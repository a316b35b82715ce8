/*
 * Lets the user edit a toolbar's item list and rebuilds the toolbar from the result. Identifiers
 * travel through all of it as a QStringList: savedItems reads and filters them, the dialog edits
 * them in two lists, and on OK they are saved and handed to the apply function. ToolbarItemSet
 * supplies that function and turns identifiers back into actions. The toolbar's object name is the
 * settings key, so it must be set before the saved items are read, and items must be registered
 * before they are shown.
 */
#include "platform/window/ToolbarCustomizeDialog.h"

#include "platform/UserDefaults.h"
#include "platform/window/DialogSpacing.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// Toolbars with the same object name share one saved choice.
QString keyFor(const QString &toolbarName)
{
    return QStringLiteral("Toolbar Items ") + toolbarName;
}

/// What install gave a toolbar, kept with it for its menu and its customise item.
class Customizing : public QObject
{
public:
    Customizing(QToolBar *toolBar, ToolbarCustomizeDialog::Items items, std::function<void(const QStringList &)> apply)
        : QObject(toolBar)
        , items(std::move(items))
        , apply(std::move(apply))
    {
        // customizingOf finds the object by this name. The class has no Q_OBJECT of its own, so
        // the name is what tells it from the toolbar's other direct children and must stay unique
        // among them.
        setObjectName(QStringLiteral("toolbarCustomizing"));
    }
    ToolbarCustomizeDialog::Items items;
    std::function<void(const QStringList &)> apply;
};

// Null for a toolbar that install has not prepared.
Customizing *customizingOf(const QToolBar *toolBar)
{
    return toolBar->findChild<Customizing *>(QStringLiteral("toolbarCustomizing"), Qt::FindDirectChildrenOnly);
}

} // namespace

ToolbarCustomizeDialog::ToolbarCustomizeDialog(Items items, const QStringList &shown, QWidget *parent)
    : QDialog(parent)
    , m_items(std::move(items))
{
    setObjectName(QStringLiteral("ToolbarCustomizeDialog"));
    setWindowTitle(tr("Customize Toolbar"));
    // The lists and buttons are made without a parent; the layouts hand them to the dialog once
    // they are attached to it.
    m_available = new QListWidget;
    m_available->setObjectName(QStringLiteral("availableItems"));
    m_shown = new QListWidget;
    m_shown->setObjectName(QStringLiteral("shownItems"));
    auto *add = new QPushButton(tr("Add"));
    add->setObjectName(QStringLiteral("addItem"));
    auto *remove = new QPushButton(tr("Remove"));
    remove->setObjectName(QStringLiteral("removeItem"));
    auto *up = new QPushButton(tr("Move Up"));
    up->setObjectName(QStringLiteral("moveUp"));
    auto *down = new QPushButton(tr("Move Down"));
    down->setObjectName(QStringLiteral("moveDown"));
    auto *defaults = new QPushButton(tr("Use Default Set"));
    defaults->setObjectName(QStringLiteral("useDefaults"));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);

    auto *middle = new QVBoxLayout;
    middle->addStretch();
    for (QPushButton *button : {add, remove, up, down})
        middle->addWidget(button);
    middle->addStretch();
    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(tr("Available items:")), 0, 0);
    grid->addWidget(new QLabel(tr("Shown in the toolbar:")), 0, 2);
    grid->addWidget(m_available, 1, 0);
    grid->addLayout(middle, 1, 1);
    grid->addWidget(m_shown, 1, 2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(defaults);
    bottom->addStretch();
    bottom->addWidget(buttons);
    layout->addLayout(bottom);
    DialogSpacing::apply(this);

    connect(add, &QPushButton::clicked, this, &ToolbarCustomizeDialog::addSelected);
    // The double-click signal's item is not needed, as the click has already made it the current
    // one that the slot reads.
    connect(m_available, &QListWidget::itemDoubleClicked, this, &ToolbarCustomizeDialog::addSelected);
    connect(remove, &QPushButton::clicked, this, &ToolbarCustomizeDialog::removeSelected);
    connect(m_shown, &QListWidget::itemDoubleClicked, this, &ToolbarCustomizeDialog::removeSelected);
    connect(up, &QPushButton::clicked, this, [this] { moveSelected(-1); });
    connect(down, &QPushButton::clicked, this, [this] { moveSelected(1); });
    connect(defaults, &QPushButton::clicked, this, &ToolbarCustomizeDialog::useDefaults);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    fill(shown);
}

// The identifier goes into UserRole because the label is only for display; shownItems and
// addSelected read it back from there. The list the item is put in takes ownership.
QListWidgetItem *ToolbarCustomizeDialog::makeItem(const QString &id) const
{
    auto *item = new QListWidgetItem(m_items.label ? m_items.label(id) : id);
    item->setData(Qt::UserRole, id);
    return item;
}

// Rebuilds both lists, which also clears their selections. With A, B and a repeatable S allowed
// and A, S shown, the available list becomes B, S: A is used up while S may be added again.
void ToolbarCustomizeDialog::fill(const QStringList &shown)
{
    m_available->clear();
    m_shown->clear();
    for (const QString &id : shown)
        m_shown->addItem(makeItem(id));
    for (const QString &id : m_items.allowed) {
        if (m_items.repeatable.contains(id) || !shown.contains(id))
            m_available->addItem(makeItem(id));
    }
}

QStringList ToolbarCustomizeDialog::shownItems() const
{
    QStringList ids;
    for (int row = 0; row < m_shown->count(); ++row)
        ids << m_shown->item(row)->data(Qt::UserRole).toString();
    return ids;
}

void ToolbarCustomizeDialog::addSelected()
{
    QListWidgetItem *chosen = m_available->currentItem();
    if (!chosen)
        return;
    const QString id = chosen->data(Qt::UserRole).toString();
    // A new item goes after the shown item selected, or at the end.
    const int at = m_shown->currentRow() >= 0 ? m_shown->currentRow() + 1 : m_shown->count();
    // With row 1 of three selected, the item goes in at row 2. Selecting it afterwards makes
    // repeated adds line up one after another instead of in reverse.
    m_shown->insertItem(at, makeItem(id));
    m_shown->setCurrentRow(at);
    // takeItem only detaches the item from the list, hence the delete. A repeatable item stays
    // available.
    if (!m_items.repeatable.contains(id))
        delete m_available->takeItem(m_available->row(chosen));
}

void ToolbarCustomizeDialog::removeSelected()
{
    const int row = m_shown->currentRow();
    if (row < 0)
        return;
    // Rebuilding through fill puts a single item back at its place in the allowed order, not at
    // the end of the available list.
    QStringList shown = shownItems();
    shown.removeAt(row);
    fill(shown);
    // The next item moves into the selected row. After removing row 2 of three, the minimum of 2
    // and 1 selects the new last row; an emptied list gives -1, which means no selection.
    m_shown->setCurrentRow(std::min(row, m_shown->count() - 1));
}

void ToolbarCustomizeDialog::moveSelected(int by)
{
    const int row = m_shown->currentRow();
    const int to = row + by;
    // The row test is needed on its own: with nothing selected, row is -1 and moving down would
    // give the valid-looking target 0.
    if (row < 0 || to < 0 || to >= m_shown->count())
        return;
    // The item is taken out before the insertion runs, so the target counts in the shortened list.
    // Moving A down in A, B, C leaves B, C and inserts at 1, giving B, A, C.
    m_shown->insertItem(to, m_shown->takeItem(row));
    m_shown->setCurrentRow(to);
}

void ToolbarCustomizeDialog::useDefaults()
{
    // Changes the lists only. OK then saves the defaults as an explicit choice, so a later change
    // to the default set does not reach this toolbar.
    fill(m_items.defaults);
}

QStringList ToolbarCustomizeDialog::savedItems(const QString &toolbarName, const Items &items)
{
    const QVariant saved = UserDefaults::standard().value(keyFor(toolbarName));
    // Only an invalid value falls back to the defaults. A valid list that is empty, or whose items
    // are all dropped below, gives an empty result.
    if (!saved.isValid())
        return items.defaults;
    // Items the window no longer allows are dropped, as are second copies of single items.
    QStringList shown;
    for (const QString &id : saved.toStringList()) {
        // Duplicates are checked against what has been kept so far: A, S, A, S with S repeatable
        // becomes A, S, S.
        if (items.allowed.contains(id) && (items.repeatable.contains(id) || !shown.contains(id)))
            shown << id;
    }
    return shown;
}

void ToolbarCustomizeDialog::saveItems(const QString &toolbarName, const QStringList &shown)
{
    UserDefaults::standard().setValue(keyFor(toolbarName), shown);
}

// Call it once per toolbar: each call adds another child object and another menu connection. The
// toolbar owns the object made here, so its pointer is not kept.
void ToolbarCustomizeDialog::install(QToolBar *toolBar, Items items, std::function<void(const QStringList &)> apply)
{
    new Customizing(toolBar, std::move(items), std::move(apply));
    // Without this policy Qt does not emit customContextMenuRequested.
    toolBar->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(toolBar, &QToolBar::customContextMenuRequested, toolBar, [toolBar](const QPoint &at) {
        auto *menu = new QMenu(toolBar);
        menu->setObjectName(QStringLiteral("toolbarContextMenu"));
        // popup returns at once, so the menu must outlive this function and delete itself when
        // closed.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->addAction(tr("Customize Toolbar…"), toolBar, [toolBar] { ToolbarCustomizeDialog::open(toolBar); });
        menu->popup(toolBar->mapToGlobal(at));
    });
}

void ToolbarCustomizeDialog::open(QToolBar *toolBar)
{
    Customizing *customizing = customizingOf(toolBar);
    if (!customizing)
        return;
    // One dialog per toolbar at a time.
    if (auto *open = toolBar->findChild<ToolbarCustomizeDialog *>()) {
        open->raise();
        return;
    }
    const QString name = toolBar->objectName();
    auto *dialog = new ToolbarCustomizeDialog(customizing->items, savedItems(name, customizing->items), toolBar);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Deletion on close is deferred to the event loop, so the dialog can still be read here. The
    // choice is saved before apply runs, so an apply that reads the saved items gets the new ones.
    connect(dialog, &QDialog::accepted, toolBar, [toolBar, dialog, name] {
        const QStringList shown = dialog->shownItems();
        saveItems(name, shown);
        if (Customizing *c = customizingOf(toolBar); c && c->apply)
            c->apply(shown);
    });
    // The qualified name is needed because the static open hides QDialog's. This call shows the
    // dialog window-modally and returns at once.
    dialog->QDialog::open();
}

// ---- the items of a customisable toolbar

const QString ToolbarItemSet::separatorId = QStringLiteral("NSToolbarSeparatorItem");
const QString ToolbarItemSet::spaceId = QStringLiteral("NSToolbarSpaceItem");
const QString ToolbarItemSet::flexibleSpaceId = QStringLiteral("NSToolbarFlexibleSpaceItem");
const QString ToolbarItemSet::customizeId = QStringLiteral("NSToolbarCustomizeToolbarItem");
const QString ToolbarItemSet::printId = QStringLiteral("NSToolbarPrintItem");

const QStringList &ToolbarItemSet::spacerIds()
{
    // Filled on the first call, which must therefore not come before the identifier constants are
    // initialised.
    static const QStringList ids{separatorId, spaceId, flexibleSpaceId};
    return ids;
}

ToolbarItemSet::ToolbarItemSet(QToolBar *toolBar, ToolbarCustomizeDialog::Items items)
    : QObject(toolBar)
    , m_toolBar(toolBar)
    , m_set(std::move(items))
{
    setObjectName(QStringLiteral("toolbarItemSet"));
    if (m_set.repeatable.isEmpty())
        m_set.repeatable = spacerIds();
    std::function<QString(const QString &)> given = std::move(m_set.label);
    // The given function is asked first; an empty answer, or the identifier itself, counts as no
    // name and falls back to label. The lambda captures this object and is copied along with the
    // items, so the set must live as long as those copies are used.
    m_set.label = [this, given](const QString &id) {
        const QString named = given ? given(id) : QString();
        return named.isEmpty() || named == id ? label(id) : named;
    };
}

QString ToolbarItemSet::label(const QString &id) const
{
    static const QHash<QString, const char *> labels{{separatorId, "Separator"},
                                                     {spaceId, "Space"},
                                                     {flexibleSpaceId, "Flexible Space"},
                                                     {customizeId, "Customize"},
                                                     {printId, "Print"}};
    // An identifier not in the table gives a null pointer. Translating here and not in the table
    // makes the name follow the current translation.
    if (const char *name = labels.value(id))
        return tr(name);
    const QAction *made = m_made.value(id);
    return made && !made->text().isEmpty() ? made->text() : id;
}

// A null item is ignored, and a second item under the same identifier replaces the first. The
// replaced action no longer counts as registered, so show deletes it if it is in the toolbar.
void ToolbarItemSet::add(const QString &id, QAction *item)
{
    if (item)
        m_made.insert(id, item);
}

void ToolbarItemSet::addLast(const QString &id, qsizetype before)
{
    // With a count of 4 taken beforehand and 5 actions now, the fifth is registered; with 4 still,
    // nothing was added and nothing is registered.
    if (m_toolBar->actions().size() > before)
        add(id, m_toolBar->actions().last());
}

QAction *ToolbarItemSet::addCustomizeItem()
{
    QToolBar *toolBar = m_toolBar;
    QAction *item = toolBar->addAction(toolBar->style()->standardIcon(QStyle::SP_FileDialogListView), tr("Customize"));
    item->setObjectName(customizeId);
    item->setToolTip(tr("Customize the toolbar"));
    // Captures the toolbar, not this object. The dialog opens only after install has run for the
    // toolbar.
    connect(item, &QAction::triggered, toolBar, [toolBar] { ToolbarCustomizeDialog::open(toolBar); });
    add(customizeId, item);
    return item;
}

void ToolbarItemSet::show(const QStringList &ids)
{
    // The items made once are taken out and put back; spaces and separators are made afresh.
    const QList<QAction *> made = m_made.values();
    // actions returns a copy of the list, so removing during the loop is fine. Any action not
    // registered through add is deleted here, and deleting a spacer's action also deletes its
    // widget.
    for (QAction *item : m_toolBar->actions()) {
        m_toolBar->removeAction(item);
        if (!made.contains(item))
            delete item;
    }
    for (const QString &id : ids) {
        if (!m_set.allowed.contains(id))
            continue;
        // A registered item wins over the built-in spacers. Adding an action the toolbar already
        // holds moves it to the end, so a registered identifier listed twice appears once, at its
        // last place.
        if (QAction *item = m_made.value(id)) {
            m_toolBar->addAction(item);
        } else if (id == separatorId) {
            m_toolBar->addSeparator();
        } else if (id == flexibleSpaceId) {
            auto *spacer = new QWidget;
            spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
            m_toolBar->addWidget(spacer);
        } else if (id == spaceId) {
            auto *spacer = new QWidget;
            spacer->setFixedWidth(16);
            m_toolBar->addWidget(spacer);
        }
    }
}

// Call this after the items are registered, since show skips an identifier that has neither an
// action nor a built-in spacer. The menu's dialog gets a copy of the set as it is now, and OK runs
// the same show.
void ToolbarItemSet::showSavedAndInstall()
{
    show(ToolbarCustomizeDialog::savedItems(m_toolBar->objectName(), m_set));
    ToolbarCustomizeDialog::install(m_toolBar, m_set, [this](const QStringList &shown) { show(shown); });
}
