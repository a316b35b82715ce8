// The quantity to load as the value loaders ask for it, for a caller that draws nothing: no
// view, no range to keep or carry over.
#pragma once

#include "mesh/PlotValueSource.h"

class FixedPlotValueSource : public PlotValueSource
{
public:
    FixedPlotValueSource(qint32 code, PlotType type, double angle = 0.0, const QString &expression = QString())
        : m_code(code), m_type(type), m_angle(angle), m_expression(expression)
    {
    }

    qint32 plotComp() const override { return m_code; }
    PlotType plotType() const override { return m_type; }
    double stressAngle() const override { return m_angle; }
    QString expression() const override { return m_expression; }
    PlotDrawingContext *plotView() const override { return nullptr; }
    void adjustRangeFor(qint32, double &, double &) const override {}
    qint32 rangeComp() const override { return -1; }
    void setRangeComp(qint32) override {}
    void setDataMin(double) override {}
    void setDataMax(double) override {}
    void setSpectrum(ResultsDocument *) override {}

private:
    qint32 m_code;
    PlotType m_type;
    double m_angle;
    QString m_expression;
};
