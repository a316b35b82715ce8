// A free text label anchored at a point in data units: dragged, nudged, copied, transformed
// with the data of all plots and scripted.
#pragma once

#include "xyplot/PlotLabels.h"

#include <QList>
#include <QPointF>

#include <memory>

class PlotText : public PlotLabels
{
public:
    /// The private clipboard type of a text label.
    static const QString PasteboardType;

    /// initWithLabel: kind 4, font and colour from "Plot text font" and "Plot text color".
    explicit PlotText(const QString &label);

    /// The anchor in data units.
    const QPointF &pt() const { return m_pt; }
    /// Undoable; posts "WzPlotTextDragged".
    void setPt(const QPointF &point);
    /// The anchor's view point minus the mouse's when the drag started.
    const QPointF &dragOffset() const { return m_dragOffset; }
    /// Moves the anchor by a distance in view units (nudge keys).
    void moveFrom(const QPointF &fromViewPoint, const QPointF &toViewPoint);
    /// A new label with the same text, font, colour and anchor.
    std::shared_ptr<PlotText> copy() const;

    /// Scripting: the anchor as two single-precision numbers.
    QList<double> centerPt() const;
    /// Scripting: x from the first entry, y from the second when present.
    void setCenterPt(const QList<double> &point);
    /// Scripting: the label's size in data units.
    QList<double> textSize() const;

    /// The text's box, centred on the anchor.
    QRectF bounds() const override;
    /// Draws the current label centred on the anchor.
    void stroke(QPainter &painter) override;
    /// A dashed box round the label.
    void showSelected(QPainter &painter, bool windowIsMain) override;
    /// 1 inside the box.
    int objectContainsPoint(const QPointF &viewPoint) const override;
    /// A label keeps its anchor inside the automatic limits.
    bool changesRange() const override;
    /// Moves the anchor with a transform of all plots; a single data set's leaves it.
    QString transform(int axis, int code, const QString &constant, int otherId, bool all) override;
    /// The anchor's coordinates exchanged (undoable).
    void swapXandY() override;
    /// The label's text in the private type and as plain text.
    void copyObject(QMimeData &data) override;
    /// Notes the drag offset and copies the label into the drag data.
    int beginDrag(const QPointF &mouseViewPoint, QMimeData &data) override;
    /// The anchor as the extent.
    PlotRange plotRange() override;
    /// 3: the object page.
    int tabIndex() const override;
    /// Labels change place in the drawing order.
    bool isMoveable() const override;
    /// Labels move with the arrow keys.
    bool isNudgeable() const override;
    /// "#setPoint", then the title lines.
    QString textRepresentation(int version, bool classLabel) const override;
    /// "#setPoint"; others to the title.
    void setCommand(const QString &word, const QString &argument) override;

private:
    /// The anchor in view units.
    QPointF anchorViewPoint() const;
    /// The anchor in data units; the text is centred on it.
    QPointF m_pt;
    /// The anchor's view point minus the mouse's at the start of a drag.
    QPointF m_dragOffset;
};
