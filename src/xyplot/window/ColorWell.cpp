/*
 * Paints its colour as a flat icon and signals only through pick, which the dialog's result also
 * goes through.
 */
#include "xyplot/window/ColorWell.h"

#include <QColorDialog>
#include <QPixmap>

ColorWell::ColorWell(QWidget *parent)
    : QToolButton(parent)
{
    setIconSize(QSize(36, 14));
    setColor(Qt::black);
    connect(this, &QToolButton::clicked, this, &ColorWell::chooseColor);
}

void ColorWell::setColor(const QColor &color)
{
    if (color == m_color && !icon().isNull())
        return;
    m_color = color;
    QPixmap swatch(iconSize());
    // The swatch drops alpha, but m_color keeps it for the dialog and for callers.
    swatch.fill(QColor(color.red(), color.green(), color.blue()));
    setIcon(QIcon(swatch));
}

void ColorWell::pick(const QColor &color)
{
    setColor(color);
    emit colorPicked(color);
}

void ColorWell::chooseColor()
{
    const QColor chosen = QColorDialog::getColor(m_color, this, QString(), QColorDialog::ShowAlphaChannel);
    // A cancelled dialog returns an invalid colour, which must not replace the current one.
    if (chosen.isValid())
        pick(chosen);
}
