/*
 * Paints a vertical colour scale and keeps text labels aligned with it. A new range arrives
 * through showLimits, directly or from the controller by way of updateLimits, and is stored,
 * written into the labels and used to place them. Painting and placing both take their geometry
 * from keyRect, so they agree at any widget size.
 */
#include "meshplots/window/PlotKeyView.h"

#include "mesh/SpectrumColor.h"
#include "meshplots/window/MovieController.h"
#include "meshplots/window/TrackingGraphView.h"

#include <QPainter>

namespace {
constexpr int KeyWidth = 24;
constexpr int Margin = 8;
} // namespace

PlotKeyView::PlotKeyView(QWidget *parent)
    : QWidget(parent)
    , m_keyMaximum(new QLabel(this))
    , m_keyMinimum(new QLabel(this))
    , m_keyZero(new QLabel(QStringLiteral("- 0"), this))
{
    for (QLabel *label : {m_keyMaximum, m_keyMinimum, m_keyZero}) {
        QFont font = label->font();
        font.setPointSizeF(9.0);
        label->setFont(font);
    }
    m_keyZero->hide();
    setMinimumSize(100, 120);
}

QRect PlotKeyView::keyRect() const
{
    return QRect(0, Margin, KeyWidth, std::max(1, height() - 2 * Margin));
}

void PlotKeyView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect key = keyRect();
    const float h = float(key.height()) / 30.0f;
    // The top of band i works out to i + 1 band heights above the key's lower edge. In a key 244
    // pixels high h is about 8.13, so band 29 starts 244 pixels up, exactly at the key's top, with
    // colour value 29 / 29 = 1.
    for (int i = 0; i < 30; ++i) {
        // Band i (0 at the bottom) overlaps the next a little, so no seam shows between them.
        const double y = key.bottom() + 1 - (i - 0.035) * h - 1.035 * h;
        painter.fillRect(QRectF(key.left(), y, key.width(), 1.035 * h), SpectrumColor(i / 29.0));
    }
    painter.setPen(QPen(Qt::black, 1.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(key).adjusted(0.5, 0.5, -0.5, -0.5));
}

void PlotKeyView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeLabels();
}

void PlotKeyView::updateLimits()
{
    if (!m_movieCtrl)
        return;
    // While moves are disabled the labels keep the range last shown; with no tracking view the
    // range is still taken over.
    if (auto *view = m_movieCtrl->trackingView(); view && view->disableMoves())
        return;
    showLimits(m_movieCtrl->dataMin(), m_movieCtrl->dataMax());
}

void PlotKeyView::showLimits(double minimum, double maximum)
{
    m_min = minimum;
    m_max = maximum;
    m_keyMaximum->setText(QString::asprintf("- %g", maximum));
    m_keyMinimum->setText(QString::asprintf("- %g", minimum));
    placeLabels();
    update();
}

void PlotKeyView::placeLabels()
{
    const QRect key = keyRect();
    const int x = key.right() + 2;
    for (QLabel *label : {m_keyMaximum, m_keyMinimum, m_keyZero})
        label->adjustSize();
    m_keyMaximum->move(x, key.top() - m_keyMaximum->height() / 2);
    m_keyMinimum->move(x, key.bottom() - m_keyMinimum->height() / 2);
    m_keyZero->hide();
    // Both tests are strict, so the divisor below is positive. For -1 to 3 the fraction is 0.25
    // and the mark sits a quarter of the way up.
    if (m_max > 0.0 && m_min < 0.0) {
        // The zero's height above the key's bottom, as a fraction of the range.
        const float fraction = float(-m_min / (m_max - m_min));
        const int y = key.bottom() - int(fraction * float(key.height()));
        m_keyZero->move(x, y - m_keyZero->height() / 2);
        m_keyZero->show();
    }
}
