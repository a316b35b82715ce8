// A plot value source for the loader tests: the settings a window would give, and a record of
// the range the loaders hand back.
#pragma once

#include "mesh/PlotValueSource.h"

#include <optional>
#include <utility>

class TestValueSource : public PlotValueSource
{
public:
    qint32 component = 1002;
    PlotType type = PlotFEAMesh2D;
    double angle = 0.0;
    QString expressionText;
    /// User limits that replace a computed range.
    std::optional<std::pair<double, double>> limits;

    std::optional<double> dataMin;
    std::optional<double> dataMax;
    qint32 storedRangeComp = -1;
    int spectrumCalls = 0;

    qint32 plotComp() const override { return component; }
    PlotType plotType() const override { return type; }
    double stressAngle() const override { return angle; }
    QString expression() const override { return expressionText; }
    PlotDrawingContext *plotView() const override { return nullptr; }
    void adjustRangeFor(qint32, double &minimum, double &maximum) const override
    {
        if (limits) {
            minimum = limits->first;
            maximum = limits->second;
        }
    }
    qint32 rangeComp() const override { return storedRangeComp; }
    void setRangeComp(qint32 c) override { storedRangeComp = c; }
    void setDataMin(double minimum) override { dataMin = minimum; }
    void setDataMax(double maximum) override { dataMax = maximum; }
    void setSpectrum(ResultsDocument *) override { ++spectrumCalls; }
};
