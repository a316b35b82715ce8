/*
 * Applies the range rules of a mesh plot window and colours its elements or particles from the
 * result. A loader passes its fresh range through adjustRangeFor, stores both ends with setDataMin
 * and setDataMax, then calls setSpectrum, which reads the stored range; colouring any earlier
 * would use the previous one.
 */
#include "meshplots/MoviePlotSource.h"

#include "mesh/SpectrumColor.h"
#include "meshplots/ParticleSlices.h"
#include "platform/MainThread.h"
#include "results/ResultsDocument.h"

#include <algorithm>
#include <cmath>

void MoviePlotSource::adjustRangeFor(qint32 component, double &minimum, double &maximum) const
{
    if (m_userLimits) {
        minimum = m_userMin;
        maximum = m_userMax;
    } else if (component == rangeComp()) {
        // With 2 to 8 stored for the same component, a fresh 3 to 10 becomes 2 to 10, so storing
        // the result can only widen the range.
        minimum = std::min(minimum, m_dataMin.load());
        maximum = std::max(maximum, m_dataMax.load());
    }
}

void MoviePlotSource::setDataMin(double minimum)
{
    m_dataMin = minimum;
    if (MainThread::isMainThread())
        rangeChanged();
}

void MoviePlotSource::setDataMax(double maximum)
{
    m_dataMax = maximum;
    if (MainThread::isMainThread())
        rangeChanged();
}

std::pair<double, double> MoviePlotSource::colourScale(double minimum, double maximum)
{
    // Keeps the division finite: 5 and 5 become 4 and 6, which returns {4, 0.5} and places the
    // value 5 halfway, at (5 - 4) * 0.5.
    if (std::abs(maximum - minimum) < 1e-15) {
        minimum -= 1.0;
        maximum += 1.0;
    }
    return {minimum, 1.0 / (maximum - minimum)};
}

void MoviePlotSource::setSpectrum(ResultsDocument *document)
{
    if (!document)
        return;
    const auto [minimum, scale] = colourScale(m_dataMin, m_dataMax);
    if (m_plotType == PlotMPMMesh2D || m_plotType == PlotFEAMesh2D) {
        for (const auto &element : document->elements())
            element->setColorsFrom(minimum, scale);
        return;
    }
    // Millions of particles are coloured in the loader's slices: each touches only its own
    // entries of the list's value and colour arrays.
    MaterialPointList &points = document->plotPoints();
    const bool byMaterial = m_plotComp == 28;
    runParticleSlices(points.size(), m_threads, [&, minimum = minimum, scale = scale](qsizetype start, qsizetype end) {
        if (!byMaterial) {
            SpectrumColors(points.plotValues() + start, end - start, minimum, scale, points.colors() + start);
            return;
        }
        for (qsizetype i = start; i < end; ++i) {
            MaterialPoint &p = points[i];
            p.setMaterialColorFrom(minimum, scale, *document);
            // Kept as red, green and blue, so that drawing never converts a colour again.
            if (p.color().spec() != QColor::Rgb)
                p.setColor(p.color().toRgb());
        }
    });
}
