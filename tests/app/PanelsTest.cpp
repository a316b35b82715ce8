#include "app/window/ExpressionController.h"
#include "app/window/MessageController.h"
#include "app/window/WindowedAppController.h"

#include "mesh/PlotExpressionHolder.h"
#include "platform/TestAlertResponder.h"
#include "platform/UserDefaults.h"

#include "support/TestEnvironment.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace {

struct Holder : PlotExpressionHolder
{
    QString text = "#sxx+#syy";
    QString title = "Stress sum";
    bool plotting = false;
    QStringList replots;
    QString expression() const override { return text; }
    QString expressionTitle() const override { return title; }
    bool isPlottingExpression() const override { return plotting; }
    void replotExpression(const QString &e, const QString &t) override { replots << e + "|" + t; }
};

struct PlotWindow : QMainWindow, Holder
{
};

// A controller after launch, its panels and the window in front, for one test.
struct App
{
    WindowedAppController controller;
    App()
    {
        controller.applicationDidFinishLaunching();
        // The launch seeds the built-in expressions; these tests start from none.
        UserDefaults::standard().removeValue("Custom Expressions");
    }
    ~App()
    {
        UserDefaults::standard().removeValue("Custom Expressions");
        TestEnvironment::alerts().clear();
    }
    void makeMain(QWidget *window)
    {
        QEvent activate(QEvent::WindowActivate);
        QCoreApplication::sendEvent(window, &activate);
    }
    ExpressionController *panel()
    {
        controller.showExpressionPanel();
        return controller.expressionPanel();
    }
};

void pick(ExpressionController *panel, const QString &title)
{
    const int index = panel->exprSelect()->findText(title);
    ASSERT_GE(index, 0) << title.toStdString();
    panel->pickExpression(index);
}

} // namespace

TEST(ExpressionPanel, FollowsTheMainWindow)
{
    App app;
    ExpressionController *panel = app.panel();
    ASSERT_NE(panel, nullptr);
    // No window in front: nothing to edit or plot.
    EXPECT_EQ(panel->exprTitle()->text(), "(not available)");
    EXPECT_TRUE(panel->exprText()->isReadOnly());
    EXPECT_FALSE(panel->plotNow()->isEnabled());
    EXPECT_FALSE(panel->exprSelect()->isEnabled());

    PlotWindow plot;
    plot.plotting = true;
    app.makeMain(&plot);
    EXPECT_EQ(app.controller.mainWindow(), &plot);
    EXPECT_EQ(panel->exprText()->toPlainText(), "#sxx+#syy");
    EXPECT_EQ(panel->exprTitle()->text(), "Stress sum");
    EXPECT_TRUE(panel->exprSelect()->isEnabled());
    // Already plotting its expression: nothing to send until the text is edited.
    EXPECT_FALSE(panel->plotNow()->isEnabled());
    panel->exprText()->moveCursor(QTextCursor::End);
    panel->exprText()->insertPlainText("+#szz");
    EXPECT_TRUE(panel->plotNow()->isEnabled());
    panel->plotNow()->click();
    EXPECT_EQ(plot.replots, QStringList{"#sxx+#syy+#szz|Stress sum"});

    // A window without an expression holder, like a commands window.
    QMainWindow commands;
    app.makeMain(&commands);
    EXPECT_EQ(panel->exprTitle()->text(), "(not available)");
    EXPECT_FALSE(panel->plotNow()->isEnabled());

    // A window whose document is the holder.
    QMainWindow documentWindow;
    struct DocumentHolder : QObject, Holder
    {
    } document;
    document.text = "#velx";
    documentWindow.setProperty("document", QVariant::fromValue<QObject *>(&document));
    app.makeMain(&documentWindow);
    EXPECT_EQ(panel->exprText()->toPlainText(), "#velx");
    EXPECT_TRUE(panel->plotNow()->isEnabled());
    app.controller.setPlotExprEnabled(false);
    EXPECT_FALSE(panel->plotNow()->isEnabled());

    // Once the main window closes, the plot button reaches no window.
    QEvent close(QEvent::Close);
    QCoreApplication::sendEvent(&documentWindow, &close);
    EXPECT_EQ(app.controller.mainWindow(), nullptr);
    panel->plotExpression();
    EXPECT_EQ(plot.replots.size(), 1);
}

TEST(ExpressionPanel, SavesAndDeletesNamedExpressions)
{
    App app;
    PlotWindow plot;
    app.makeMain(&plot);
    ExpressionController *panel = app.panel();
    UserDefaults &d = UserDefaults::standard();

    panel->exprTitle()->clear();
    pick(panel, "Save");
    EXPECT_EQ(d.value("Custom Expressions").toMap(), QVariantMap({{"untitled", "#sxx+#syy"}}));
    EXPECT_EQ(panel->exprTitle()->text(), "untitled");
    // Saving again under the same name replaces the text and adds no second item.
    panel->exprText()->setPlainText("#syy");
    pick(panel, "Save");
    EXPECT_EQ(d.value("Custom Expressions").toMap(), QVariantMap({{"untitled", "#syy"}}));
    EXPECT_EQ(panel->exprSelect()->count(), 4); // untitled, separator, Save, Delete
    // An expression may even be called "Save".
    panel->exprTitle()->setText("Save");
    pick(panel, "Save");
    EXPECT_EQ(panel->exprSelect()->findText("Save"), 1);
    EXPECT_EQ(panel->exprDefs().size(), 2);

    // Choosing a saved name shows it.
    pick(panel, "untitled");
    EXPECT_EQ(panel->exprText()->toPlainText(), "#syy");
    EXPECT_EQ(panel->exprTitle()->text(), "untitled");
    EXPECT_TRUE(panel->plotNow()->isEnabled());

    // Deleting an unknown name: a sheet on the panel, nothing changes.
    TestAlertResponder &r = TestEnvironment::alerts();
    r.clear();
    panel->exprTitle()->setText("nothing like it");
    panel->pickExpression(panel->exprSelect()->findData(2));
    ASSERT_EQ(r.records().size(), 1);
    EXPECT_EQ(r.records()[0].kind, TestAlertResponder::Record::Sheet);
    EXPECT_EQ(r.records()[0].window, panel);
    EXPECT_EQ(r.records()[0].alert.message, "The current expression name does not match any existing expressions.");
    EXPECT_EQ(r.records()[0].alert.informativeText, "Nothing can be deleted.");
    EXPECT_EQ(panel->exprDefs().size(), 2);

    panel->exprTitle()->setText("untitled");
    panel->pickExpression(panel->exprSelect()->findData(2));
    EXPECT_EQ(d.value("Custom Expressions").toMap(), QVariantMap({{"Save", "#syy"}}));
    EXPECT_TRUE(panel->exprTitle()->text().isEmpty());
    EXPECT_TRUE(panel->exprText()->toPlainText().isEmpty());
    EXPECT_EQ(panel->exprSelect()->findText("untitled"), -1);
    QCoreApplication::processEvents();
}

TEST(MessagePanel, ShowsAppendsAndSavesText)
{
    App app;
    const QString folder = TestEnvironment::makeTempFolder();
    // Saving before the panel was ever shown does nothing.
    EXPECT_TRUE(app.controller.scriptMessage({{"saveText", folder + "/early.txt"}}).isNull());
    EXPECT_FALSE(app.controller.hasMessagePanel());
    EXPECT_FALSE(QFile::exists(folder + "/early.txt"));

    app.controller.scriptMessage({{"setText", "a\tb\n"}, {"appendText", "c\td\n"}});
    ASSERT_TRUE(app.controller.hasMessagePanel());
    MessageController *panel = app.controller.messagePanel();
    EXPECT_EQ(panel->messageText()->toPlainText(), "a\tb\nc\td\n");
    app.controller.scriptMessage({{"appendText", QString::fromUtf8("σ = 3 µm²\n")}});
    app.controller.setMsgPanelText("", true);
    EXPECT_EQ(panel->messageText()->toPlainText(), QString::fromUtf8("a\tb\nc\td\nσ = 3 µm²\n"));

    // Saved as UTF-8, so the units the application writes survive.
    const QString path = folder + "/messages.txt";
    EXPECT_TRUE(app.controller.scriptMessage({{"saveText", path}}).isNull());
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(saved.readAll()), QString::fromUtf8("a\tb\nc\td\nσ = 3 µm²\n"));
    // A failed save says so.
    EXPECT_FALSE(app.controller.scriptMessage({{"saveText", "/nonexistent/folder/m.txt"}}).isNull());

    // Without append the panel starts afresh.
    app.controller.scriptMessage({{"setText", "fresh"}});
    EXPECT_EQ(panel->messageText()->toPlainText(), "fresh");

    // Tab stops every 72 points.
    const QList<QTextOption::Tab> tabs = panel->messageText()->document()->defaultTextOption().tabs();
    ASSERT_EQ(tabs.size(), 20);
    const double pointsToPixels = panel->messageText()->logicalDpiX() / 72.0;
    EXPECT_DOUBLE_EQ(tabs[0].position, 72 * pointsToPixels);
    EXPECT_DOUBLE_EQ(tabs[19].position, 1440 * pointsToPixels);
    EXPECT_EQ(panel->messageText()->font().family(), "Courier");
}
