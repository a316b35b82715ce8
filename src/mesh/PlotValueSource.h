// What the value loaders of the mesh and particle model need of the window or document they
// load for: the quantity and how to compute it, and where the computed range goes.
#pragma once

#include "mesh/PlotType.h"

#include <QString>
#include <QtGlobal>

class PlotDrawingContext;
class ResultsDocument;

/// The notification, with the results document as object, posted after another archive step of
/// that document was read; every plot window of the document reloads.
inline constexpr char ChangePlotDataNotification[] = "ChangePlotData";

/// Read from loader threads while the main thread may run, so an implementation holds plain
/// values; only setDataMin and setDataMax may touch the window, and only on the main thread.
class PlotValueSource
{
public:
    virtual ~PlotValueSource() = default;

    /// The PlotComponent to compute.
    virtual qint32 plotComp() const = 0;
    virtual PlotType plotType() const = 0;
    /// The rotation of tensor and vector components, in degrees.
    virtual double stressAngle() const = 0;
    /// The expression of the expression components (35 for particles, 1022 for the mesh).
    virtual QString expression() const = 0;
    /// The window's drawing context, from which particle outlines read the view's options.
    virtual PlotDrawingContext *plotView() const = 0;
    /// Applies the window's fixed or carried-over range to a freshly computed one: user limits
    /// replace both ends; a carried-over range of the same component only widens.
    virtual void adjustRangeFor(qint32 component, double &minimum, double &maximum) const = 0;
    /// The component whose range carries over from archive to archive; -1 for none.
    virtual qint32 rangeComp() const = 0;
    virtual void setRangeComp(qint32 component) = 0;
    /// The range in use; the colour key is refreshed only when called on the main thread.
    virtual void setDataMin(double minimum) = 0;
    virtual void setDataMax(double maximum) = 0;
    /// Recolours every element's sub-elements or every material point from the stored range.
    virtual void setSpectrum(ResultsDocument *document) = 0;
};
