// The argument of a colour setter: a colour, or a colour text read with ColorStrings.
#pragma once

#include "xyplot/ColorStrings.h"

#include <QColor>
#include <QString>

class ColorOrText
{
public:
    ColorOrText(const QColor &color) : m_color(color) {}
    ColorOrText(Qt::GlobalColor color) : m_color(color) {}
    ColorOrText(const QString &text) : m_color(ColorStrings::colorFromStringWz(text)) {}
    ColorOrText(const char *text) : ColorOrText(QString::fromUtf8(text)) {}

    /// The colour meant.
    const QColor &color() const { return m_color; }
    operator const QColor &() const { return m_color; }

private:
    /// The colour, already read from the text when one was given.
    QColor m_color;
};
