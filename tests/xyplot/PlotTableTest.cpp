// Data tables read into a plot: layouts, command rows, error columns, bar labels, dates and the
// messages of tables that cannot be read.
#include "XyPlotFixture.h"

#include "xyplot/PlotArray.h"
#include "xyplot/PlotArrow.h"
#include "xyplot/PlotAxisLabels.h"
#include "xyplot/PlotLabels.h"
#include "xyplot/PlotTable.h"

#include <QLocale>

class PlotTableTest : public XyPlotTest
{
protected:
    /// Reads a text; the info it left.
    QVariantMap read(const QByteArray &text, bool *ok = nullptr)
    {
        QVariantMap info;
        const bool added = plot->readTable(text, &info);
        if (ok)
            *ok = added;
        return info;
    }
    static std::vector<std::pair<double, double>> points(const PlotArray *set)
    {
        std::vector<std::pair<double, double>> p;
        for (std::size_t i = 0; i < set->count(); ++i)
            p.emplace_back(set->xData()[i], set->yData()[i]);
        return p;
    }
    using Points = std::vector<std::pair<double, double>>;
};

TEST_F(PlotTableTest, LayoutsGiveTheirDataSets)
{
    struct Case
    {
        const char *text;
        std::vector<Points> sets;
    };
    const Case cases[] = {
        {"1 2 3\n2 4 6\n", {{{1, 2}, {2, 4}}, {{1, 3}, {2, 6}}}},
        {"1,2\r\n2,4\r\n", {{{1, 2}, {2, 4}}}},
        {"1\t2\n2\t\t5\n3\t4\n", {{{1, 2}, {3, 4}}, {{2, 5}}}},            // an empty tab cell keeps the column
        {"  {{1,2},{2,4}}", {{{1, 2}, {2, 4}}}},
        {"{{1.5*10^-3, 2}, {2, 4\\\n}}", {{{1.5e-3, 2}, {2, 4}}}},
        {"1 20%\n2 +3.5\n", {{{1, 20}, {2, 3.5}}}},
        {"1 2\n\n  \t\n5 6\n", {{{1, 2}}, {{5, 6}}}},                      // tables in text order
        {"#setName only\n\n1 2\n", {{{1, 2}}}},                            // command rows alone add nothing
        {"1 2\n2\n 3 x\n4 8\n", {{{1, 2}, {4, 8}}}},                        // ragged rows and text where a number goes
    };
    for (const Case &c : cases) {
        SetUp();
        bool ok = false;
        const QVariantMap info = read(c.text, &ok);
        EXPECT_TRUE(ok) << c.text << info.value("error").toString().toStdString();
        const std::vector<PlotArray *> sets = plot->dataSets();
        ASSERT_EQ(sets.size(), c.sets.size()) << c.text;
        for (std::size_t k = 0; k < sets.size(); ++k)
            EXPECT_EQ(points(sets[k]), c.sets[k]) << c.text << " set " << k;
    }
    // The row whose y cell is text is named in a warning.
    EXPECT_TRUE(read("1 2\n3 x\n").contains("warning"));
}

TEST_F(PlotTableTest, DatesOfTheFourCalendarsAndTheLocaleOrder)
{
    read("\"15 MAR 2001\"\t1\n\"@#DJULIAN@ 1 MAR 1700\"\t2\n\"@#DHEBREW@ 1 TSH 5760\"\t3\n"
         "\"@#DFRENCH R@ 1 VEND 1\"\t4\n");
    const PlotArray *set = plot->dataObjectAtIndex(0);
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(set->count(), 4u);
    EXPECT_FALSE(set->xLabels().has_value());
    EXPECT_DOUBLE_EQ(set->xData()[0], 2001 + 74 / 365.0);
    EXPECT_DOUBLE_EQ(set->xData()[1], 1700 + 71 / 365.0);
    EXPECT_DOUBLE_EQ(set->xData()[2], 1999 + (243 + 11) / 365.0);
    EXPECT_NEAR(set->xData()[3], 1792.72, 0.01); // 22 September 1792

    // Numeric dates follow the user's locale: day first in a German one.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    SetUp();
    read("6/5/2001 1\n");
    QLocale::setDefault(saved);
    EXPECT_DOUBLE_EQ(plot->dataObjectAtIndex(0)->xData()[0], 2001 + (120 + 6) / 365.0);
}

TEST_F(PlotTableTest, CommandRowsStyleTheirColumns)
{
    read("#setName\tA\t#WzYError\tB\t#WzXError\t#WzXError\n"
         "#SETLINETYPE\tdashed\t\tnone\n"
         "#setSymbolType\t\"inverted triangle\"\t\tvertical_bar\n"
         "#setColor\tred\n"
         "#setErrorBarType\t-3\n"
         "#setKey:Probe\tleft\t\tright\n"
         "#setXTitle\tTime\n"
         "1\t2\t0.1\t5\t0.5\n"
         "2\t3\tx\t6\t0.5\t0.25\n");
    const std::vector<PlotArray *> sets = plot->dataSets();
    ASSERT_EQ(sets.size(), 2u);
    const PlotArray &a = *sets[0];
    EXPECT_EQ(a.plotName(), "A");
    EXPECT_EQ(a.lineType(), PlotArray::DashedLine);
    EXPECT_EQ(a.symbolType(), PlotArray::SymbolSquare + 4);
    EXPECT_EQ(a.color(), QColor(Qt::red));
    EXPECT_EQ(a.errorBarType(), 3);
    EXPECT_TRUE(a.hideErrorBars());
    EXPECT_EQ(a.contextObjectForKey("Probe").toString(), "left");
    ASSERT_TRUE(a.yplus().has_value());
    EXPECT_EQ(a.yplus()->values(), (std::vector<double>{0.1, -1}));
    const PlotArray &b = *sets[1];
    EXPECT_EQ(b.plotName(), "B");
    EXPECT_EQ(b.lineType(), PlotArray::NoLine);
    EXPECT_EQ(b.symbolType(), PlotArray::SymbolVerticalBar);
    EXPECT_EQ(b.contextObjectForKey("Probe").toString(), "right");
    ASSERT_TRUE(b.xplus() && b.xminus());
    EXPECT_EQ(b.xplus()->values(), (std::vector<double>{0.5, 0.5}));
    EXPECT_EQ(b.xminus()->values(), (std::vector<double>{-1, 0.25}));
    EXPECT_EQ(static_cast<PlotLabels *>(plot->findPlotElement(PlotObject::XAxisTitleKind))->label(), "Time");

    SetUp();
    read("#setShape\t2\n0 0\n1 1\n");
    ASSERT_EQ(plot->dataSets().size(), 0u);
    auto *shape = dynamic_cast<PlotArrow *>(plot->lastObject());
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->shapeType(), PlotArrow::Rectangle);
}

TEST_F(PlotTableTest, BarChartLabels)
{
    read("a 1\nWzLabel:2020 2\n2021 3\n");
    const PlotArray *set = plot->dataObjectAtIndex(0);
    ASSERT_NE(set, nullptr);
    ASSERT_TRUE(set->xLabels().has_value());
    EXPECT_EQ(*set->xLabels(), (QStringList{"a", "2020", "2021"}));
    EXPECT_EQ(set->lineType(), PlotArray::NoLine);
    EXPECT_EQ(set->symbolType(), PlotArray::SymbolVerticalBar);
    EXPECT_TRUE(static_cast<PlotAxisLabels *>(plot->findPlotElement(PlotObject::YAxisScaleKind))->includeZero());

    // Its table starts with "WzLabel:" when the first label reads as a number, and a user's solid
    // line without symbols comes back as it was.
    SetUp();
    read("WzLabel:2020 1\nb 2\n");
    PlotArray *bars = plot->dataObjectAtIndex(0);
    bars->setLineType(PlotArray::SolidLine);
    bars->setSymbolType(PlotArray::SymbolNone);
    const auto [commands, rows] = bars->makeTable("\t");
    EXPECT_TRUE(rows.startsWith("WzLabel:2020\t1\n")) << rows.toStdString();
    SetUp();
    read((commands + rows).toUtf8());
    const PlotArray *back = plot->dataObjectAtIndex(0);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(*back->xLabels(), (QStringList{"2020", "b"}));
    EXPECT_EQ(back->lineType(), PlotArray::SolidLine);
    EXPECT_EQ(back->symbolType(), PlotArray::SymbolNone);
}

TEST_F(PlotTableTest, TablesThatCannotBeReadSayWhyAndLeaveNoSetBehind)
{
    struct Case
    {
        QByteArray text;
        const char *error;
        const char *before; // a table read first, or none
        int setsAfter;
    };
    const Case cases[] = {
        {QByteArray(), "No import string was provided", nullptr, 0},
        {"", "No tables with data lines were found", nullptr, 0},
        {"#setName a\n", "No tables with data lines were found", nullptr, 0},
        {QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR 1 2", 20), "No tables with data lines were found", nullptr, 0},
        {"1\n2\n", "The text table needs at least two columns of data.", nullptr, 0},
        {"a 1\n", "Cannot import table with x axis labels into a plot with numeric data.", "1 2", 1},
        {"1 1\n", "Cannot import table with numeric data in to a bar chart plot.", "a 2", 1},
        {"1 1\nb 2\n", "First column of data line expected a number, but found non-numeric text.", nullptr, 0},
        {"a 1\n#b 2\n", "Bar chart labels cannot start in '#' (if needed, preface with 'WzLabel:')", nullptr, 0},
        {"1 2 3\n2 b c\n3 4 6\nq 1 1\n", "First column of data line expected a number, but found non-numeric text.",
         nullptr, 0},
    };
    for (const Case &c : cases) {
        SetUp();
        if (c.before)
            read(c.before);
        bool ok = true;
        const QVariantMap info = read(c.text, &ok);
        EXPECT_FALSE(ok) << c.text.toStdString();
        EXPECT_EQ(info.value("error").toString().toStdString(), c.error) << c.text.toStdString();
        EXPECT_EQ(plot->numDataObjects(), c.setsAfter) << c.text.toStdString();
    }
}

TEST_F(PlotTableTest, EditedTableReplacesItsDataSetInPlace)
{
    read("1 2\n2 3\n");
    plot->addPlotTextObj_at("note", QPointF(1, 1));
    PlotArray *old = plot->dataObjectAtIndex(0);
    const int oldIndex = 5;
    ASSERT_EQ(plot->objects()[oldIndex].get(), old);
    EXPECT_EQ(plot->changeArray(old, "#setName\tB\n5\t6\n7\t8\n"), std::nullopt);
    const PlotArray *now = plot->dataObjectAtIndex(0);
    EXPECT_EQ(plot->objects()[oldIndex].get(), now);
    EXPECT_EQ(now->plotName(), "B");
    EXPECT_EQ(points(now), (Points{{5, 6}, {7, 8}}));
    EXPECT_EQ(plot->numObjects(), 7);

    EXPECT_EQ(plot->changeArray(plot->dataObjectAtIndex(0), "\n \n")->value("error").toString(), "All lines are blank");
    EXPECT_EQ(plot->changeArray(plot->dataObjectAtIndex(0), "1\n")->value("error").toString(),
              "The text table needs at least two columns of data.");
    EXPECT_EQ(plot->dataObjectAtIndex(0), now);
}

TEST_F(PlotTableTest, LargeTableKeepsItsRowsInOrder)
{
    // Big enough to be split in pieces; rows of two and three cells mixed.
    QByteArray text;
    constexpr int rows = 200'000;
    for (int i = 0; i < rows; ++i)
        text += QByteArray::number(i) + '\t' + QByteArray::number(i * 2) + (i % 3 ? "\t7\n" : "\n");
    read(text);
    ASSERT_EQ(plot->numDataObjects(), 2);
    const PlotArray *first = plot->dataObjectAtIndex(0);
    ASSERT_EQ(first->count(), std::size_t(rows));
    for (int i : {0, 65535, 65536, 131071, rows - 1})
        EXPECT_EQ(first->yData()[std::size_t(i)], i * 2.0) << i;
    EXPECT_EQ(plot->dataObjectAtIndex(1)->count(), std::size_t(rows - (rows + 2) / 3));
}
