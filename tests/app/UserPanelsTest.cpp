/*
 * Drives the dialogs that scripts can open, a text input panel and a list panel, with simulated
 * keys and clicks. A panel is built from its texts and button titles. A button ends it: finalClick
 * then holds a code, 0 until then, and the result is the button's title followed by the typed
 * text, or by the chosen items and their row numbers. Where a call blocks in a modal loop, the
 * answer is queued with a zero timer before the call.
 */
#include "app/ScriptDialogs.h"
#include "app/window/UserInputPanel.h"
#include "app/window/UserListPanel.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// item() gives null for a cell that was not filled, so the table must have its rows loaded.
QStringList shownItems(QTableWidget *table)
{
    QStringList items;
    for (int row = 0; row < table->rowCount(); ++row)
        items << table->item(row, 0)->text();
    return items;
}

QList<int> selectedRows(QTableWidget *table)
{
    QList<int> rows;
    for (const QModelIndex &index : table->selectionModel()->selectedRows())
        rows << index.row();
    // The selection model promises no order, and the rows are compared with a list in rising
    // order.
    std::sort(rows.begin(), rows.end());
    return rows;
}

} // namespace

TEST(UserPanels, TypedTextConfirmedWithReturnAnswersTheFirstTitle)
{
    // The real modal run, answered from the event loop it runs.
    UserInputPanel panel({"Question", "Go on?", "", QStringList{"Yes", "No"}});
    // Queued first, because the modal call below does not return until the dialog ends. With the
    // panel as context, the callback is dropped if the panel is gone.
    QTimer::singleShot(0, &panel, [&panel] {
        QTest::keyClicks(panel.userInputText(), "abc");
        QTest::keyClick(panel.userInputText(), Qt::Key_Return);
    });
    EXPECT_EQ(panel.runModalUserInput(), (QVariantList{"Yes", "abc"}));
    EXPECT_EQ(panel.finalClick(), 1000);
    EXPECT_FALSE(panel.isVisible());
    EXPECT_EQ(panel.windowTitle(), "Question");
    EXPECT_EQ(panel.userPromptText()->toPlainText(), "Go on?");
}

TEST(UserPanels, EachButtonEndsTheDialogWithItsTitle)
{
    struct Case
    {
        int button; ///< 0 first, 1 second, 2 third
        int code;
        QString title;
    };
    // The codes count up from 1000 in the order of the titles.
    const Case cases[] = {{0, 1000, "One"}, {1, 1001, "Two"}, {2, 1002, "Three"}};
    for (const Case &c : cases) {
        UserInputPanel panel({"", "", "kept", QStringList{"One", "Two", "Three"}});
        panel.show();
        // The buttons go by position: the first title belongs to okButton, the second to
        // cancelButton and the third to alternateButton, whatever the words are.
        QPushButton *buttons[] = {panel.okButton(), panel.cancelButton(), panel.alternateButton()};
        QTest::mouseClick(buttons[c.button], Qt::LeftButton);
        EXPECT_EQ(panel.finalClick(), c.code) << c.title.toStdString();
        EXPECT_EQ(panel.result(), (QVariantList{c.title, "kept"})) << c.title.toStdString();
        EXPECT_FALSE(panel.isVisible()) << c.title.toStdString();
    }

    // Escape does not end it: only a button does.
    UserInputPanel panel({"", "", "", QStringList{"OK"}});
    panel.show();
    QTest::keyClick(&panel, Qt::Key_Escape);
    EXPECT_TRUE(panel.isVisible());
    EXPECT_EQ(panel.finalClick(), 0);
}

TEST(UserPanels, ButtonsStandFromTheRightAndWidenToTheLeft)
{
    UserInputPanel plain({"", "Prompt", "", QStringList{"OK", "No"}});
    plain.loadWindow();
    // The panel has been laid out but not shown, so isVisible would be false for any button;
    // isVisibleTo asks whether it would show along with the panel.
    EXPECT_FALSE(plain.alternateButton()->isVisibleTo(&plain)) << "two titles hide the third button";
    const QRect ok = plain.okButton()->geometry();
    const QRect no = plain.cancelButton()->geometry();
    EXPECT_LT(no.right(), ok.left());
    EXPECT_EQ(no.top(), ok.top());
    EXPECT_GE(ok.top(), plain.userInputText()->geometry().bottom() + 8);
    // QRect::bottom is the last row inside the button, and height() - 1 the last row of the panel.
    // With a height of 200 and a bottom of 187 the margin is 199 - 187 = 12.
    EXPECT_EQ(plain.height() - 1 - ok.bottom(), 12);

    UserInputPanel wide({"", "Prompt", "", QStringList{"A much longer title than the button has room for", "No"}});
    wide.loadWindow();
    const QRect first = wide.okButton()->geometry();
    const QRect second = wide.cancelButton()->geometry();
    EXPECT_EQ(first.right(), ok.right()) << "the right edge stays";
    EXPECT_GT(first.width(), ok.width());
    EXPECT_EQ(second.width(), no.width());
    // If the first button grows by 90 to the left, its left edge and that of the second both move
    // by 90, so the gap between them stays.
    EXPECT_EQ(ok.left() - first.left(), no.left() - second.left()) << "the second moves by the first's widening";
    EXPECT_EQ(wide.okButton()->text(), "A much longer title than the button has room for");
    EXPECT_GE(first.width(), wide.okButton()->sizeHint().width());
}

TEST(UserPanels, ListDialogSelectsTheMarkedItemsAndAnswersTheChosenRows)
{
    struct Case
    {
        const char *name;
        bool multiple;
        QList<int> initial;
        QVariantList answer;
    };
    // A leading semicolon marks an item as selected and is not shown. Qt counts rows from 0 and
    // the answer from 1, so b is row 1 here and 2 in the answer. With single selection the first
    // marked item is taken and c is left out.
    const Case cases[] = {
        {"single", false, {1}, {"First", QVariantList{"b"}, QVariantList{2}}},
        {"multiple", true, {1, 2}, {"First", QVariantList{"b", "c"}, QVariantList{2, 3}}},
    };
    for (const Case &c : cases) {
        UserListPanel panel({"Pick", "Which?", QStringList{"a", ";b", ";c"}, QStringList{"First", "Second"}, c.multiple});
        panel.show();
        QTableWidget *table = panel.userListBox();
        EXPECT_EQ(shownItems(table), QStringList({"a", "b", "c"})) << c.name;
        EXPECT_EQ(selectedRows(table), c.initial) << c.name;
        EXPECT_FALSE(panel.userInputText()->isVisible()) << c.name;
        EXPECT_EQ(table->selectionMode(),
                  c.multiple ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection)
            << c.name;
        QTest::mouseClick(panel.okButton(), Qt::LeftButton);
        EXPECT_EQ(panel.result(), c.answer) << c.name;
    }

    // A double click on a row is the first button; a single click only selects.
    UserListPanel panel({"", "", QStringList{"x", "y"}, QStringList{"Go", "Stop"}, false});
    panel.show();
    QTableWidget *table = panel.userListBox();
    // visualRect is in viewport coordinates, so the clicks have to be sent to the viewport and not
    // to the table.
    const QRect second = table->visualRect(table->model()->index(1, 0));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, second.center());
    EXPECT_EQ(panel.finalClick(), 0);
    EXPECT_EQ(selectedRows(table), QList<int>{1});
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, second.center());
    EXPECT_EQ(panel.finalClick(), 1000);
    EXPECT_EQ(panel.result(), (QVariantList{"Go", QVariantList{"y"}, QVariantList{2}}));
}

TEST(UserPanels, LongListsShowTenRowsAndScroll)
{
    QStringList items;
    for (int i = 1; i <= 25; ++i)
        items << QString::number(i);
    UserListPanel panel({"", "", items, QStringList{"OK"}, false});
    panel.show();
    QTableWidget *table = panel.userListBox();
    // Of the 25 rows ten fit, so the scroll bar must have somewhere to go.
    EXPECT_EQ(table->viewport()->height(), 10 * table->verticalHeader()->defaultSectionSize());
    EXPECT_GT(table->verticalScrollBar()->maximum(), 0);

    UserListPanel empty({"", "", QStringList{}, QStringList{"OK"}, false});
    empty.show();
    QTest::mouseClick(empty.okButton(), Qt::LeftButton);
    // With nothing to choose the answer keeps its three parts, so a script can read it in the same
    // way.
    EXPECT_EQ(empty.result(), (QVariantList{"OK", QVariantList{}, QVariantList{}}));
}

TEST(UserPanels, ScriptsReachTheDialogsThroughTheRunner)
{
    ScriptDialogs::setPanelRunner(&UserInputPanel::runForScript);
    // userChoice creates its panel inside the blocking call and hands out no pointer, so the click
    // looks for a visible list panel among the top-level windows.
    QTimer::singleShot(0, [] {
        for (QWidget *window : QApplication::topLevelWidgets())
            if (auto *panel = qobject_cast<UserListPanel *>(window); panel && panel->isVisible())
                QTest::mouseClick(panel->okButton(), Qt::LeftButton);
    });
    // No titles are passed, so the single OK button of the answer is the default.
    const QVariantList answer = ScriptDialogs::userChoice({{"listItems", QStringList{"a", ";b"}}});
    // The runner is shared by the process, so it is taken out before the check.
    ScriptDialogs::setPanelRunner({});
    EXPECT_EQ(answer, (QVariantList{"OK", QVariantList{"b"}, QVariantList{2}}));
}
