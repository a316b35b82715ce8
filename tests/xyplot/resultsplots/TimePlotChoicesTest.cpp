// The time-plot sheet's choices from a script's request: the quantity, the options and the
// curve they give.
#include "MPMResultsFolder.h"

#include "results/ResultsDocument.h"
#include "xyplot/resultsplots/TimePlotChoices.h"

#include <gtest/gtest.h>

namespace {

PlotRequestProperties request(std::initializer_list<std::pair<const char *, QVariant>> values)
{
    PlotRequestProperties properties;
    for (const auto &[key, value] : values)
        properties.set(QString::fromLatin1(key), value);
    return properties;
}

} // namespace

TEST(TimePlotChoices, requestsBecomeOneCurve)
{
    MPMResultsFolder results;
    results.crackOrder = "iYYY";
    results.steps = {MPMResultsFolder::simpleStep(10, 0.5), MPMResultsFolder::simpleStep(20, 1.0)};
    ResultsDocument doc;
    ASSERT_TRUE(results.parse(doc).isNull());
    TimePlotChoices::resetLastValues();

    struct Case
    {
        PlotRequestProperties properties;
        int code;
        const char *suffix;
        bool reported;
    };
    const Case cases[] = {
        {request({{"menutext", "Velocity"}, {"initialpoint", 2}, {"vectorindex", 1}}), 20, " (pt 2)", false},
        {request({{"MenuText", "Velocity"}, {"materialoption", 3}}), 19, " (total all pts)", false},
        {request({{"menutext", "Velocity"}, {"materialoption", "1"}}), 19, " (all pts)", false},
        // A density with a material becomes its total.
        {request({{"menutext", "Kinetic Energy Density"}, {"materialoption", 4}, {"materialnumber", 1}}), 26,
         " (total material 1)", false},
        {request({{"menutext", "KI"}, {"cracknumber", 2}, {"tipnumber", 1}}), 47, " (end of crack 2)", false},
        // Stress is not archived: reported, not replaced in silence.
        {request({{"menutext", "Stress"}}), 19, " (pt 1)", true},
        {request({{"menutext", "No Such Quantity"}, {"component", 49}}), 49, " (crack 1)", false},
    };
    for (const Case &c : cases) {
        TimePlotChoices choices;
        choices.ptNum = 1;
        choices.matNumOption = 0;
        choices.averagePts = true;
        choices.crackNum = 1;
        choices.apply(c.properties);
        const QString message = choices.open(doc);
        EXPECT_EQ(!message.isNull(), c.reported) << message.toStdString();
        const TimePlotSettings settings = choices.settings();
        EXPECT_EQ(settings.code, c.code);
        EXPECT_EQ(TimePlotCurve::nameSuffix(settings), QString::fromLatin1(c.suffix)) << c.code;
    }
}

TEST(TimePlotChoices, aNewSheetStartsFromTheLastPlot)
{
    TimePlotChoices::resetLastValues();
    TimePlotChoices first;
    EXPECT_EQ(first.component.menuComponent, 1);
    first.apply(request({{"component", 45}, {"cracknumber", 3}, {"materialoption", 4}, {"angle", "15"}}));
    first.save();
    TimePlotChoices second;
    EXPECT_EQ(second.component.menuComponent, 45);
    EXPECT_EQ(second.crackNum, 3);
    EXPECT_EQ(second.matNumOption, 2);
    EXPECT_FALSE(second.averagePts);
    EXPECT_DOUBLE_EQ(second.angle, 15.0);
    TimePlotChoices::resetLastValues();
}
