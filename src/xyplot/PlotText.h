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

    const QPointF &pt() const { return m_pt; }
    /// Undoable; posts "WzPlotTextDragged".
    void setPt(const QPointF &point);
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

    QRectF bounds() const override;
    void stroke(QPainter &painter) override;
    void showSelected(QPainter &painter, bool windowIsMain) override;
    int objectContainsPoint(const QPointF &viewPoint) const override;
    bool changesRange() const override;
    QString transform(int axis, int code, const QString &constant, int otherId, bool all) override;
    void swapXandY() override;
    void copyObject(QMimeData &data) override;
    int beginDrag(const QPointF &mouseViewPoint, QMimeData &data) override;
    PlotRange plotRange() override;
    int tabIndex() const override;
    bool isMoveable() const override;
    bool isNudgeable() const override;
    QString textRepresentation(int version, bool classLabel) const override;
    void setCommand(const QString &word, const QString &argument) override;

private:
    QPointF anchorViewPoint() const;
    /// The anchor in data units; the text is centred on it.
    QPointF m_pt;
    /// The anchor's view point minus the mouse's at the start of a drag.
    QPointF m_dragOffset;
};
