// The final PlotComponent codes of the option sheets' choices, and the request options.
#include "xyplot/resultsplots/PlotComponentChoice.h"
#include "xyplot/resultsplots/PlotRequestProperties.h"

#include <gtest/gtest.h>

#include <vector>

TEST(PlotComponentChoice, finalCodes)
{
    struct Case
    {
        int tag, tensor, numbered, vector;
        bool is3D;
        int code;
    };
    const Case cases[] = {
        {1, 6, 0, 0, true, 3},      // stress yx is xy (a script may ask for it)
        {1, 4, 0, 0, true, 5},      // xz in 3D
        {96, 6, 0, 0, false, 102},  // the gradient's yx is its own
        {79, 0, PlotComponentChoice::numberedItemTag(19, 4), 0, false, 116},
        {79, 0, PlotComponentChoice::numberedItemTag(19, 3), 0, false, 82},
        {131, 0, PlotComponentChoice::numberedItemTag(-10, 9), 0, false, 140},
        {19, 0, 0, 2, false, 19},   // velocity z in 2D moves to x
        {19, 0, 0, 2, true, 21},
        {66, 0, 0, 0, false, 68},   // rotational strain in 2D: only z
        {1, 5, 0, 0, false, 1},     // yz of stress in 2D moves to xx
        {35, 3, 0, 1, false, 35},
        {52, 0, 0, 0, false, 52},
    };
    for (const Case &c : cases) {
        PlotComponentChoice choice{c.tag, c.tensor, c.numbered, c.vector};
        if (c.tensor != 6 || c.tag != 1)
            choice.makeComponentsValid(c.is3D);
        EXPECT_EQ(choice.theComponent(), c.code) << c.tag;
    }
    EXPECT_EQ(PlotComponentChoice::timePlotTotal(22, 2), 25);
    EXPECT_EQ(PlotComponentChoice::timePlotTotal(22, 0), 22);
    EXPECT_EQ(PlotComponentChoice::timePlotTotal(19, 1), 19);
}

TEST(PlotRequestProperties, keysInAnyCaseReachTheirSetters)
{
    PlotRequestProperties properties;
    properties.set(QStringLiteral("Component"), 19);
    properties.set(QStringLiteral("MENUTEXT"), QStringLiteral("Velocity"));
    properties.set(QStringLiteral("proceed"), QStringLiteral("true"));
    properties.set(QStringLiteral("superpose"), QStringLiteral("yes"));
    properties.set(QStringLiteral("angle"), QStringLiteral("30.5"));
    std::vector<QString> order;
    bool proceed = false;
    float angle = 0.0f;
    const PlotRequestProperties::Setters setters = {
        {QStringLiteral("component"), [&](const QVariant &v) { order.push_back(QString::number(PlotRequestProperties::toInt(v))); }},
        {QStringLiteral("menutext"), [&](const QVariant &v) { order.push_back(PlotRequestProperties::toText(v)); }},
        {QStringLiteral("proceed"), [&](const QVariant &v) { proceed = PlotRequestProperties::toBool(v); }},
        {QStringLiteral("angle"), [&](const QVariant &v) { angle = PlotRequestProperties::toFloat(v); }},
    };
    properties.applyTo(setters);
    EXPECT_EQ(order, (std::vector<QString>{QStringLiteral("Velocity"), QStringLiteral("19")}));
    EXPECT_TRUE(proceed);
    EXPECT_FLOAT_EQ(angle, 30.5f);
    EXPECT_EQ(PlotRequestProperties::toText(properties.value(QStringLiteral("SUPERPOSE"))), QStringLiteral("yes"));
}
