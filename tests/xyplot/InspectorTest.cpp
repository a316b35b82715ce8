/*
 * Drives an inspector panel through its real widgets against a plot with two data sets, then
 * checks the plot, the undo stack and the widgets themselves. The fixture builds the plot, selects
 * the first set and empties the undo stack, so a test can count undo steps from zero. A typical
 * test fills the inspector from the plot, acts on a control and calls pass() before it checks,
 * because refreshes and the closing of an undo group wait for the event loop. Where an action
 * raises an alert, the answer is queued before the action. Tests of the class-level calls create
 * the shared inspector and delete it themselves.
 */
#include "XyPlotFixture.h"

#include "platform/TestAlertResponder.h"
#include "platform/UserDefaults.h"
#include "support/TestEnvironment.h"
#include "xyplot/PlotArray.h"
#include "xyplot/PlotArrow.h"
#include "xyplot/PlotAxisLabels.h"
#include "xyplot/PlotFrame.h"
#include "platform/window/ColorWell.h"
#include "xyplot/window/InspectorController.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextDocument>
#include <QTextOption>

namespace {

class InspectorTest : public XyPlotTest
{
protected:
    // The base fixture has to run first because it supplies `plot` and `canvas`. Building the sets
    // and selecting one may queue work and record undo steps, so events are processed before the
    // undo stack is emptied. In the other order, a late step could land on the stack that the
    // tests expect to be empty.
    void SetUp() override
    {
        XyPlotTest::SetUp();
        set = plot->beginArray(3);
        set->addPoints(PlotValueList{1, 2, 3}, PlotValueList{2, 4, 8});
        set->setPlotName(QStringLiteral("first"));
        other = plot->beginArray(2);
        other->addPoints(PlotValueList{0, 10}, PlotValueList{0, 10});
        other->setPlotName(QStringLiteral("second"));
        plot->selectObject(set.get());
        QCoreApplication::processEvents();
        canvas.undo.removeAllActions();
        // A negative tag stands for no object. willChangeArrayTo() comes first since it may ask
        // about an unsaved table edit. When it answers false, neither the plot's selection nor the
        // inspector's content moves, so the two stay in step.
        inspector.setSelectPlotArray([this](PlotHeader &header, int tag) {
            PlotObject *object = tag >= 0 ? header.findPlotElementID(tag) : nullptr;
            if (inspector.willChangeArrayTo(object)) {
                header.selectObject(object);
                inspector.fillProperties_inPlot(object, &header);
            }
        });
    }
    /// Lets the inspector's coalesced refresh and the undo manager's open group run.
    static void pass() { QCoreApplication::processEvents(); }

    /// A user's typing in a field, then leaving it.
    static void type(QLineEdit *field, const QString &text)
    {
        // setText() emits textChanged but not textEdited, which Qt keeps for a user's typing. Both
        // user signals are therefore emitted by hand, in the order a real edit gives them.
        field->setText(text);
        emit field->textEdited(text);
        emit field->editingFinished();
    }

    // The selected set, named "first", with the points (1,2), (2,4) and (3,8).
    std::shared_ptr<PlotArray> set;
    // The unselected set, named "second". Its two points (0,0) and (10,10) lie on y = x, which
    // makes the cross plot results easy to work out.
    std::shared_ptr<PlotArray> other;
    InspectorController inspector;
};

// Filling writes to many widgets, and none of those writes may come back as a change to the plot.
// An empty undo stack after the event pass shows that they did not.
TEST_F(InspectorTest, FillingRecordsNoUndoAndShowsThePlot)
{
    inspector.fillProperties(plot.get());
    pass();
    EXPECT_FALSE(canvas.undo.canUndo());

    EXPECT_EQ(inspector.panelTabs()->count(), 7);
    // The page for data sets is current because SetUp() selected one.
    EXPECT_EQ(inspector.objectViews()->currentWidget(), inspector.arrayObjectView());
    EXPECT_EQ(inspector.arrayControls().name->text(), "first");
    auto *y = static_cast<PlotAxisLabels *>(plot->findPlotElement(PlotObject::YAxisScaleKind));
    EXPECT_EQ(inspector.axisControls(1).automatic->isChecked(), y->automatic());
    // Compared as exact doubles, so the field's text must carry enough digits to read back as the
    // same dmax.
    EXPECT_EQ(inspector.axisControls(1).range[1]->text().toDouble(), y->axis().dmax);
    // makeTable() returns its text in two parts, and the editor shows them joined, first part
    // first.
    EXPECT_EQ(inspector.editPlotTable()->toPlainText(), set->makeTable(QStringLiteral("\t")).first +
                                                            set->makeTable(QStringLiteral("\t")).second);

    // With a null object, nothing is selected. The object tab falls back to its empty page, and
    // the text editor holds the plot's comments in place of a table.
    inspector.fillProperties_inPlot(nullptr, plot.get());
    EXPECT_EQ(inspector.objectViews()->currentWidget(), inspector.emptyObjectView());
    EXPECT_TRUE(inspector.editingComments());
    EXPECT_FALSE(canvas.undo.canUndo());
}

// Makes three changes, to the axis, the grid and the name, and then undoes them in reverse. After
// each undo the next older action name must be on top, which would fail if one change had left two
// steps or two changes had merged into one.
TEST_F(InspectorTest, EachControlChangeIsOneNamedUndoStepAndTheControlsFollowUndo)
{
    inspector.fillProperties(plot.get());
    pass();
    const InspectorController::AxisControls &yAxis = inspector.axisControls(1);
    auto *y = static_cast<PlotAxisLabels *>(plot->findPlotElement(PlotObject::YAxisScaleKind));
    auto *frame = static_cast<PlotFrame *>(plot->findPlotElement(PlotObject::FrameKind));

    ASSERT_TRUE(y->automatic());
    // click() acts as a user does: it toggles the box and emits clicked(), which setChecked()
    // would not emit.
    yAxis.automatic->click();
    pass();
    EXPECT_FALSE(y->automatic());
    // The range fields and the zero box exclude each other: a manual scale opens the range for
    // typing and disables the zero option, which belongs to automatic scaling.
    EXPECT_TRUE(yAxis.range[0]->isEnabled());
    EXPECT_FALSE(yAxis.withZero->isEnabled());
    const QString first = canvas.undo.undoActionName();

    // The starting state is read and not assumed, so the test holds whichever way the grid begins.
    const bool grid = frame->majorGrid();
    inspector.frameControls().majorTicks->click();
    pass();
    EXPECT_EQ(frame->majorGrid(), !grid);
    const QString second = canvas.undo.undoActionName();

    type(inspector.arrayControls().name, QStringLiteral("renamed"));
    pass();
    EXPECT_EQ(set->plotName(), "renamed");
    const QString third = canvas.undo.undoActionName();

    EXPECT_FALSE(first.isEmpty());
    EXPECT_FALSE(second.isEmpty());
    EXPECT_FALSE(third.isEmpty());
    EXPECT_NE(first, second);

    // The field must return to "first" along with the set, which shows that the inspector
    // refreshes after an undo and not only after its own edits.
    canvas.undo.undo();
    pass();
    EXPECT_EQ(set->plotName(), "first");
    EXPECT_EQ(inspector.arrayControls().name->text(), "first");
    EXPECT_EQ(canvas.undo.undoActionName(), second);
    canvas.undo.undo();
    pass();
    EXPECT_EQ(inspector.frameControls().majorTicks->isChecked(), grid);
    EXPECT_EQ(canvas.undo.undoActionName(), first);
    // The last undo restores automatic scaling and disables the range field again. The stack is
    // then empty, so the three changes made exactly three steps.
    canvas.undo.undo();
    pass();
    EXPECT_TRUE(yAxis.automatic->isChecked());
    EXPECT_FALSE(yAxis.range[0]->isEnabled());
    EXPECT_FALSE(canvas.undo.canUndo());

    // A field left without typing in it changes nothing.
    emit inspector.arrayControls().name->editingFinished();
    // The pass gives a wrongly recorded step time to appear before the stack is checked.
    pass();
    EXPECT_FALSE(canvas.undo.canUndo());
}

TEST_F(InspectorTest, ShapesShowTheirOwnNameAndAxisTabsAreBuiltAlike)
{
    inspector.fillProperties(plot.get());
    // The axis number is also the tab index: 0 is the X tab and 1 the Y tab. Code that reorders
    // the tabs has to keep this match.
    for (int axis = 0; axis < 2; ++axis) {
        const auto &c = inspector.axisControls(axis);
        EXPECT_TRUE(c.automatic && c.log && c.withZero && c.ticksIn && c.ticksOut && c.title && c.titleColor
                    && c.labelColor);
        EXPECT_EQ(c.rangeBox->parentWidget(), inspector.panelTabs()->widget(axis));
    }
    // The two tabs must own separate widgets, or a change on one axis would show on the other.
    EXPECT_NE(inspector.axisControls(0).automatic, inspector.axisControls(1).automatic);
}

// Runs three operations in a row on the same set, so each one starts from the values the previous
// one left: {2,4,8} becomes {4,8,16} and then {3,6,13}.
TEST_F(InspectorTest, TheDataTabSendsTransformsCrossPlotsAndFits)
{
    inspector.fillProperties(plot.get());
    const auto &c = inspector.dataControls();
    // Menu items carry the object id as their data, and findData() answers -1 when the id is
    // absent. That is why the index is asserted before it is used.
    const int firstIndex = c.transformArray->findData(set->objId());
    ASSERT_GE(firstIndex, 0);
    c.transformArray->setCurrentIndex(firstIndex);
    // Axis 1 is Y. The same ten buttons serve both axes, and switching the axis rewrites their
    // labels.
    inspector.setTransformAxis(1);
    EXPECT_EQ(c.transformType->button(0)->text(), "Y + k");
    EXPECT_EQ(c.transformType->button(7)->text(), "k ^ Y");
    // isHidden() reports only an explicit hide, so it works here although the inspector is never
    // shown. isVisible() would be false for each control.
    EXPECT_FALSE(c.yAxisMenus->isHidden());
    // Button 8 has no label on the Y axis, where the cross plot menus are shown and say what it
    // does.
    EXPECT_EQ(c.transformType->button(8)->text(), "");
    EXPECT_EQ(c.transformType->button(9)->text(), "fit");
    // Button 2 with the constant 2 doubles each y: 2, 4, 8 become 4, 8, 16.
    c.transformType->button(2)->setChecked(true);
    c.transformConstant->setText(QStringLiteral("2"));
    inspector.beginTransformation();
    pass();
    EXPECT_EQ(set->yData().values(), (std::vector<double>{4, 8, 16}));
    EXPECT_EQ(canvas.undo.undoActionName(), "Transform Data");

    // Cross plot: y minus the other set's y.
    c.transformType->button(8)->setChecked(true);
    c.crossPlotStyle->setCurrentIndex(c.crossPlotStyle->findData(102));
    c.crossPlotArray->setCurrentIndex(c.crossPlotArray->findData(other->objId()));
    inspector.beginTransformation();
    pass();
    // The other set has points only at x = 0 and x = 10, so its values at x = 1, 2 and 3 are read
    // off the line between them and are 1, 2 and 3. The result is 4-1, 8-2 and 16-3.
    EXPECT_EQ(set->yData().values(), (std::vector<double>{3, 6, 13}));

    // A fit adds a data set.
    c.transformType->button(9)->setChecked(true);
    c.fitPlotArray->setCurrentIndex(c.fitPlotArray->findData(3));
    inspector.beginTransformation();
    pass();
    // The two sets from SetUp() plus the fitted one.
    EXPECT_EQ(plot->dataSets().size(), 3u);

    // Back on X, buttons 8 and 9 stand for other operations than on Y, and the cross plot menus
    // are hidden. Code that reads the chosen button must therefore look at the axis too.
    inspector.setTransformAxis(0);
    EXPECT_EQ(c.transformType->button(0)->text(), "X + k");
    EXPECT_EQ(c.transformType->button(6)->text(), "log_k(X)");
    EXPECT_TRUE(c.yAxisMenus->isHidden());
    EXPECT_EQ(c.transformType->button(8)->text(), "Swap with Y");
    EXPECT_EQ(c.transformType->button(9)->text(), "1, 2, 3,...");
    // The first argument replaces the second inside the text, so a label written for X serves for
    // Y as well.
    EXPECT_EQ(InspectorController::insertAxis(QStringLiteral("Y"), QStringLiteral("X"), QStringLiteral("log_k(X)")),
              "log_k(Y)");
}

// Plots without touching a field, so the expression, the range and the point count all come from
// the defaults. The new set is the last in the list: 200 points starting at x = -10, named after
// its expression.
TEST_F(InspectorTest, TheExpressionPlotUsesItsDefaults)
{
    inspector.fillProperties(plot.get());
    inspector.plotExpression();
    pass();
    ASSERT_EQ(plot->dataSets().size(), 3u);
    const PlotArray *added = plot->dataSets().back();
    EXPECT_EQ(added->count(), 200u);
    EXPECT_EQ(added->xData()[0], -10);
    EXPECT_EQ(added->plotName(), "x*cos(2*x)");
}

// Follows one table edit through each way it can end: refused by the reader, held back by Cancel,
// replotted, and thrown away. The steps build on each other, since the unreadable text from the
// second step is what the later prompts are about.
TEST_F(InspectorTest, TableEditsAreReplotted_OrKeptWhenTheyDoNotRead)
{
    int calls = 0;
    // Replaces the table reader. An empty optional means the table was read, while a map with an
    // "error" entry means it was not. On success it writes sevens whatever the text says, so the
    // set's y values show whether the reader's success path ran.
    inspector.setTableReplacer([&](PlotHeader &, PlotArray &dataSet, const QString &text) -> std::optional<QVariantMap> {
        ++calls;
        if (text.contains(u"bad"))
            return QVariantMap{{QStringLiteral("error"), QStringLiteral("line 3 has no number")}};
        dataSet.setYData(PlotValueList{7, 7, 7});
        return std::nullopt;
    });
    inspector.fillProperties(plot.get());
    inspector.panelTabs()->setCurrentIndex(InspectorController::TableTab);
    QPlainTextEdit *editor = inspector.editPlotTable();
    EXPECT_FALSE(inspector.editingComments());
    // The button is enabled only while a table edit is pending, and a freshly loaded table is not
    // an edit.
    EXPECT_FALSE(inspector.replotData()->isEnabled());

    // Replot without an edit says so and reads nothing.
    TestEnvironment::alerts().clear();
    EXPECT_FALSE(inspector.changePlotArray());
    EXPECT_EQ(TestEnvironment::alerts().messages().value(0), "The text for the current data set has not been changed.");

    // A table that does not read: the alert, and the edit stays to be mended.
    editor->setPlainText(editor->toPlainText() + QStringLiteral("bad\n"));
    EXPECT_TRUE(inspector.replotData()->isEnabled());
    const QString edited = editor->toPlainText();
    TestEnvironment::alerts().clear();
    EXPECT_FALSE(inspector.changePlotArray());
    pass();
    EXPECT_EQ(TestEnvironment::alerts().messages().value(0),
              "The new text is not formatted as a valid Brixholt table of data.");
    EXPECT_EQ(editor->toPlainText(), edited);
    EXPECT_TRUE(inspector.tableChanged());
    // The failed read must leave the set's data as it was.
    EXPECT_EQ(set->yData().values(), (std::vector<double>{2, 4, 8}));

    // Selecting another set with the edit pending asks; Cancel keeps the selection and the text.
    TestEnvironment::alerts().queueAnswer(1002);
    // A false answer tells the caller to leave the selection alone, as the callback in SetUp()
    // does. The alert is answered within the call, so its answer has to be queued beforehand.
    EXPECT_FALSE(inspector.willChangeArrayTo(other.get()));
    EXPECT_EQ(editor->toPlainText(), edited);
    // Leaving the tab asks too; Cancel stays on it.
    TestEnvironment::alerts().queueAnswer(1002);
    inspector.panelTabs()->setCurrentIndex(InspectorController::DataTab);
    // The tab widget has already been told to switch, so Cancel has to bring it back to the table
    // tab.
    EXPECT_EQ(inspector.panelTabs()->currentIndex(), InspectorController::TableTab);

    // A readable edit replots and disables the button again.
    editor->setPlainText(edited.left(edited.size() - 4));
    // Cutting four characters removes "bad\n" and leaves the table text as it was first loaded. It
    // must still count as a pending edit, and the replot goes ahead.
    EXPECT_TRUE(inspector.changePlotArray());
    pass();
    EXPECT_EQ(set->yData().values(), (std::vector<double>{7, 7, 7}));
    EXPECT_FALSE(inspector.replotData()->isEnabled());
    EXPECT_FALSE(inspector.tableChanged());
    // One call for the unreadable text and one for the readable one. The replot without an edit
    // and the two cancelled prompts never reached the reader.
    EXPECT_EQ(calls, 2);

    // "Don't Replot" lets the selection go to the other set and shows its table.
    editor->setPlainText(QStringLiteral("something"));
    TestEnvironment::alerts().queueAnswer(1001);
    const int otherIndex = inspector.editSelect()->findData(other->objId());
    // setCurrentIndex() does not emit activated(), which Qt sends only for a user's choice, so the
    // signal is emitted by hand.
    inspector.editSelect()->setCurrentIndex(otherIndex);
    emit inspector.editSelect()->activated(otherIndex);
    EXPECT_EQ(inspector.currentObject(), other.get());
    EXPECT_EQ(editor->toPlainText(), other->makeTable(QStringLiteral("\t")).first + other->makeTable(QStringLiteral("\t")).second);
}

// With no object selected the editor holds comments, which need no reading as a table. The replot
// button therefore stays disabled, and saving is an undo step of its own that raises no alert.
TEST_F(InspectorTest, EditedCommentsAreSavedWithoutAPrompt)
{
    inspector.fillProperties_inPlot(nullptr, plot.get());
    ASSERT_TRUE(inspector.editingComments());
    TestEnvironment::alerts().clear();
    inspector.editPlotTable()->setPlainText(QStringLiteral("my notes"));
    EXPECT_FALSE(inspector.replotData()->isEnabled());
    inspector.saveChangedComments();
    pass();
    EXPECT_EQ(plot->plotComments(), "my notes");
    EXPECT_EQ(canvas.undo.undoActionName(), "Save Comments");
    EXPECT_TRUE(TestEnvironment::alerts().records().isEmpty());
}

} // namespace

// First makes the class-level calls with no shared inspector, where they must neither fail nor
// create one, and then repeats most of them with one in place.
TEST_F(InspectorTest, ClassCallsReachTheSharedInspectorAndDoNothingWithoutOne)
{
    // Precondition of the first half: no earlier test may have left a shared inspector behind.
    ASSERT_FALSE(InspectorController::shared());
    InspectorController::editSelection();
    InspectorController::selectInDataTab(other->objId());
    InspectorController::hideInspector();
    InspectorController::resetEditStyle();
    pass();
    EXPECT_FALSE(InspectorController::shared());

    InspectorController *shared = InspectorController::sharedOrNew();
    shared->fillProperties(plot.get());
    shared->show();
    pass();

    // Shows the table tab with the table of the data set current now, not the text loaded before.
    set->setPlotName(QStringLiteral("renamed"));
    InspectorController::editSelection();
    EXPECT_EQ(InspectorController::currentTabIndex(), InspectorController::TableTab);
    EXPECT_TRUE(shared->editPlotTable()->toPlainText().contains("renamed"));

    // The data set menu picks the set only once the current pass is over.
    QComboBox *dataSets = shared->dataControls().transformArray;
    const int before = dataSets->currentIndex();
    // The index is checked on both sides of pass() because the selection is deferred: it is
    // unchanged right after the call and moves once events have run.
    InspectorController::selectInDataTab(other->objId());
    EXPECT_EQ(dataSets->currentIndex(), before);
    pass();
    EXPECT_EQ(dataSets->currentData().toInt(), other->objId());

    // Hiding keeps the object alive, so shared() still answers the same inspector.
    InspectorController::hideInspector();
    EXPECT_FALSE(shared->isVisible());
    EXPECT_EQ(InspectorController::shared(), shared);
    // The test owns the inspector made by sharedOrNew() and has to delete it, since this test
    // itself requires that none exists at its start.
    delete shared;
}

TEST_F(InspectorTest, TheTableEditorUsesTheDataEditingFontAndTenTabStops)
{
    UserDefaults &defaults = UserDefaults::standard();
    // Set before the inspector is created, so the new editor takes the font from the setting.
    defaults.setFont(QStringLiteral("Data editing font"), QFont(QStringLiteral("Courier"), 17));
    InspectorController *shared = InspectorController::sharedOrNew();
    EXPECT_EQ(shared->editPlotTable()->font().pointSize(), 17);
    const QList<QTextOption::Tab> tabs = shared->editPlotTable()->document()->defaultTextOption().tabs();
    ASSERT_EQ(tabs.size(), 10);
    // The stops begin at 144 and are 96 apart: 144, 240, 336 and so on up to 144 + 96 * 9 = 1008.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(tabs[i].position, 144 + 96 * i) << i;

    // A changed setting reaches the editor on request, and the stops survive a change of wrapping.
    defaults.setFont(QStringLiteral("Data editing font"), QFont(QStringLiteral("Courier"), 9));
    InspectorController::resetEditStyle();
    shared->fillProperties(plot.get());
    // Going from a table to the comments changes the wrapping. That replaces the document's text
    // option, which also holds the tab stops, so they have to be carried over.
    shared->fillProperties_inPlot(nullptr, plot.get());
    EXPECT_EQ(shared->editPlotTable()->font().pointSize(), 9);
    EXPECT_EQ(shared->editPlotTable()->document()->defaultTextOption().tabs().size(), 10);
    // The settings object is shared, so a font left here would reach the tests that run later.
    defaults.removeValue(QStringLiteral("Data editing font"));
    delete shared;
}

TEST_F(InspectorTest, TheShapeMenuShowsAndChangesTheShapeTypeOfShapesOnly)
{
    auto shape = std::make_shared<PlotArrow>(PlotArrow::Oval);
    plot->addPlotArrowObj(shape);
    inspector.fillProperties(plot.get());
    inspector.show();
    pass();
    QComboBox *menu = inspector.arrayControls().shapeType;
    // Adding the shape also selects it, so fillProperties() shows the shape and not the set chosen
    // in SetUp().
    ASSERT_EQ(inspector.currentObject(), shape.get());
    EXPECT_FALSE(menu->isHidden());
    // Menu positions equal the shape type constants, so the order of the items must follow those
    // values.
    EXPECT_EQ(menu->currentIndex(), PlotArrow::Oval);

    // Drops the steps recorded while the shape was added, so that the undo below concerns the type
    // change alone.
    canvas.undo.removeAllActions();
    menu->setCurrentIndex(PlotArrow::DoubleArrow);
    emit menu->activated(PlotArrow::DoubleArrow);
    pass();
    EXPECT_EQ(shape->shapeType(), PlotArrow::DoubleArrow);
    EXPECT_EQ(canvas.undo.undoActionName(), "Shape Type Change");
    // Undo brings the menu back with the shape.
    canvas.undo.undo();
    pass();
    EXPECT_EQ(shape->shapeType(), PlotArrow::Oval);
    EXPECT_EQ(menu->currentIndex(), PlotArrow::Oval);

    inspector.fillProperties_inPlot(set.get(), plot.get());
    EXPECT_TRUE(menu->isHidden());
}

// Pins the menu's titles, their order and the code behind each one. The order is not that of the
// codes: "None" comes last although its code sorts first.
TEST_F(InspectorTest, EachSymbolItemGivesTheSymbolItNames)
{
    inspector.fillProperties(plot.get());
    inspector.show();
    pass();
    QComboBox *menu = inspector.arrayControls().symbol;
    const std::pair<const char *, int> items[] = {
        {"Square", FourCharCode("symB")},         {"Circle", FourCharCode("symC")},
        {"Diamond", FourCharCode("symD")},        {"Triangle", FourCharCode("symE")},
        {"Inverted triangle", FourCharCode("symF")}, {"Right triangle", FourCharCode("symG")},
        {"Left triangle", FourCharCode("symH")},  {"Vertical bar", FourCharCode("symI")},
        {"Horizontal bar", FourCharCode("symJ")}, {"Plus", FourCharCode("symK")},
        {"Star", FourCharCode("symL")},           {"None", FourCharCode("symA")}};
    // Asserted, not just expected, because the loop runs to the menu's count and would read past
    // `items` if the menu were longer.
    ASSERT_EQ(menu->count(), int(std::size(items)));
    for (int i = 0; i < menu->count(); ++i) {
        const auto &[title, code] = items[i];
        EXPECT_EQ(menu->itemText(i), QString::fromLatin1(title));
        menu->setCurrentIndex(i);
        emit menu->activated(i);
        pass();
        EXPECT_EQ(set->symbolType(), code) << title;
        // After the refresh the index is worked out again from the set's symbol, so this checks
        // the way back from code to item.
        EXPECT_EQ(menu->currentIndex(), i) << title;
    }
}

TEST_F(InspectorTest, ShapesShowOnlyTheControlsOfTheirKind)
{
    inspector.show();
    // The object tab must be the current one. Pages behind other tabs are hidden, and their
    // controls would then read as not shown whatever the shape.
    inspector.panelTabs()->setCurrentIndex(InspectorController::ObjectTab);
    const InspectorController::ArrayControls &c = inspector.arrayControls();
    // isVisibleTo() asks whether the control would show if the inspector did, so the state of the
    // window itself does not matter.
    auto shown = [this](QWidget *control) { return control->isVisibleTo(&inspector); };
    struct Case
    {
        int type;
        // Each flag covers a group: `line` the line style and width, `size` the symbol size, and
        // `symbolStyle` the fill, line colour and line width of the symbol.
        bool line, size, symbolStyle;
    };
    const Case cases[] = {{PlotArrow::Arrow, true, true, true},
                          {PlotArrow::Rectangle, false, false, true},
                          {PlotArrow::Oval, false, false, true},
                          {PlotArrow::Line, true, false, false}};
    for (const Case &k : cases) {
        auto shape = std::make_shared<PlotArrow>(k.type);
        plot->addPlotArrowObj(shape);
        inspector.fillProperties_inPlot(shape.get(), plot.get());
        pass();
        SCOPED_TRACE(k.type);
        EXPECT_TRUE(shown(c.shapeType));
        EXPECT_FALSE(shown(c.symbol));
        // The pattern control is disabled for shapes and not hidden, unlike the others.
        EXPECT_FALSE(c.pattern->isEnabled());
        EXPECT_EQ(shown(c.line), k.line);
        EXPECT_EQ(shown(c.lineWidth), k.line);
        EXPECT_EQ(shown(c.symbolSize), k.size);
        EXPECT_EQ(shown(c.symbolFill), k.symbolStyle);
        EXPECT_EQ(shown(c.symbolLineColor), k.symbolStyle);
        EXPECT_EQ(shown(c.symbolLineWidth), k.symbolStyle);
    }
    // Returning to a data set has to bring back what the last shape, a plain line, had hidden.
    inspector.fillProperties_inPlot(set.get(), plot.get());
    pass();
    for (QWidget *control : {static_cast<QWidget *>(c.symbol), static_cast<QWidget *>(c.line),
                             static_cast<QWidget *>(c.symbolSize), static_cast<QWidget *>(c.symbolFill)})
        EXPECT_TRUE(shown(control));
    EXPECT_FALSE(shown(c.shapeType));
    EXPECT_TRUE(c.pattern->isEnabled());
}
