// Export Data: every data set merged into one table that reads back as the same sets.
#include "XyPlotFixture.h"

#include "support/AllocationPeak.h"
#include "xyplot/PlotArray.h"
#include "xyplot/PlotDataExport.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace {

/// A set as the export must keep it: name, labels in order or the points in x order (the
/// export sorts numeric rows by x), y and error values with their points.
struct Exported
{
    QString name;
    std::optional<QStringList> labels;
    std::vector<std::vector<double>> points; // x (0 for bars), y, then each error list's value

    explicit Exported(const PlotArray &set)
        : name(set.plotName())
        , labels(set.xLabels())
    {
        const std::vector<const PlotValueList *> errors = set.tableErrorLists();
        for (std::size_t i = 0; i < set.count(); ++i) {
            std::vector<double> point{labels ? 0.0 : set.xData()[i], set.yData()[i]};
            for (const PlotValueList *list : errors)
                point.push_back(i < list->size() ? (*list)[i] : 0);
            points.push_back(point);
        }
        // Not-a-number x goes last, as the export writes it.
        if (!labels)
            std::stable_sort(points.begin(), points.end(), [](const auto &a, const auto &b) {
                return std::isnan(a[0]) != std::isnan(b[0]) ? std::isnan(b[0]) : a[0] < b[0];
            });
    }
    bool operator==(const Exported &other) const
    {
        auto same = [](double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); };
        return name == other.name && labels == other.labels && points.size() == other.points.size()
               && std::equal(points.begin(), points.end(), other.points.begin(), [&](const auto &a, const auto &b) {
                      return std::equal(a.begin(), a.end(), b.begin(), b.end(), same);
                  });
    }
};

std::vector<Exported> exportedSets(const PlotHeader &plot)
{
    std::vector<Exported> sets;
    for (const PlotArray *set : plot.dataSets())
        sets.emplace_back(*set);
    return sets;
}

} // namespace

class PlotDataExportTest : public XyPlotTest
{
};

TEST_F(PlotDataExportTest, AnExportReadBackGivesTheSameSets)
{
    struct Case
    {
        const char *table;
        const char *rowsWritten; // data rows the export must hold, or none
    };
    const Case cases[] = {
        {"1 2 3\n2 4 6\n", "1\t2\t3\n2\t4\t6\n"},
        {"1 2\n3 4\n\n2 5\n3 6\n", "1\t2\n2\t\t5\n3\t4\t6\n"},
        {"#setName\tA\t#WzXError\t#WzXError\t#WzYError\t#WzYError\tB\n1\t2\t0.1\t0.2\t0.3\t0.4\t7\n2\t3\t1\t2\t3\t4\n",
         "1\t2\t0.1\t0.2\t0.3\t0.4\t7\n"},
        {"#setName\tO'Brien\t\"x,y\"\t\"say \"\"it's\"\"\"\n1 2 3 4\n", nullptr},
        {"3 1\n1 2\n2 3\n1 4\n", "1\t2\n1\t4\n2\t3\n3\t1\n"},
        {"1e-300 1\n1.0000001 2\n1 3\nnan 4\ninf 5\nnan 6\n", "1\t3\n1.0000001\t2\ninf\t5\nnan\t4\nnan\t6\n"},
        // Bar charts: rows merge only where the labels are equal, and keep each set's order.
        {"a 1 2\nb 3 4\n", "WzLabel:a\t1\t2\nb\t3\t4\n"},
        {"a 2\n\nb 10\n", "WzLabel:a\t2\nb\t\t10\n"},
        {"a 1\nb 2\n\nb 3\nc 4\n", "WzLabel:a\t1\nb\t2\t3\nc\t\t4\n"},
        {"x 1\n2020 2\n3abc 3\nWzLabel:#tag 4\n", "WzLabel:x\t1\n2020\t2\n3abc\t3\nWzLabel:#tag\t4\n"},
        {"a 1\nb 2\n\nb 3\na 4\n", "WzLabel:a\t1\nb\t2\t3\na\t\t4\n"}, // out of bar order: set order
    };
    for (const Case &c : cases) {
        SetUp();
        QVariantMap info;
        ASSERT_TRUE(plot->readTable(QByteArray(c.table), &info)) << c.table << info.value("error").toString().toStdString();
        const std::vector<Exported> before = exportedSets(*plot);
        const QString exported = PlotDataExport::exportData(*plot);
        if (c.rowsWritten) {
            EXPECT_TRUE(exported.contains(QString::fromUtf8(c.rowsWritten))) << c.table << "\n" << exported.toStdString();
        }
        SetUp();
        ASSERT_TRUE(plot->readTable(exported, &info)) << exported.toStdString() << info.value("error").toString().toStdString();
        EXPECT_TRUE(exportedSets(*plot) == before) << c.table << "\n" << exported.toStdString();
    }
}

TEST_F(PlotDataExportTest, ManySetsExportInMemoryOfTheirCells)
{
    if (!AllocationPeak::available())
        GTEST_SKIP() << "allocations are counted in the sanitizer build";
    // A table of 10,000 columns: 9,999 sets sharing their two x values merge into two rows.
    QByteArray table;
    for (int row = 1; row <= 2; ++row) {
        table += QByteArray::number(row);
        for (int column = 1; column < 10'000; ++column)
            table += ' ' + QByteArray::number(column % 10);
        table += '\n';
    }
    QVariantMap info;
    ASSERT_TRUE(plot->readTable(table, &info));
    ASSERT_EQ(plot->numDataObjects(), 9'999);
    QString exported;
    AllocationPeak peak;
    exported = PlotDataExport::exportData(*plot);
    EXPECT_LT(peak.peakAbove(), 16 << 20);
    EXPECT_EQ(exported.count(u'\n'), 2 + 1 + 2); // titles, the name row, two data rows
}
