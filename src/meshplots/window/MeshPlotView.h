// The 2D plot view of a mesh plot window: a widget that paints the results document through its
// MeshPlotCanvas, sized by the zoom of its ZoomScrollView, and thinned while its window is
// being resized.
#pragma once

#include "meshplots/MeshPlotCanvas.h"

#include <QImage>
#include <QTimer>
#include <QWidget>

class MovieController;
class ZoomScrollView;

class MeshPlotView : public QWidget, public MeshPlotCanvas
{
    Q_OBJECT
public:
    explicit MeshPlotView(QWidget *parent = nullptr);

    MovieController *movieCtrl() const { return m_movieCtrl; }
    void setMovieCtrl(MovieController *controller) { m_movieCtrl = controller; }
    /// The scroll view the view is the document view of; null outside one.
    ZoomScrollView *scrollView() const;
    /// The visible part of the view, in view pixels.
    QRect plotVisibleRect() const;
    /// Fits the displaced mesh into the view's size at 100 % zoom and redraws.
    void getRangeAndScaleView();
    /// Redraws when a type 1 view clips its contours to the particles.
    void reloadIfClipped();
    void selectionChanged() { update(); }
    /// Counts a resize of the window: the drawing thins until 200 ms pass without another.
    void noteLiveResize();
    /// The picture the last paint drew (its part of the view), for tests.
    const QImage &lastPaint() const { return m_paintImage; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    MovieController *m_movieCtrl = nullptr;
    QTimer m_liveResizeEnd;
    /// What the last paint drew into, kept for the next one of its size.
    QImage m_paintImage;
};
