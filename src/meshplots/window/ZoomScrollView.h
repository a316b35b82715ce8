// The scroll view around the 2D plot view, with the window's zoom pop-up and Ctrl-click zoom
// (Ctrl stands for the Command key): the view's size is its base size times the zoom.
#pragma once

#include <QComboBox>
#include <QPointer>
#include <QScrollArea>

class MeshPlotView;

class ZoomScrollView : public QScrollArea
{
    Q_OBJECT
public:
    explicit ZoomScrollView(QWidget *parent = nullptr);

    /// Puts the plot view in as document view at the base size ("Movie Width" by "Movie Height").
    void setPlotView(MeshPlotView *view, const QSize &baseSize);
    MeshPlotView *subView() const { return m_subView; }
    /// The pop-up whose items carry the zoom in percent as data; not owned.
    void setZoomButton(QComboBox *button);
    QComboBox *zoomButton() const { return m_zoomButton; }
    double scaleFactor() const { return m_scaleFactor; }
    /// Zooms to `factor` (1 = 100 %), keeping `anchor` (a point of the visible area, in view
    /// pixels at the old zoom) at the centre as far as the edges allow; no anchor: the centre.
    void setScaleFactor(double factor, std::optional<QPointF> anchor = std::nullopt);
    /// The pop-up selects the item of `percent` and the view zooms to it about `point` (view
    /// pixels at the current zoom).
    void setZoomFactor(int percent, const QPointF &point);
    /// Ctrl-click at `point` (view pixels): the next zoom item, or the previous one with Alt;
    /// a beep beyond the ends.
    void commandClick(const QPointF &point, bool previous);
    /// Whether the view scrolls while its scroll bars are dragged (off for slow views).
    void setDynamicScrolling(bool on) { m_dynamicScrolling = on; }
    bool dynamicScrolling() const { return m_dynamicScrolling; }

    /// Zooms to the largest offered percentage at which the whole view fits the visible area
    /// (the smallest one when none does); answers how much more room the view needs at it.
    QSize zoomToFit();
    /// The zoom percentages offered.
    static QList<int> zoomPercentages();

private:
    void changeZoom(int index);

    QPointer<MeshPlotView> m_subView;
    QPointer<QComboBox> m_zoomButton;
    QSize m_baseSize;
    double m_scaleFactor = 1.0;
    bool m_dynamicScrolling = true;
};
