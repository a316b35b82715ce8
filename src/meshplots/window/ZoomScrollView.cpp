/*
 * Zooms the plot by resizing its widget to the base size times a factor and then moving the scroll
 * bars so that a chosen point lands in the middle. The pop-up, Ctrl-clicks, the context menu and
 * fitting all end in `setScaleFactor`. Those that do not start from the pop-up select its matching
 * item first, so that it shows the zoom in use.
 */
#include "meshplots/window/ZoomScrollView.h"

#include "meshplots/window/MeshPlotView.h"

#include <QApplication>
#include <QScrollBar>

#include <algorithm>

ZoomScrollView::ZoomScrollView(QWidget *parent)
    : QScrollArea(parent)
{
    // The view's size carries the zoom, so the scroll area must not stretch it to fill the
    // viewport.
    setWidgetResizable(false);
    setFrameShape(QFrame::StyledPanel);
    setBackgroundRole(QPalette::Base);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

QList<int> ZoomScrollView::zoomPercentages()
{
    return {50, 100, 150, 200, 400, 600, 1000, 2000, 4000};
}

void ZoomScrollView::setPlotView(MeshPlotView *view, const QSize &baseSize)
{
    m_subView = view;
    m_baseSize = baseSize;
    view->resize(baseSize);
    // QScrollArea takes ownership of the widget and deletes the one it held before.
    setWidget(view);
}

void ZoomScrollView::setZoomButton(QComboBox *button)
{
    // Otherwise the earlier pop-up would go on changing the zoom.
    if (m_zoomButton)
        disconnect(m_zoomButton, nullptr, this, nullptr);
    m_zoomButton = button;
    if (!button)
        return;
    if (button->count() == 0) {
        for (int percent : zoomPercentages())
            button->addItem(QStringLiteral("%1%").arg(percent), percent);
    }
    // Rounding makes 1.5 look up 150; a zoom the pop-up lacks selects its first item. The signal
    // `activated` is emitted for user choices only, so setting the index in code does not zoom a
    // second time.
    button->setCurrentIndex(std::max(0, button->findData(int(m_scaleFactor * 100.0 + 0.5))));
    connect(button, &QComboBox::activated, this, &ZoomScrollView::changeZoom);
}

void ZoomScrollView::setScaleFactor(double factor, std::optional<QPointF> anchor)
{
    if (!m_subView || factor == m_scaleFactor || factor <= 0.0)
        return;
    // The scroll position has to be read before the resize, which can change the scroll bars'
    // ranges and values.
    const QPointF visibleOrigin(horizontalScrollBar()->value(), verticalScrollBar()->value());
    const QSizeF visible = viewport()->size();
    // The anchor in unzoomed view units.
    const QPointF point =
        (anchor ? *anchor : visibleOrigin + QPointF(visible.width() / 2.0, visible.height() / 2.0)) / m_scaleFactor;
    m_scaleFactor = factor;
    const QSize size(int(m_baseSize.width() * factor + 0.5), int(m_baseSize.height() * factor + 0.5));
    m_subView->resize(size);
    // From 100 % to 200 % with the anchor at (300, 200), the centre becomes (600, 400). In a 400
    // by 300 viewport over a 1600 by 1200 view, the bars go to 400 and 250.
    const QPointF centre = point * factor;
    auto place = [](double wanted, double documentSize, double visibleSize) {
        // The outer max gives 0 when the view is smaller than the viewport and the upper limit
        // turns negative.
        return std::max(0.0, std::min(wanted, documentSize - visibleSize));
    };
    const double x = place(centre.x() - visible.width() / 2.0, size.width(), visible.width());
    const double y = place(centre.y() - visible.height() / 2.0, size.height(), visible.height());
    horizontalScrollBar()->setValue(int(x + 0.5));
    verticalScrollBar()->setValue(int(y + 0.5));
    m_subView->update();
}

QSize ZoomScrollView::zoomToFit()
{
    if (!m_subView || m_baseSize.isEmpty())
        return {};
    // The area without scroll bars: a view that fits needs none.
    const QSize room = maximumViewportSize();
    QList<int> percents = zoomPercentages();
    if (m_zoomButton && m_zoomButton->count() > 0) {
        percents.clear();
        for (int i = 0; i < m_zoomButton->count(); ++i)
            percents.append(m_zoomButton->itemData(i).toInt());
    }
    // The loop below keeps the last percentage that fits, which is the largest only in ascending
    // order.
    std::sort(percents.begin(), percents.end());
    if (percents.isEmpty())
        return {};
    int chosen = percents.first();
    for (const int percent : percents) {
        // With a base of 800 by 600 and room for 1700 by 1000, 150 fits (1200 by 900), but 200
        // would need a height of 1200.
        if (m_baseSize.width() * percent <= room.width() * 100 && m_baseSize.height() * percent <= room.height() * 100)
            chosen = percent;
    }
    // An anchor at the origin is clamped to scroll position 0, the top left corner.
    setZoomFactor(chosen, QPointF());
    return QSize(std::max(0, m_subView->width() - room.width()), std::max(0, m_subView->height() - room.height()));
}

void ZoomScrollView::setZoomFactor(int percent, const QPointF &point)
{
    if (m_zoomButton) {
        const int index = m_zoomButton->findData(percent);
        if (index >= 0)
            m_zoomButton->setCurrentIndex(index);
    }
    setScaleFactor(percent / 100.0, point);
}

void ZoomScrollView::changeZoom(int index)
{
    if (!m_zoomButton)
        return;
    setScaleFactor(m_zoomButton->itemData(index).toInt() / 100.0);
}

void ZoomScrollView::commandClick(const QPointF &point, bool previous)
{
    if (!m_zoomButton)
        return;
    const int index = m_zoomButton->currentIndex() + (previous ? -1 : 1);
    // The index is checked before anything changes, so a click beyond either end leaves pop-up and
    // zoom as they were.
    if (index < 0 || index >= m_zoomButton->count()) {
        QApplication::beep();
        return;
    }
    m_zoomButton->setCurrentIndex(index);
    setScaleFactor(m_zoomButton->itemData(index).toInt() / 100.0, point);
}
