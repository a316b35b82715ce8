// Text in runs of attributes (font, colour, raised or lowered), as plot labels draw it: measured
// and drawn run by run with the fonts of the runs.
#pragma once

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include <vector>

class QPainter;

class AttributedText
{
public:
    /// One stretch of text with its attributes.
    struct Run
    {
        /// The characters.
        QString text;
        /// Their font at drawing size.
        QFont font;
        /// Their colour.
        QColor color;
        /// 1 raised, -1 lowered, 0 on the baseline.
        int superscript = 0;
    };

    /// An empty text.
    AttributedText() = default;
    /// The whole text in one run.
    AttributedText(const QString &text, const QFont &font, const QColor &color);

    /// The runs in order.
    const std::vector<Run> &runs() const { return m_runs; }
    /// The characters of all runs.
    QString string() const;
    /// The base font: that of the first run.
    const QFont &baseFont() const { return m_baseFont; }

    /// Gives the characters from `start` (of `string()`) for `length` characters the attributes
    /// of a script run, splitting runs where needed.
    void setScript(int start, int length, const QFont &scriptFont, int superscript);
    /// Removes one character of `string()`.
    void removeCharacter(int index);

    /// Width and height in view units; the height is that of the base font.
    QSizeF size() const;
    /// The base font's ascent and descent (descent negative, as the plot code uses it).
    double ascender() const;
    /// The base font's descent, negative.
    double descender() const;
    /// Draws with its lower left corner at `lowerLeft` in a painter whose y axis points up.
    void draw(QPainter &painter, const QPointF &lowerLeft) const;

private:
    /// The runs in order; adjacent runs may share attributes.
    std::vector<Run> m_runs;
    /// The font of the whole text before any script run.
    QFont m_baseFont;
};
