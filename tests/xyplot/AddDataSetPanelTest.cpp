/*
 * Checks the panel that adds a data set to a plot: the name it proposes, whether it offers the
 * clipboard as a table, and the line and symbol menus. The panel remembers names and menu choices
 * between instances, so the fixture resets that memory before each test. Tests open panels one
 * after another on two plots and read the outcome through sheetContextInfo, which gives a map for
 * 1 and nothing for 0.
 */
#include "XyPlotFixture.h"

#include "xyplot/PlotArray.h"
#include "xyplot/window/AddDataSetPanel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>

namespace {

/// A view whose import accepts only texts that begin with a header row "x<tab>y".
class TableCanvas : public FakeCanvas
{
public:
    bool readTable(const QString &text, const QVariantMap &settings) override
    {
        // Adds 1 only for calls that ask for a check without an import, so a test can count how
        // often a panel probed the clipboard.
        checks += settings.value(QStringLiteral("checkOnly")) == QStringLiteral("yes");
        return text.startsWith(u"x\ty");
    }
    int checks = 0;
};

class AddDataSetPanelTest : public XyPlotTest
{
protected:
    // The clipboard and the remembered choices outlive a single test, so both are put into a known
    // state here. The clipboard text lacks the header row and is therefore refused by TableCanvas.
    void SetUp() override
    {
        XyPlotTest::SetUp();
        AddDataSetPanel::resetRemembered();
        QApplication::clipboard()->setText(QStringLiteral("not a table"));
        tablePlot = std::make_unique<PlotHeader>(&tableCanvas);
        tablePlot->addBasicObjects();
    }
    void addSets(PlotHeader &header, int count)
    {
        for (int i = 0; i < count; ++i)
            header.beginArray(2)->addPoints(PlotValueList{1, 2}, PlotValueList{3, 4});
    }

    TableCanvas tableCanvas;
    // Declared after tableCanvas and so destroyed before it, as the header holds a pointer to the
    // canvas.
    std::unique_ptr<PlotHeader> tablePlot;
};

TEST_F(AddDataSetPanelTest, ProposedNamesCountAcrossPlots)
{
    {
        AddDataSetPanel panel(*plot);
        EXPECT_EQ(panel.arrayName()->text(), "plot 1");
        // Accepting the proposed name uses it up: the next panel, though on another plot, proposes
        // "plot 2".
        EXPECT_EQ(panel.sheetContextInfo(1)->value("name"), "plot 1");
    }
    {
        AddDataSetPanel panel(*tablePlot);
        EXPECT_EQ(panel.arrayName()->text(), "plot 2");
        // A name the user typed does not move the counter.
        panel.arrayName()->setText(QStringLiteral("mine"));
        EXPECT_EQ(panel.sheetContextInfo(1)->value("name"), "mine");
    }
    addSets(*plot, 3);
    {
        AddDataSetPanel panel(*plot);
        EXPECT_EQ(panel.arrayName()->text(), "plot 3");
        // A result of 0 yields no settings and uses up no number, which is why the next panel
        // proposes "plot 3" again.
        EXPECT_FALSE(panel.sheetContextInfo(0));
    }
    AddDataSetPanel again(*plot);
    EXPECT_EQ(again.arrayName()->text(), "plot 3");
    // Called for its effect alone: accepting "plot 3" moves the next proposal to "plot 4".
    again.sheetContextInfo(1);
    EXPECT_EQ(AddDataSetPanel(*plot).arrayName()->text(), "plot 4");
}

TEST_F(AddDataSetPanelTest, TheClipboardIsOfferedOnlyWhenItReadsAsATable)
{
    AddDataSetPanel refused(*tablePlot);
    // Opening the panel probes the clipboard exactly once, in check-only mode.
    EXPECT_EQ(tableCanvas.checks, 1);
    EXPECT_EQ(refused.dataType()->checkedId(), 0);
    EXPECT_TRUE(refused.dataType()->button(0)->isEnabled());
    // Button 1 stands for the clipboard table and button 0 for the placeholder; a refused text
    // disables the first and leaves the second chosen.
    EXPECT_FALSE(refused.dataType()->button(1)->isEnabled());

    // An empty clipboard: the placeholder is chosen and may be chosen.
    QApplication::clipboard()->clear();
    AddDataSetPanel empty(*tablePlot);
    EXPECT_EQ(empty.dataType()->checkedId(), 0);
    EXPECT_TRUE(empty.dataType()->button(0)->isEnabled());
    EXPECT_FALSE(empty.dataType()->button(1)->isEnabled());
    EXPECT_FALSE(refused.sheetContextInfo(1)->contains("dataTable"));

    const QString table = QStringLiteral("x\ty\n1\t2\n");
    QApplication::clipboard()->setText(table);
    AddDataSetPanel offered(*tablePlot);
    EXPECT_EQ(offered.dataType()->checkedId(), 1);
    EXPECT_TRUE(offered.dataType()->button(0)->isEnabled());
    std::optional<QVariantMap> info = offered.sheetContextInfo(1);
    ASSERT_TRUE(info);
    // The clipboard text must arrive unchanged, including its header row and final line end.
    EXPECT_EQ(info->value("dataTable"), table);

    // The placeholder may still be chosen.
    AddDataSetPanel placeholder(*tablePlot);
    placeholder.dataType()->button(0)->click();
    EXPECT_FALSE(placeholder.sheetContextInfo(1)->contains("dataTable"));
}

TEST_F(AddDataSetPanelTest, MenusRememberTheirChoicePerKindOfPlot)
{
    AddDataSetPanel numeric(*plot);
    EXPECT_EQ(numeric.arrayLine()->currentIndex(), 0);
    // Positions 0 and 12 are what a numeric plot starts with when nothing is remembered.
    EXPECT_EQ(numeric.shapeTypeMenu()->currentIndex(), 12);
    numeric.arrayLine()->setCurrentIndex(2);
    numeric.shapeTypeMenu()->setCurrentIndex(1);
    const QVariantMap info = *numeric.sheetContextInfo(1);
    EXPECT_EQ(info.value("lineType").toInt(), 2);
    EXPECT_EQ(info.value("symbolType").toInt(), 1);

    auto bars = tablePlot->beginArray(2);
    bars->addLabelX(QStringLiteral("a"), 1);
    bars->setXLabels({QStringLiteral("a")});
    // The menu positions below depend on the kind of plot, so the labels must really have changed
    // the x type first.
    ASSERT_EQ(tablePlot->plotXType(), 2);
    AddDataSetPanel barPlot(*tablePlot);
    // The bar plot starts at 6 and 7, unaffected by the 2 and 1 just chosen for the numeric plot.
    EXPECT_EQ(barPlot.arrayLine()->currentIndex(), 6);
    EXPECT_EQ(barPlot.shapeTypeMenu()->currentIndex(), 7);

    AddDataSetPanel next(*plot);
    // The numeric choices come back even though a bar plot's panel was opened in between.
    EXPECT_EQ(next.arrayLine()->currentIndex(), 2);
    EXPECT_EQ(next.shapeTypeMenu()->currentIndex(), 1);

    // Through the display list, the positions give the line and symbol.
    plot->addDataSet(info);
    const PlotArray *added = plot->dataSets().back();
    EXPECT_EQ(added->lineType(), PlotArray::DashedLine);
    // Line position 2 becomes DashedLine, and symbol position 1 becomes the value one after
    // SymbolSquare.
    EXPECT_EQ(added->symbolType(), PlotArray::SymbolSquare + 1);
}

} // namespace
