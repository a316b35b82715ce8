/*
 * Keeps a text as consecutive runs and addresses characters by their index in the joined string.
 * Edits walk the runs to find the place, splitting or dropping runs as needed. Measuring and
 * drawing add up the same advance widths, so the drawn text is as wide as size() says, while the
 * height, ascent and descent come from the base font alone and do not change with script runs.
 */
#include "xyplot/AttributedText.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

AttributedText::AttributedText(const QString &text, const QFont &font, const QColor &color)
    : m_baseFont(font)
{
    m_runs.push_back(Run{text, font, color, 0});
}

QString AttributedText::string() const
{
    QString all;
    for (const Run &run : m_runs)
        all += run.text;
    return all;
}

void AttributedText::removeCharacter(int index)
{
    for (auto it = m_runs.begin(); it != m_runs.end(); ++it) {
        if (index < it->text.size()) {
            it->text.remove(index, 1);
            // The last run stays even when empty, so its font and colour survive. Erasing
            // invalidates the iterator, which is harmless only because the method returns right
            // after.
            if (it->text.isEmpty() && m_runs.size() > 1)
                m_runs.erase(it);
            return;
        }
        // Makes the index relative to the next run: with runs of 3 and 4 characters, index 5
        // becomes 2 in the second. An index past the end removes nothing.
        index -= int(it->text.size());
    }
}

void AttributedText::setScript(int start, int length, const QFont &scriptFont, int superscript)
{
    if (length <= 0)
        return;
    std::vector<Run> result;
    int position = 0;
    const int end = start + length;
    for (const Run &run : m_runs) {
        const int runStart = position;
        const int runEnd = position + int(run.text.size());
        position = runEnd;
        // Cuts the range to this run. For a run over 0 to 5 and a range of 2 to 4, a is 2 and b is
        // 4, which gives the pieces 0-2, 2-4 and 4-5; a run outside the range gets a equal to b
        // and is kept whole.
        const int a = std::clamp(start, runStart, runEnd);
        const int b = std::clamp(end, runStart, runEnd);
        if (a >= b) {
            result.push_back(run);
            continue;
        }
        if (a > runStart)
            result.push_back(Run{run.text.mid(0, a - runStart), run.font, run.color, run.superscript});
        // Only the font and the raising change; the colour stays that of the run.
        result.push_back(Run{run.text.mid(a - runStart, b - a), scriptFont, run.color, superscript});
        if (b < runEnd)
            result.push_back(Run{run.text.mid(b - runStart), run.font, run.color, run.superscript});
    }
    m_runs = std::move(result);
}

QSizeF AttributedText::size() const
{
    double width = 0;
    for (const Run &run : m_runs)
        width += QFontMetricsF(run.font).horizontalAdvance(run.text);
    return QSizeF(width, QFontMetricsF(m_baseFont).height());
}

double AttributedText::ascender() const
{
    return QFontMetricsF(m_baseFont).ascent();
}

double AttributedText::descender() const
{
    // Qt reports the descent as a positive distance, so the sign is turned here.
    return -QFontMetricsF(m_baseFont).descent();
}

void AttributedText::draw(QPainter &painter, const QPointF &lowerLeft) const
{
    const QFontMetricsF base(m_baseFont);
    painter.save();
    // The plot's view units have y up; text is drawn upright in a local flip.
    painter.translate(lowerLeft);
    painter.scale(1, -1);
    double x = 0;
    // After the flip y grows downwards from the lower edge, so the baseline lies one descent above
    // it, at -3 for a descent of 3.
    const double baseline = -base.descent();
    for (const Run &run : m_runs) {
        const QFontMetricsF metrics(run.font);
        double shift = 0;
        // Negative shifts go up here: with an ascent of 10 a raised run moves up by 4, and with a
        // descent of 3 a lowered one moves down by 2.4.
        if (run.superscript > 0)
            shift = -base.ascent() * 0.4;
        else if (run.superscript < 0)
            shift = base.descent() * 0.8;
        painter.setFont(run.font);
        painter.setPen(run.color);
        painter.drawText(QPointF(x, baseline + shift), run.text);
        x += metrics.horizontalAdvance(run.text);
    }
    painter.restore();
}
