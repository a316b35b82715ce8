#include "platform/window/ColorWell.h"

#include <QColorDialog>

ColorWell::ColorWell(QWidget *parent)
    : QPushButton(parent)
{
    setFixedSize(44, 24);
    connect(this, &QPushButton::clicked, this, &ColorWell::pickWithDialog);
}

void ColorWell::setColor(const QColor &color)
{
    m_color = color;
    // Only the well itself: a style sheet without a selector would colour the colour dialog,
    // its child, as well (black on black for the default line colour).
    setStyleSheet(QStringLiteral("ColorWell { background-color: %1; border: 1px solid gray; }").arg(color.name()));
}

void ColorWell::chooseColor(const QColor &color)
{
    setColor(color);
    emit colorChanged(color);
}

void ColorWell::pickWithDialog()
{
    const QColor chosen = QColorDialog::getColor(m_color, this);
    if (chosen.isValid())
        chooseColor(chosen);
}
