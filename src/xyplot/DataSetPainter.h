// The drawing of one data set for one pass: bars and the curve below everything, then error
// bars, statistics glyphs and symbols; the fill patterns of symbols and bars. Built for one draw
// with the set's drawn sizes and the axes' mapping taken once.
#pragma once

#include "xyplot/PlotHeader.h"

#include <QPainterPath>
#include <QPointF>
#include <QRectF>

#include <vector>

class PlotArray;
class QPainter;

class DataSetPainter
{
public:
    /// Symbol codes 'symA' to 'symL' by letter.
    static constexpr int symbol(char letter) { return (int('s') << 24) | (int('y') << 16) | (int('m') << 8) | int(letter); }

    /// A drawing of `set`, which must belong to `plot`.
    DataSetPainter(const PlotArray &set, const PlotHeader &plot);

    /// First pass: bars and the curve.
    void strokeFirst(QPainter &painter) const;
    /// Second pass: error bars or statistics, then symbols.
    void strokeSecond(QPainter &painter) const;
    /// The fill of a closed symbol or bar path with `color`: plain, or the set's hatch pattern.
    void fillSymbol(QPainter &painter, const QPainterPath &path, const QColor &color) const;

    /// The symbol outline around the origin for a symbol code and size (y up); empty for none
    /// and bars. `grow` receives how far it reaches from its centre.
    static QPainterPath symbolPath(int code, double size, double *grow);
    /// The symbol is only stroked.
    static bool isOpenSymbol(int code) { return code == symbol('K') || code == symbol('L'); }
    /// The hatch lines of a pattern for a path's bounds: line `n` lines, each a pair of points
    /// (no lines for a plain fill, a spacing of 0 or a box too small to hold lines).
    static std::vector<QLineF> hatchLines(int pattern, const QRectF &bounds, double symbolSize, double spacing,
                                          double drawnSize, double lineWidth);

private:
    void strokeBars(QPainter &painter) const;
    void strokeCurve(QPainter &painter) const;
    /// Saves the state, clips to the plot rectangle and sets the error-bar pen.
    void beginErrorBars(QPainter &painter) const;
    void strokeErrorBars(QPainter &painter) const;
    void strokeDeviations(QPainter &painter) const;
    void strokeBoxes(QPainter &painter) const;
    void strokeOutliers(QPainter &painter, double meanX, const std::vector<double> &values) const;
    void strokeSymbols(QPainter &painter) const;
    bool drawSymbolSprites(QPainter &painter, const QPainterPath &path, const QRectF &clip) const;
    void paintSymbol(QPainter &painter, const QPainterPath &path) const;

    const PlotArray &m_set;
    const PlotHeader &m_plot;
    PlotHeader::PixelMap m_map;
    const std::vector<double> *m_x;
    const std::vector<double> *m_y;
    /// Drawn symbol size, symbol line width, curve line width, error-bar size and width.
    double m_m, m_sw, m_lw, m_e, m_ew;
};
