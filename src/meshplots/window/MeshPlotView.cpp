#include "meshplots/window/MeshPlotView.h"

#include "meshplots/window/ZoomScrollView.h"

#include <QPaintEvent>
#include <QImage>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

MeshPlotView::MeshPlotView(QWidget *parent)
    : QWidget(parent)
{
    // An opaque view: while drawing is suspended the last picture stays on screen.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_liveResizeEnd.setSingleShot(true);
    m_liveResizeEnd.setInterval(200);
    connect(&m_liveResizeEnd, &QTimer::timeout, this, [this] {
        if (viewDidEndLiveResize())
            update();
    });
}

ZoomScrollView *MeshPlotView::scrollView() const
{
    // The view sits in the scroll area's viewport, whose parent is the scroll view.
    QWidget *viewport = parentWidget();
    return viewport ? qobject_cast<ZoomScrollView *>(viewport->parentWidget()) : nullptr;
}

QRect MeshPlotView::plotVisibleRect() const
{
    if (ZoomScrollView *scroll = scrollView()) {
        const QPoint origin(scroll->horizontalScrollBar()->value(), scroll->verticalScrollBar()->value());
        return QRect(origin, scroll->viewport()->size()).intersected(rect());
    }
    return rect();
}

void MeshPlotView::getRangeAndScaleView()
{
    double scale = 1.0;
    if (ZoomScrollView *scroll = scrollView())
        scale = scroll->scaleFactor();
    MeshPlotCanvas::getRangeAndScaleView(QSizeF(size()) / scale);
    setViewSize(QSizeF(size()));
    update();
}

void MeshPlotView::reloadIfClipped()
{
    if (plotType() == PlotMPMMesh2D && (elementOptions() & 16))
        update();
}

void MeshPlotView::noteLiveResize()
{
    setInLiveResize(true);
    m_liveResizeEnd.start();
}

void MeshPlotView::paintEvent(QPaintEvent *event)
{
    if (!drawActive())
        return;
    // The picture is painted into an image first: particles a pixel or two across are then
    // written straight into its pixels (see paintView), which a widget painter cannot do.
    const QRect dirty = event->rect();
    const qreal ratio = devicePixelRatioF();
    QImage image(dirty.size() * ratio, QImage::Format_RGB32);
    if (image.isNull())
        return;
    image.setDevicePixelRatio(ratio);
    {
        QPainter painter(&image);
        painter.translate(-QPointF(dirty.topLeft()));
        paintView(painter, QRectF(dirty));
    }
    QPainter painter(this);
    painter.drawImage(dirty.topLeft(), image);
    if (currentStepSize() == liveDrawStepSize()) {
        // A slow view stops dynamic scrolling, so scrolling does not wait for full drawings.
        if (ZoomScrollView *scroll = scrollView())
            scroll->setDynamicScrolling(liveDrawStepSize() < 2);
    }
}

void MeshPlotView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    setViewSize(QSizeF(size()));
}
