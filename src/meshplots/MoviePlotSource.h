// What a mesh plot window tells the value loaders and keeps of their results: the quantity,
// the rotation angle, the expression, and the colour range (computed, fixed by the user, or
// carried over from archive to archive). The loaders read and write it from their threads, so it
// holds plain values; only a range set on the main thread refreshes the window's colour key.
#pragma once

#include "mesh/PlotValueSource.h"

#include <QString>

#include <atomic>

class MoviePlotSource : public PlotValueSource
{
public:
    explicit MoviePlotSource(PlotType type) : m_plotType(type) {}

    qint32 plotComp() const override { return m_plotComp; }
    void setPlotComp(qint32 component) { m_plotComp = component; }
    PlotType plotType() const override { return m_plotType; }
    double stressAngle() const override { return m_stressAngle; }
    void setStressAngle(double degrees) { m_stressAngle = degrees; }
    QString expression() const override { return m_expression; }
    /// The drawing context particle outlines read their options from; none by default.
    PlotDrawingContext *plotView() const override { return m_context; }
    void setPlotView(PlotDrawingContext *context) { m_context = context; }
    void setExpressionText(const QString &expression) { m_expression = expression; }
    const QString &expressionTitleText() const { return m_expressionTitle; }
    void setExpressionTitleText(const QString &title) { m_expressionTitle = title; }

    /// User limits replace both ends; otherwise a range of the carried-over component widens
    /// by the stored one; any other component keeps its fresh range.
    void adjustRangeFor(qint32 component, double &minimum, double &maximum) const override;
    /// The carried-over component while "Global Ranges in Movies" is on, else -1.
    qint32 rangeComp() const override { return m_globalRanges ? m_rangeComp.load() : -1; }
    void setRangeComp(qint32 component) override { m_rangeComp = component; }
    void setDataMin(double minimum) override;
    void setDataMax(double maximum) override;
    double dataMin() const { return m_dataMin; }
    double dataMax() const { return m_dataMax; }
    /// Colours the elements (mesh types) or particles (particle types) from the stored range;
    /// a range narrower than 1e-15 colours as if it were one wider on each side.
    void setSpectrum(ResultsDocument *document) override;

    bool userLimits() const { return m_userLimits; }
    void setUserLimitsOn(bool on) { m_userLimits = on; }
    double userMin() const { return m_userMin; }
    double userMax() const { return m_userMax; }
    void setUserRange(double minimum, double maximum)
    {
        m_userMin = minimum;
        m_userMax = maximum;
    }
    /// The threads colouring uses; 0 (the default) takes the physical core count.
    void setThreads(int threads) { m_threads = threads; }
    /// The "Global Ranges in Movies" default as last read on the main thread.
    void setGlobalRanges(bool on) { m_globalRanges = on; }

    /// The range the colours use: (minimum, 1 / (maximum - minimum)), widened by one on each
    /// side when the two nearly agree.
    static std::pair<double, double> colourScale(double minimum, double maximum);

protected:
    /// Called when the range changed on the main thread: the window refreshes its colour key.
    virtual void rangeChanged() {}

private:
    PlotType m_plotType;
    PlotDrawingContext *m_context = nullptr;
    std::atomic<qint32> m_plotComp{1};
    std::atomic<double> m_stressAngle{0.0};
    QString m_expression;
    QString m_expressionTitle;
    std::atomic<qint32> m_rangeComp{-1};
    std::atomic<double> m_dataMin{0.0};
    std::atomic<double> m_dataMax{1.0};
    double m_userMin = 0.0;
    double m_userMax = 1.0;
    bool m_userLimits = false;
    bool m_globalRanges = true;
    int m_threads = 0;
};
