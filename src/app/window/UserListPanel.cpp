/*
 * Fills the scripted dialog's table with the script's items and reads the user's choice back from
 * it. Loading takes the parameters, builds the table and hands its height to the inherited layout,
 * which places the buttons below it. Table rows and m_listItems share one 0-based index, so a
 * selected row leads straight back to its text. userSelection() must run before userExtra(),
 * because it gathers the row numbers that userExtra() answers.
 */
#include "app/window/UserListPanel.h"

#include "app/ScriptDialogs.h"
#include "platform/Alerts.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableWidget>

#include <algorithm>

namespace {

constexpr int kVisibleRows = 10;

} // namespace

UserListPanel::UserListPanel(const QVariantList &params, QWidget *parent)
    : UserInputPanel(params, parent)
{
    setObjectName(QStringLiteral("UserListPanel"));
}

void UserListPanel::setListItems(const QStringList &items)
{
    const ScriptDialogs::ListItems list = ScriptDialogs::listItems(items, m_multiple);
    m_listItems = list.shown;
    m_initialSet = list.initialRows;
}

void UserListPanel::windowDidLoad()
{
    const int promptBottom = baseWindowDidLoad();
    // Read before the items, because setListItems() passes this flag on when it splits them into
    // shown text and initial rows.
    m_multiple = params().value(4).toBool();
    setListItems(ScriptDialogs::textList(params().value(2)));

    QTableWidget *table = userListBox();
    table->setColumnCount(1);
    table->setRowCount(int(m_listItems.size()));
    for (int row = 0; row < int(m_listItems.size()); ++row) {
        auto *item = new QTableWidgetItem(m_listItems[row]);
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        table->setItem(row, 0, item);
    }
    table->horizontalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    table->verticalHeader()->hide();
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->setShowGrid(false);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(m_multiple ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);

    // At most ten rows show; a longer list scrolls.
    const int rows = std::min(int(m_listItems.size()), kVisibleRows);
    // With 30-pixel rows and a 1-pixel frame, 3 items give 92 and 25 items, cut to 10, give 302.
    const int height = table->verticalHeader()->defaultSectionSize() * rows + 2 * table->frameWidth();
    // A single click only selects; a double click is the first button.
    connect(table, &QTableWidget::cellDoubleClicked, this, [this] { buttonClicked(AlertFirstButtonReturn); });
    positionButtons(placeBelowPrompt(table, promptBottom, height));
    for (int row : m_initialSet)
        table->selectionModel()->select(table->model()->index(row, 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

QVariant UserListPanel::userSelection()
{
    QList<int> rows;
    for (const QModelIndex &index : userListBox()->selectionModel()->selectedRows())
        rows << index.row();
    // The selection model promises no row order, so the rows are sorted here.
    std::sort(rows.begin(), rows.end());
    QVariantList chosen;
    // Emptied first, so that a repeated call does not append to the earlier numbers; rows 0 and 2
    // become 1 and 3.
    m_userExtra.clear();
    for (int row : rows) {
        chosen << m_listItems.value(row);
        m_userExtra << row + 1;
    }
    return chosen;
}

QVariant UserListPanel::userExtra()
{
    return m_userExtra;
}
