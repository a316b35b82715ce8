// Data tables read into a plot: layouts, command rows, error columns, bar labels, dates and the
// messages of tables that cannot be read.
#include "XyPlotFixture.h"

#include "support/AllocationPeak.h"

#include "xyplot/PlotArray.h"
#include "xyplot/PlotArrow.h"
#include "xyplot/PlotAxisLabels.h"
#include "xyplot/PlotDataExport.h"
#include "xyplot/PlotLabels.h"
#include "xyplot/PlotTable.h"

#include <QLocale>
#include <QMimeData>

#include <limits>
#include <ostream>

// Reads small text tables into a plot and checks the data sets, styles, labels, warnings and
// errors that come out. Most tests go through read(), which hands back the info map, and then look
// at the plot the fixture holds. A test that reads several tables calls SetUp() again in between,
// because the counts and indices it expects are those of a plot without the earlier tables. Text
// made from a set, and copies of its contents, are therefore taken before that call. Settings
// shared by the whole process, such as the default locale and the cell limit, are put back within
// the test that changes them.
class PlotTableTest : public XyPlotTest
{
protected:
    /// Reads a text; the info it left.
    QVariantMap read(const QByteArray &text, bool *ok = nullptr)
    {
        // The map comes back whether or not the read succeeded, so a caller can look for "error"
        // after a failure and "warning" after a success. The bool is optional and receives the
        // result of readTable().
        QVariantMap info;
        const bool added = plot->readTable(text, &info);
        if (ok)
            *ok = added;
        return info;
    }
    static std::vector<std::pair<double, double>> points(const PlotArray *set)
    {
        // Pairs x and y by index up to count(), which gives a value that compares and prints as a
        // whole. It needs a y value for each x.
        std::vector<std::pair<double, double>> p;
        for (std::size_t i = 0; i < set->count(); ++i)
            p.emplace_back(set->xData()[i], set->yData()[i]);
        return p;
    }
    using Points = std::vector<std::pair<double, double>>;
};

// The first column gives the x values and each further column a data set of its own: the rows "1 2
// 3" and "2 4 6" become (1,2), (2,4) and (1,3), (2,6).
TEST_F(PlotTableTest, LayoutsGiveTheirDataSets)
{
    struct Case
    {
        const char *text;
        // One list of points for each data set expected, in the order the plot holds them.
        std::vector<Points> sets;
    };
    // A cell without a number costs its own set a point, not the whole row. In the third case the
    // row "2, empty, 5" adds nothing to the first set, which keeps x = 1 and 3, while the second
    // set gets (2,5). In the last case the rows "2" and "3 x" have no y at all, so (1,2) and (4,8)
    // remain.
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
        // Stops the test on a wrong count, because the loop below uses the number of sets found to
        // index the expected ones.
        ASSERT_EQ(sets.size(), c.sets.size()) << c.text;
        for (std::size_t k = 0; k < sets.size(); ++k)
            EXPECT_EQ(points(sets[k]), c.sets[k]) << c.text << " set " << k;
    }
    // The row whose y cell is text is named in a warning.
    EXPECT_TRUE(read("1 2\n3 x\n").contains("warning"));
}

TEST_F(PlotTableTest, DatesOfTheFourCalendarsAndTheLocaleOrder)
{
    // The dates are quoted because they hold spaces, which would otherwise split the cell. Dates
    // without a calendar mark are Gregorian; the others name their calendar between @# and @.
    read("\"15 MAR 2001\"\t1\n\"@#DJULIAN@ 1 MAR 1700\"\t2\n\"@#DHEBREW@ 1 TSH 5760\"\t3\n"
         "\"@#DFRENCH R@ 1 VEND 1\"\t4\n");
    const PlotArray *set = plot->dataObjectAtIndex(0);
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(set->count(), 4u);
    // Text in the first column normally makes a bar chart. Dates have to be recognised before that
    // choice, or these four would end up as labels.
    EXPECT_FALSE(set->xLabels().has_value());
    // A date becomes its year plus the day of the year over 365. 15 March is day 31 + 28 + 15 =
    // 74.
    EXPECT_DOUBLE_EQ(set->xData()[0], 2001 + 74 / 365.0);
    // 1 March 1700 in the Julian calendar is 12 March in the Gregorian one, so the day is 31 + 28
    // + 12 = 71.
    EXPECT_DOUBLE_EQ(set->xData()[1], 1700 + 71 / 365.0);
    // 1 Tishri 5760 fell on 11 September 1999: 243 days up to the end of August, plus 11.
    EXPECT_DOUBLE_EQ(set->xData()[2], 1999 + (243 + 11) / 365.0);
    // 1792 was a leap year, so the day is 266. The tolerance takes in both 266 / 365 = 0.729 and
    // 266 / 366 = 0.727.
    EXPECT_NEAR(set->xData()[3], 1792.72, 0.01); // 22 September 1792

    // Numeric dates follow the user's locale: day first in a German one.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    SetUp();
    read("6/5/2001 1\n");
    // Put back before the check, so that the German default does not reach later tests whatever
    // the check finds.
    QLocale::setDefault(saved);
    // Day first, 6/5 is 6 May: 120 days up to the end of April, plus 6. Read month first it would
    // be 5 June, day 156.
    EXPECT_DOUBLE_EQ(plot->dataObjectAtIndex(0)->xData()[0], 2001 + (120 + 6) / 365.0);
}

TEST_F(PlotTableTest, CommandRowsStyleTheirColumns)
{
    // A command's cells line up with the data columns, the command word standing over x. Here
    // column 1 is A, 2 its y error, 3 is B, and 4 and 5 are B's x errors. That is why an empty
    // cell precedes "none" and "right": it skips the error column to reach B. The second command
    // is in capitals and has to work all the same.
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
    // The sign and the size of the number are kept apart: -3 gives type 3 with the bars hidden.
    EXPECT_EQ(a.errorBarType(), 3);
    EXPECT_TRUE(a.hideErrorBars());
    EXPECT_EQ(a.contextObjectForKey("Probe").toString(), "left");
    ASSERT_TRUE(a.yplus().has_value());
    // Error lists keep one entry for each point. The "x" in the second row is no number, so -1
    // holds its place and later errors stay beside their own points.
    EXPECT_EQ(a.yplus()->values(), (std::vector<double>{0.1, -1}));
    const PlotArray &b = *sets[1];
    EXPECT_EQ(b.plotName(), "B");
    EXPECT_EQ(b.lineType(), PlotArray::NoLine);
    EXPECT_EQ(b.symbolType(), PlotArray::SymbolVerticalBar);
    EXPECT_EQ(b.contextObjectForKey("Probe").toString(), "right");
    ASSERT_TRUE(b.xplus() && b.xminus());
    // Of two x error columns the first gives the plus side and the second the minus side. The
    // first data row ends before the sixth column, hence the -1 at the start of the minus list.
    EXPECT_EQ(b.xplus()->values(), (std::vector<double>{0.5, 0.5}));
    EXPECT_EQ(b.xminus()->values(), (std::vector<double>{-1, 0.25}));
    EXPECT_EQ(static_cast<PlotLabels *>(plot->findPlotElement(PlotObject::XAxisTitleKind))->label(), "Time");

    SetUp();
    // With a shape command the two rows are the ends of a shape, so no data set is made and the
    // new object is found as the plot's last one.
    read("#setShape\t2\n0 0\n1 1\n");
    ASSERT_EQ(plot->dataSets().size(), 0u);
    auto *shape = dynamic_cast<PlotArrow *>(plot->lastObject());
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->shapeType(), PlotArrow::Rectangle);

    // Error bar types no int can hold keep to the nearest one.
    SetUp();
    read("#setErrorBarType\t-4.5e39\t1e300\n1\t2\t3\n");
    ASSERT_EQ(plot->dataSets().size(), 2u);
    // The size is limited to what an int holds before the sign is dropped into the hide flag, so
    // -4.5e39 gives the greatest int with hidden bars and 1e300 the same number with visible ones.
    EXPECT_EQ(plot->dataSets()[0]->errorBarType(), std::numeric_limits<int>::max());
    EXPECT_TRUE(plot->dataSets()[0]->hideErrorBars());
    EXPECT_EQ(plot->dataSets()[1]->errorBarType(), std::numeric_limits<int>::max());
    EXPECT_FALSE(plot->dataSets()[1]->hideErrorBars());
}

TEST_F(PlotTableTest, BarChartLabels)
{
    // The first label, "a", settles that this is a bar chart. After that "2021" is taken as a
    // label without a prefix, and the prefix of "WzLabel:2020" is removed.
    read("a 1\nWzLabel:2020 2\n2021 3\n");
    const PlotArray *set = plot->dataObjectAtIndex(0);
    ASSERT_NE(set, nullptr);
    ASSERT_TRUE(set->xLabels().has_value());
    EXPECT_EQ(*set->xLabels(), (QStringList{"a", "2020", "2021"}));
    // A bar chart starts with vertical bars, no connecting line and a y axis that includes zero,
    // although the table has no command rows asking for it.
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
    // The command rows go first, as in a written table. They carry the user's line and symbol,
    // which must win over the bar chart style the labels would bring.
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
        // A byte array rather than a C string, so that a case can be null, empty or hold zero
        // bytes.
        QByteArray text;
        const char *error;
        const char *before; // a table read first, or none
        int setsAfter;
    };
    // A null text and an empty one have different messages. The image header is given with its
    // length, 8 + 4 + 4 + 4 = 20 bytes, because it holds zeros that would end a C string early. In
    // the last case good rows come before the bad "q" row, and still no set may remain.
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
        // Starts as true, so a read that did not report its failure would be noticed.
        bool ok = true;
        const QVariantMap info = read(c.text, &ok);
        EXPECT_FALSE(ok) << c.text.toStdString();
        EXPECT_EQ(info.value("error").toString().toStdString(), c.error) << c.text.toStdString();
        // A refused table must leave the plot as it was: the sets of the table read before stay,
        // and none is added.
        EXPECT_EQ(plot->numDataObjects(), c.setsAfter) << c.text.toStdString();
    }
}

TEST_F(PlotTableTest, EditedTableReplacesItsDataSetInPlace)
{
    read("1 2\n2 3\n");
    // Puts an object behind the data set. Without it, a replacement added at the end would land in
    // the same place and the position check would prove nothing.
    plot->addPlotTextObj_at("note", QPointF(1, 1));
    PlotArray *old = plot->dataObjectAtIndex(0);
    const int oldIndex = 5;
    ASSERT_EQ(plot->objects()[oldIndex].get(), old);
    // No value means success; a failed edit returns an info map holding the error. The old pointer
    // is not used after this, since its set has been replaced.
    EXPECT_EQ(plot->changeArray(old, "#setName\tB\n5\t6\n7\t8\n"), std::nullopt);
    const PlotArray *now = plot->dataObjectAtIndex(0);
    EXPECT_EQ(plot->objects()[oldIndex].get(), now);
    EXPECT_EQ(now->plotName(), "B");
    EXPECT_EQ(points(now), (Points{{5, 6}, {7, 8}}));
    // Five objects come before the set at index 5 and the note follows it, which makes seven. The
    // replacement adds none.
    EXPECT_EQ(plot->numObjects(), 7);

    EXPECT_EQ(plot->changeArray(plot->dataObjectAtIndex(0), "\n \n")->value("error").toString(), "All lines are blank");
    EXPECT_EQ(plot->changeArray(plot->dataObjectAtIndex(0), "1\n")->value("error").toString(),
              "The text table needs at least two columns of data.");
    // Both failed edits have to leave the very same data set object in place, not an equal one.
    EXPECT_EQ(plot->dataObjectAtIndex(0), now);
}

TEST_F(PlotTableTest, LargeTableKeepsItsRowsInOrder)
{
    // Big enough to be split in pieces; rows of two and three cells mixed.
    QByteArray text;
    constexpr int rows = 200'000;
    // Rows whose number divides by 3 have two cells, the others three. The second set thus has
    // gaps from the start, and its rows cannot be paired by position alone.
    for (int i = 0; i < rows; ++i)
        text += QByteArray::number(i) + '\t' + QByteArray::number(i * 2) + (i % 3 ? "\t7\n" : "\n");
    read(text);
    ASSERT_EQ(plot->numDataObjects(), 2);
    const PlotArray *first = plot->dataObjectAtIndex(0);
    ASSERT_EQ(first->count(), std::size_t(rows));
    // y is twice the row number, so a piece joined out of order shows at once. The rows looked at
    // are the two ends and those around multiples of 65536.
    for (int i : {0, 65535, 65536, 131071, rows - 1})
        EXPECT_EQ(first->yData()[std::size_t(i)], i * 2.0) << i;
    // Rows 0, 3, 6 and so on lack the third cell: (200000 + 2) / 3 = 66667 of them, leaving 133333
    // points.
    EXPECT_EQ(plot->dataObjectAtIndex(1)->count(), std::size_t(rows - (rows + 2) / 3));
}

namespace {

/// What a data set holds that its table carries: name, x or labels, y and error lists.
struct SetContents
{
    QString name;
    std::vector<double> x;
    std::optional<QStringList> labels;
    std::vector<double> y;
    std::vector<std::vector<double>> errors;

    // Copies the values out of the set, so that they can still be compared after the plot that
    // held it has been replaced.
    explicit SetContents(const PlotArray &set)
        : name(set.plotName())
        , x(set.xData().values())
        , labels(set.xLabels())
        , y(set.yData().values())
    {
        for (const PlotValueList *list : set.tableErrorLists())
            errors.push_back(list->values());
        if (labels)
            x.clear(); // bar slots depend on the plot
    }
    // Compares x as well. For bar charts both sides have cleared it, so the labels decide.
    bool operator==(const SetContents &) const = default;
};

// Lets the test library print both sides when a comparison fails. The x values and the error
// values themselves are left out of the print.
std::ostream &operator<<(std::ostream &out, const SetContents &s)
{
    out << "name [" << s.name.toStdString() << "] labels [";
    if (s.labels)
        out << s.labels->join(u'|').toStdString();
    out << "] y";
    for (double v : s.y)
        out << ' ' << v;
    return out << " errors " << s.errors.size();
}

std::vector<SetContents> contentsOf(const PlotHeader &plot)
{
    std::vector<SetContents> sets;
    for (const PlotArray *set : plot.dataSets())
        sets.emplace_back(*set);
    return sets;
}

} // namespace

TEST_F(PlotTableTest, NamesAndLabelsTheReaderWouldSplitOrUnquoteComeBackWhole)
{
    // Every writer of a table (the set's own table, its clipboard text, its plot file block, the
    // data editor's text and Export Data) against the reader, for texts holding what the reader
    // splits at or takes as quotes.
    const QString texts[] = {"O'Brien", "it's", "x,y", "a\tb", "two words", " padded ", "say \"hi\"",
                             "say \"it's\"", "'single'", "\"double\"", "#hash", "WzLabel:x", "2020", "plain"};
    for (const QString &text : texts) {
        const std::string label = text.toStdString();
        SetUp();
        // A numeric set named by the text, with y error bars, and a bar chart using it as its
        // first and as a later label.
        auto numeric = plot->beginArrayX(PlotValueList{1, 2}, PlotValueList{3, 4});
        numeric->setPlotName(text);
        numeric->setYErrorBars(PlotValueList{0.5, 0.25});
        // Taken while the set is still in its plot; the calls to SetUp() further down give a new
        // one.
        const SetContents named(*numeric);
        // Gives the labels the values 1, 2 and so on, so that a label that was lost or moved also
        // shows in y.
        auto makeBars = [&](const QStringList &labels) {
            auto bars = std::make_shared<PlotArray>(2);
            for (qsizetype i = 0; i < labels.size(); ++i)
                bars->addLabelX(labels.at(i), double(i + 1));
            return bars;
        };

        QMimeData clipboard;
        numeric->copyObject(clipboard);
        const auto [commands, rows] = numeric->makeTable("\t");
        for (const QString &written : {commands + rows, clipboard.text()}) {
            SetUp();
            bool ok = false;
            const QVariantMap info = read(written.toUtf8(), &ok);
            ASSERT_TRUE(ok) << label << ": " << info.value("error").toString().toStdString();
            EXPECT_EQ(contentsOf(*plot), std::vector<SetContents>{named}) << label << "\n" << written.toStdString();
        }
        SetUp();
        // A set with other points, so that an edit that did nothing could not pass as a correct
        // one.
        auto old = plot->beginArrayX(PlotValueList{0, 1}, PlotValueList{0, 1});
        EXPECT_EQ(plot->changeArray(old.get(), commands + rows), std::nullopt) << label;
        EXPECT_EQ(contentsOf(*plot), std::vector<SetContents>{named}) << label;

        // The first label decides between a bar chart and numeric data, which makes it the harder
        // place for a text such as "2020". As second label the same text meets a table already
        // known to be a bar chart.
        for (const QStringList &labels : {QStringList{text, "b"}, QStringList{"a", text}}) {
            SetUp();
            auto bars = makeBars(labels);
            plot->addPlotElement(bars);
            const SetContents barContents(*bars);
            const QString document = plot->documentText(QByteArray());
            const QString exported = PlotDataExport::exportData(*plot);
            SetUp();
            plot->loadTextRepresentation(document);
            EXPECT_EQ(contentsOf(*plot), std::vector<SetContents>{barContents}) << label << "\n" << document.toStdString();
            SetUp();
            EXPECT_TRUE(read(exported.toUtf8()).value("error").isNull()) << label;
            EXPECT_EQ(contentsOf(*plot), std::vector<SetContents>{barContents}) << label << "\n" << exported.toStdString();
        }
    }
}

TEST_F(PlotTableTest, MemoryFollowsTheCellsPresent)
{
    if (!AllocationPeak::available())
        GTEST_SKIP() << "allocations are counted in the sanitizer build";
    // Builds the texts before counting starts, so their own memory is not part of the peak.
    auto repeat = [](const QByteArray &line, int count) {
        QByteArray text;
        for (int i = 0; i < count; ++i)
            text += line;
        return text;
    };
    struct Case
    {
        const char *what;
        QByteArray text;
        bool document; // read as a plot document's data set block
        qint64 bound;
    };
    // The bounds are far below what a full grid would take. In the first case 10,001 rows padded
    // to 1,000 cells are about 10 million cells, more than 8 MiB at a single byte each, while
    // about 21,000 cells are present.
    const Case cases[] = {
        {"one long row among short ones", repeat("1 2\n", 10'000) + repeat("1 ", 1'000) + "\n", false, 8 << 20},
        {"a wide first command row", "#" + QByteArray(100'000, ',') + "\n" + repeat("1 2\n", 60'000), false, 8 << 20},
        {"one row of commas", repeat("1 2\n", 15'000) + QByteArray(20'000, ',') + "\n", false, 8 << 20},
        {"the same in a plot file", "#beginClass::ZVPlotArray\n" + repeat("1 2\n", 15'000) + QByteArray(20'000, ',') + "\n",
         true, 8 << 20},
    };
    for (const Case &c : cases) {
        SetUp();
        // Converted before the counter is made, so the UTF-16 text is not counted as memory of the
        // reader.
        const QString document = c.document ? QString::fromUtf8(c.text) : QString();
        AllocationPeak peak;
        if (c.document)
            plot->loadTextRepresentation(document);
        else
            read(c.text);
        EXPECT_LT(peak.peakAbove(), c.bound) << c.what;
        // Shows that the peak was low for a table that was read, not for one that was refused.
        EXPECT_GE(plot->numDataObjects(), 1) << c.what;
    }

    // A text is split where it lies, not copied.
    {
        // One cell of 8 MiB. A bound of half the text's size means that even one copy of it would
        // fail.
        const QByteArray text = "1 2\n" + QByteArray(8 << 20, 'a') + " 1\n";
        AllocationPeak peak;
        EXPECT_EQ(PlotTable::splitTables(text).size(), 1u);
        EXPECT_EQ(PlotTable::wholeTable(text).rowCount(), 2);
        EXPECT_LT(peak.peakAbove(), text.size() / 2);
    }

    // A text of more cells than the machine can hold is refused before they are made.
    SetUp();
    PlotTable::setCellLimit(100'000);
    const QByteArray wide = repeat("1 ", 200'000) + "\n";
    AllocationPeak peak;
    const QVariantMap info = read(wide);
    const qint64 used = peak.peakAbove();
    // The limit belongs to the class, not to the plot, so it is set back before the checks and
    // later reads are not held to it.
    PlotTable::setCellLimit(0);
    EXPECT_EQ(info.value("error").toString(), "The table is too large to import: it holds more than 100000 cells.");
    // 4 MiB is about 21 bytes for each of the 200,000 cells, so building them all first and
    // refusing afterwards would be likely to show.
    EXPECT_LT(used, 4 << 20);
    EXPECT_EQ(plot->numDataObjects(), 0);
}

TEST_F(PlotTableTest, AFirstRowOfNamesNamesTheSets)
{
    struct Case
    {
        const char *text;
        QStringList names;
        std::vector<Points> sets;
    };
    // A header row names the y columns, and the first cell may be empty. Tabs split it even when
    // the data rows use spaces: "O'Brien, strain" stays one name although it holds an apostrophe,
    // a comma and a space.
    const Case cases[] = {
        {"Time\tStress\tStrain\n0\t1\t2\n1\t3\t4\n", {"Stress", "Strain"}, {{{0, 1}, {1, 3}}, {{0, 2}, {1, 4}}}},
        {"\t\"Load, kN\"\n1\t2\n", {"Load, kN"}, {{{1, 2}}}},
        {"Time (s)\tStress (MPa)\tO'Brien, strain\n0 1 2\n", {"Stress (MPa)", "O'Brien, strain"}, {{{0, 1}}, {{0, 2}}}},
        {"#setName\tOld\nx\tNew\n1\t2\n", {"New"}, {{{1, 2}}}}, // the later name row counts
        {"x y\n\"15 MAR 2001\" 1\n", {"y"}, {{{2001 + 74 / 365.0, 1}}}},
    };
    for (const Case &c : cases) {
        SetUp();
        bool ok = false;
        read(c.text, &ok);
        EXPECT_TRUE(ok) << c.text;
        const std::vector<PlotArray *> sets = plot->dataSets();
        ASSERT_EQ(sets.size(), c.sets.size()) << c.text;
        for (std::size_t k = 0; k < sets.size(); ++k) {
            EXPECT_EQ(sets[k]->plotName(), c.names.at(qsizetype(k))) << c.text;
            // The words in the first row must not make the table a bar chart, which text in the
            // first column of a data row would do.
            EXPECT_FALSE(sets[k]->xLabels().has_value()) << c.text;
            EXPECT_EQ(points(sets[k]), c.sets[k]) << c.text;
        }
    }
    // An error column named in the header belongs to the set before it.
    SetUp();
    read("x\tA\t#WzYError\n1\t2\t0.5\n");
    ASSERT_EQ(plot->numDataObjects(), 1);
    ASSERT_TRUE(plot->dataObjectAtIndex(0)->yplus().has_value());
    EXPECT_EQ(plot->dataObjectAtIndex(0)->yplus()->values(), std::vector<double>{0.5});

    // Labels further down keep the table a bar chart, the first row one of its labels.
    SetUp();
    // Here the first column of the data rows is text, so the table is a bar chart with the labels
    // "a" and "b". The row "name, value" adds no label.
    read("name\tvalue\na\t1\nb\t2\n");
    ASSERT_EQ(plot->numDataObjects(), 1);
    ASSERT_TRUE(plot->dataObjectAtIndex(0)->xLabels().has_value());
    EXPECT_EQ(*plot->dataObjectAtIndex(0)->xLabels(), (QStringList{"a", "b"}));
}
