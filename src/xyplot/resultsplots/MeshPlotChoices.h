// The choices of the mesh x-y plot option sheet without its window: the quantity menus of MPM
// and FEA results, the line-kind menu with its tool tips, the contour, band, crack and archive
// options, the request options that set them, and the last values every new sheet starts from.
#pragma once

#include "xyplot/resultsplots/MeshPlotJob.h"
#include "xyplot/resultsplots/PlotRequestProperties.h"
#include "xyplot/resultsplots/TimePlotChoices.h"

#include <QList>
#include <QString>
#include <QStringList>

class ResultsDocument;

class MeshPlotChoices
{
public:
    using MenuItem = TimePlotChoices::MenuItem;

    /// The quantity menus of mesh plots, in menu order (separators have tag 0).
    static const QList<MenuItem> &mpmQuantityMenu();
    static const QList<MenuItem> &feaQuantityMenu();
    /// The quantity items plotted per crack; the sheet then asks for a crack number only.
    static bool isCrackItem(int tag);

    /// The line-kind menu for the results: all seven kinds for 2D MPM results ("r =" and "z ="
    /// first for axisymmetric ones), the four contour kinds for FEA results, the particle
    /// kinds and the histogram for 3D results.
    static QStringList lineKindItems(const ResultsDocument &doc);
    /// The tool tip of the line-kind menu and the contour field for a menu position.
    static QString lineKindTip(int position, const ResultsDocument &doc);
    /// The archive after stepping `delta` from `value` among 1 to `count`, wrapping at the ends.
    static int steppedArchive(int value, int delta, int count);

    /// Starts from the last values of any mesh sheet of this process.
    MeshPlotChoices();

    /// The request setters of the mesh sheet by lower-case key ("variable", "contour", ...).
    PlotRequestProperties::Setters setters();

    /// The sheet opens for `doc`: the line-kind position is made one of its menu, and the
    /// archive the slider shows is chosen (1-based; 0 without archives).
    void open(const ResultsDocument &doc);
    /// The quantity tag the sheet starts from: the last one of the results' kind.
    int lastComponent(bool mpm) const;
    /// The sheet plots: its values become the last values of the process.
    void save(bool mpm, int component, double sheetAngle, int tensorPosition, int vectorPosition);
    /// The last component positions and angle, with which the menus open.
    static int lastTensorPosition();
    static int lastVectorPosition();
    static double lastAngle();
    /// A new contour for later sheets.
    static void setLast2DContour(const QString &contour);

    /// What the request reads, the line kind counted from 4 for 3D results.
    MeshPlotSheetValues sheetValues(bool is3D) const;

    /// The position in the line-kind menu.
    int functionVariable = 0;
    QString contour;
    double contourRange = 0.0;
    int crackNumber = 1;
    double angle = 0.0;
    /// The 1-based archive the slider shows.
    int archive = 0;
    /// The 1-based archive asked for by "archive"; -1 when none.
    int firstArchive = -1;

    /// Back to the start-up values (tests).
    static void resetLastValues();
};
