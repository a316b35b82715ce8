// The 2D view the mesh plot windows use: live read-outs of the element, node, particle and
// value under the mouse, a context menu that opens x-y plots through the line under the click
// and zooms, and the crop-rectangle drag.
#pragma once

#include "meshplots/window/MeshPlotView.h"

#include <QLabel>
#include <QPointer>

class QMenu;

class TrackingGraphView : public MeshPlotView
{
    Q_OBJECT
public:
    explicit TrackingGraphView(QWidget *parent = nullptr);

    /// The read-out fields (in the toolbar's position and mesh-info items); not owned.
    void setReadouts(QLabel *elemCell, QLabel *nodeCell, QLabel *xCell, QLabel *yCell, QLabel *matptCell,
                     QLabel *zCell);
    bool disableMoves() const { return m_disableMoves; }
    void setDisableMoves(bool off) { m_disableMoves = off; }
    void setClickPt(const QPointF &point) { m_clickPt = point; }
    qint64 currentElem() const { return m_currentElem; }

    /// The read-outs for a point in model units (what a mouse move there shows).
    void trackPoint(const QPointF &model);
    /// The context menu for a click at a point in view pixels; the caller owns it.
    QMenu *menuForPoint(const QPointF &pixels);
    /// The context menu's zoom items: zooms the scroll view about the last click.
    void changeZoom(int percent);

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    /// The view under the mouse takes the keys, so the arrows step the movie.
    void enterEvent(QEnterEvent *event) override;
    /// Keys go to the window, not to the scroll view (which would scroll by the arrows).
    void keyPressEvent(QKeyEvent *event) override;

private:
    void setText(QLabel *label, const QString &text);
    bool tracking() const { return selectionMarker().trackingMode() != CropMarker::Idle; }

    QPointer<QLabel> m_elemCell, m_nodeCell, m_xCell, m_yCell, m_matptCell, m_zCell;
    qint64 m_currentElem = -1;
    QPointF m_clickPt;
    bool m_disableMoves = false;
    bool m_dragging = false;
};
