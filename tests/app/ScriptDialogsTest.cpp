/*
 * Checks the dialogs that scripts ask for: option alerts, open and save panels, text input and
 * list choice. Each call takes a map of options, and the tests compare the request that reaches
 * the dialog side as well as the answer that comes back. Alerts and file panels go through a
 * shared responder that records requests and plays queued answers, while input and choice go
 * through a replaceable panel runner. Both are shared between tests, so small guard objects put
 * them back at the end of a scope.
 */
#include "app/ScriptDialogs.h"

#include "platform/TestAlertResponder.h"

#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// Records what a dialog was asked and answers like the person of the test.
struct PanelRecorder
{
    QVariantList params;
    bool list = false;
    QVariantList answer;
    PanelRecorder()
    {
        // The runner keeps a pointer to this recorder, so it must not outlive it; the destructor
        // installs an empty runner in its place.
        ScriptDialogs::setPanelRunner([this](const QVariantList &p, bool l) {
            params = p;
            list = l;
            return answer;
        });
    }
    ~PanelRecorder() { ScriptDialogs::setPanelRunner({}); }
};

// Clears the shared responder when the test ends, also when a failed ASSERT leaves the test early,
// so no queued answer reaches the next one.
struct ResponderReset
{
    ~ResponderReset() { TestEnvironment::alerts().clear(); }
};

} // namespace

TEST(ScriptDialogs, OptionAlertShowsButtonsFromTheDefaultAndAnswersTheClickedTitle)
{
    struct Case
    {
        const char *name;
        QVariant buttons;
        int answer;
        QStringList shown;
        QString expected;
    };
    // The answer codes count the buttons as shown, starting at 1000. "A", "B", "C" are shown as A,
    // C, B, so 1001 means C and 1002 means B. With two buttons 1002 matches nothing, and the
    // answer is an empty text.
    const Case cases[] = {
        {"no buttons", QVariant(), 1000, {"OK"}, "OK"},
        {"empty list", QVariantList{}, 1000, {"OK"}, "OK"},
        {"not a list", QString("A"), 1000, {"OK"}, "OK"},
        {"two, second", QStringList{"A", "B"}, 1001, {"A", "B"}, "B"},
        {"three, C", QVariantList{"A", "B", "C"}, 1001, {"A", "C", "B"}, "C"},
        {"three, B", QStringList{"A", "B", "C"}, 1002, {"A", "C", "B"}, "B"},
        {"four shows three", QStringList{"A", "B", "C", "D"}, 1000, {"A", "C", "B"}, "A"},
        {"unexpected answer", QStringList{"A", "B"}, 1002, {"A", "B"}, ""},
    };
    TestAlertResponder &alerts = TestEnvironment::alerts();
    ResponderReset reset;
    for (const Case &c : cases) {
        alerts.clear();
        alerts.queueAnswer(c.answer);
        QVariantMap options{{"title", "Pick one"}, {"message", "Carefully"}};
        // The first row leaves the key out altogether, which makes it a different case from an
        // empty list.
        if (c.buttons.isValid())
            options.insert("buttons", c.buttons);
        const QString answer = ScriptDialogs::userOption(options);
        EXPECT_EQ(answer, c.expected) << c.name;
        // An empty text and a null one compare equal, so the line above would not notice a null
        // answer.
        EXPECT_FALSE(answer.isNull()) << c.name;
        ASSERT_EQ(alerts.records().size(), 1) << c.name;
        const AlertRequest &shown = alerts.records()[0].alert;
        EXPECT_EQ(shown.buttons, c.shown) << c.name;
        EXPECT_EQ(shown.message, "Pick one") << c.name;
        EXPECT_EQ(shown.informativeText, "Carefully") << c.name;
        EXPECT_EQ(shown.style, AlertStyle::Informational) << c.name;
    }

    alerts.clear();
    ScriptDialogs::userOption({});
    ASSERT_EQ(alerts.records().size(), 1);
    EXPECT_EQ(alerts.records()[0].alert.message, "Click a button to choose an option.");
    EXPECT_EQ(alerts.records()[0].alert.informativeText, "");
}

TEST(ScriptDialogs, PanelsStartWhereTheStartOptionPoints)
{
    // Resolves symbolic links in the temporary folder's path, so that the folders can be compared
    // as plain text.
    const QString folder = QDir(TestEnvironment::makeTempFolder()).canonicalPath();
    const QString file = folder + "/existing.txt";
    // Opened just to create the file; the temporary QFile closes it at the end of the statement.
    QFile(file).open(QIODevice::WriteOnly);
    const QString notYet = folder + "/new.mpm";

    enum Panel { Open, OpenFolder, Save };
    struct Case
    {
        const char *name;
        Panel panel;
        QVariant start;
        QString directory; ///< empty: the platform's own start
    };
    // The two kinds of panel differ for a path that does not exist: saving starts in its parent
    // folder, since a new file is normal there, while opening ignores it. If the parent is missing
    // too, as with "/none/new.mpm", saving also falls back to the platform's start.
    const Case cases[] = {
        {"open at a folder", Open, folder, folder},
        {"open at a file's folder", Open, file, folder},
        {"open ignores a path not yet made", Open, notYet, ""},
        {"open ignores a start that is not a text", Open, QVariantList{folder}, ""},
        {"folder panel at a folder", OpenFolder, folder, folder},
        {"save at a folder", Save, folder, folder},
        {"save at a file's folder", Save, file, folder},
        {"save at the folder of a file not yet made", Save, notYet, folder},
        {"save without a parent folder", Save, folder + "/none/new.mpm", ""},
        {"save without a start", Save, QVariant(), ""},
    };
    TestAlertResponder &alerts = TestEnvironment::alerts();
    ResponderReset reset;
    for (const Case &c : cases) {
        alerts.clear();
        QVariantMap options{{"extensions", QStringList{"mpm", "fea"}}, {"title", "Where to?"}};
        if (c.start.isValid())
            options.insert("start", c.start);
        QString answer;
        switch (c.panel) {
        case Open: answer = ScriptDialogs::userOpenFile(options, false); break;
        case OpenFolder: answer = ScriptDialogs::userOpenFile(options, true); break;
        case Save: answer = ScriptDialogs::userSaveFile(options); break;
        }
        // Cancelled: an empty text, never none.
        EXPECT_EQ(answer, "") << c.name;
        EXPECT_FALSE(answer.isNull()) << c.name;
        ASSERT_EQ(alerts.records().size(), 1) << c.name;
        const PanelRequest &panel = alerts.records()[0].panel;
        EXPECT_EQ(panel.directory, c.directory) << c.name;
        EXPECT_EQ(panel.extensions, QStringList({"mpm", "fea"})) << c.name;
        EXPECT_FALSE(panel.allowsMultiple) << c.name;
        EXPECT_EQ(panel.chooseDirectories, c.panel == OpenFolder) << c.name;
        // The title option reaches the save panel only; the other two keep their fixed titles
        // although "Where to?" is passed to them as well.
        const QString title = c.panel == Open ? "Open a file" : c.panel == OpenFolder ? "Choose a folder" : "Where to?";
        EXPECT_EQ(panel.title, title) << c.name;
    }

    // Empties the records so that index 0 below is the request made next.
    alerts.clear();
    alerts.queueOpenPaths({file});
    EXPECT_EQ(ScriptDialogs::userOpenFile({{"extensions", "txt"}}, false), file);
    EXPECT_TRUE(alerts.records()[0].panel.extensions.isEmpty()) << "extensions that are not a list are ignored";
    alerts.queueSavePath(notYet);
    EXPECT_EQ(ScriptDialogs::userSaveFile({}), notYet);
}

TEST(ScriptDialogs, InputAndChoiceHandTheirOptionsToTheDialogs)
{
    PanelRecorder dialog;
    dialog.answer = {"Yes", "abc"};
    EXPECT_EQ(ScriptDialogs::doUserInputCommand({}), dialog.answer);
    EXPECT_FALSE(dialog.list);
    // The order is title, prompt, initial text, buttons, here with the defaults used when the
    // options are empty.
    EXPECT_EQ(dialog.params, (QVariantList{"", "Enter some text", "", QStringList{"OK", "Cancel"}}));

    ScriptDialogs::doUserInputCommand(
        {{"title", "Name"}, {"prompt", "Who?"}, {"initialText", "me"}, {"buttons", QVariantList{"Yes", "No"}}});
    EXPECT_EQ(dialog.params, (QVariantList{"Name", "Who?", "me", QStringList{"Yes", "No"}}));

    dialog.answer = {"OK", QVariantList{"b"}, QVariantList{2}};
    EXPECT_EQ(ScriptDialogs::userChoice({}), dialog.answer);
    EXPECT_TRUE(dialog.list);
    // A choice passes title, prompt, items, buttons and, last, whether several items may be
    // selected.
    EXPECT_EQ(dialog.params, (QVariantList{"", "Select from this list", QStringList{"List Item 1"},
                                           QStringList{"OK", "Cancel"}, false}));

    struct Case
    {
        const char *name;
        QVariant multiple;
        bool expected;
    };
    // The word "no" needs handling of its own: QVariant's toBool() turns a text into true unless
    // it is empty, "0" or "false".
    const Case cases[] = {{"yes", true, true}, {"no", false, false}, {"word yes", "yes", true},
                          {"word no", "no", false}, {"number", 1, true}};
    for (const Case &c : cases) {
        ScriptDialogs::userChoice({{"listItems", QStringList{"a", ";b"}}, {"multiple", c.multiple}, {"buttons", QStringList{"Go"}}});
        // The leading ";" is still there: the runner receives the raw items, and listItems is what
        // separates marks from texts.
        EXPECT_EQ(dialog.params.value(2), QVariant(QStringList{"a", ";b"})) << c.name;
        EXPECT_EQ(dialog.params.value(3), QVariant(QStringList{"Go"})) << c.name;
        EXPECT_EQ(dialog.params.value(4).toBool(), c.expected) << c.name;
    }
}

TEST(ScriptDialogs, MarkedItemsAreSelectedAtFirst)
{
    struct Case
    {
        const char *name;
        QStringList items;
        bool multiple;
        QStringList shown;
        QList<int> initial;
    };
    // Rows count from 0. From "a", ";b", ";c" a single choice starts with row 1 and a multiple one
    // with rows 1 and 2. Without a mark row 0 is selected, unless the list is empty and has no row
    // to select.
    const Case cases[] = {
        {"single: first marked only", {"a", ";b", ";c"}, false, {"a", "b", "c"}, {1}},
        {"multiple: every marked", {"a", ";b", ";c"}, true, {"a", "b", "c"}, {1, 2}},
        {"none marked: row 0", {"a", "b"}, true, {"a", "b"}, {0}},
        {"empty list", {}, false, {}, {}},
        {"only the first ; goes", {";;x"}, false, {";x"}, {0}},
    };
    for (const Case &c : cases) {
        const ScriptDialogs::ListItems items = ScriptDialogs::listItems(c.items, c.multiple);
        EXPECT_EQ(items.shown, c.shown) << c.name;
        EXPECT_EQ(items.initialRows, c.initial) << c.name;
    }
}

TEST(ScriptDialogs, WithoutWindowsTheDialogsTakeTheirFirstButton)
{
    // With no runner set the calls answer by themselves, using the first button and the initial
    // text or selection.
    ScriptDialogs::setPanelRunner({});
    EXPECT_EQ(ScriptDialogs::doUserInputCommand({{"initialText", "abc"}, {"buttons", QStringList{"Yes", "No"}}}),
              (QVariantList{"Yes", "abc"}));
    // The numbers in the answer count from 1, unlike initialRows: b and c are rows 1 and 2 there
    // and items 2 and 3 here.
    EXPECT_EQ(ScriptDialogs::userChoice({{"listItems", QStringList{"a", ";b", ";c"}}, {"multiple", true}}),
              (QVariantList{"OK", QVariantList{"b", "c"}, QVariantList{2, 3}}));
    EXPECT_EQ(ScriptDialogs::userChoice({{"listItems", QStringList{}}}), (QVariantList{"OK", QVariantList{}, QVariantList{}}));
}
