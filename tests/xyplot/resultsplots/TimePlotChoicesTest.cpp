// The time-plot sheet's choices carried from one sheet to the next. What a request makes of
// them is tested through the sheet itself (TimePlotDocumentTest).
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
