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
    // The image stays from paint to paint: a playing movie paints every frame into the same one.
    const QRect dirty = event->rect();
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = dirty.size() * ratio;
    if (m_paintImage.size() != pixels || m_paintImage.devicePixelRatio() != ratio) {
        m_paintImage = QImage(pixels, QImage::Format_RGB32);
        if (m_paintImage.isNull())
            return;
        m_paintImage.setDevicePixelRatio(ratio);
    }
    {
        QPainter painter(&m_paintImage);
        painter.translate(-QPointF(dirty.topLeft()));
        paintView(painter, QRectF(dirty));
    }
    QPainter painter(this);
    painter.drawImage(dirty.topLeft(), m_paintImage);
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
