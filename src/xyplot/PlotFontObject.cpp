/*
 * Gives plot objects that draw text a font whose drawn size follows the view, and turns label
 * markup into attributed runs. getFont and getScriptFont scale m_fontSize by the header's
 * diagonal, and attributedForm builds its runs from those two fonts. Changes of family or size end
 * in setFont, which records the inverse, brings m_fontSize in line with the font and posts the
 * change.
 */
#include "xyplot/PlotFontObject.h"

#include "xyplot/PlotDefaults.h"
#include "xyplot/PlotHeader.h"
#include "xyplot/PlotNotifications.h"

#include <algorithm>

PlotFontObject::PlotFontObject(int kind)
    : PlotObject(kind)
    , m_font(defaultFont())
{
}

QFont PlotFontObject::defaultFont()
{
    QFont font(QStringLiteral("Helvetica"));
    font.setPointSizeF(18);
    return font;
}

void PlotFontObject::pickDefaultFont(const QString &fontKey, const QString &colorKey)
{
    setColor(PlotDefaults::unarchiveColor(colorKey, Qt::black));
    QFont system;
    system.setPointSizeF(12);
    m_font = PlotDefaults::unarchiveFont(fontKey, system);
    m_fontSize = float(m_font.pointSizeF());
}

void PlotFontObject::setFont(const std::optional<QFont> &font)
{
    registerInverse(&PlotFontObject::setFont, std::optional<QFont>(m_font));
    m_font = font.value_or(defaultFont());
    m_fontSize = float(m_font.pointSizeF());
    post(Wz::PlotFontChanged);
}

void PlotFontObject::setFontSize(float size)
{
    // The old size is recorded before it is overwritten. setFont then records the old font as a
    // second inverse and takes m_fontSize from the new font's point size, so a size below 0.01
    // ends up as 0.01.
    registerInverse(&PlotFontObject::setFontSize, m_fontSize);
    m_fontSize = size;
    setFont(fontOfSize(size));
}

void PlotFontObject::setFontName(const QString &name)
{
    if (name.trimmed().isEmpty()) {
        setFont(std::nullopt);
        return;
    }
    QFont font = m_font;
    font.setFamily(name.trimmed());
    setFont(font);
}

int PlotFontObject::fontStyle() const
{
    return (m_font.italic() ? 1 : 0) | (m_font.bold() ? 2 : 0);
}

void PlotFontObject::setFontStyle(int style)
{
    if (style < 1 || style > 3)
        return;
    if (style & 1)
        m_font.setItalic(true);
    if (style & 2)
        m_font.setBold(true);
}

QFont PlotFontObject::fontOfSize(float size) const
{
    QFont font = m_font;
    // A font cannot be drawn at size 0; a view without size draws nothing readable anyway.
    font.setPointSizeF(std::max(size, 0.01f));
    return font;
}

QFont PlotFontObject::getFont() const
{
    // Without a header the diagonal counts as 0, and fontOfSize raises the result to 0.01. With
    // one, a stored size of 18 at a diagonal of 350 gives 18 × 350 / 700 = 9 points.
    const float diagonal = header() ? header()->diagonal() : 0.0f;
    return fontOfSize(m_fontSize * diagonal / ReferenceDiagonal);
}

QFont PlotFontObject::getScriptFont() const
{
    const float diagonal = header() ? header()->diagonal() : 0.0f;
    return fontOfSize(m_fontSize * 0.7f * diagonal / ReferenceDiagonal);
}

AttributedText PlotFontObject::attributedForm(const QString &text) const
{
    AttributedText result(text, getFont(), color());
    const QFont script = getScriptFont();
    // The scan indexes the original text while result shrinks with every deletion, so subtracting
    // removed converts one position into the other. For "x_{ij}" the marker goes at 1, the opening
    // brace at 2 - 1 = 1, the script run starts at 3 - 2 = 1 with length 2, and the closing brace
    // goes at 5 - 2 = 3, leaving "xij".
    int removed = 0;
    int i = 0;
    const int length = int(text.size());
    while (i < length) {
        const QChar marker = text[i];
        if (marker != u'^' && marker != u'_') {
            ++i;
            continue;
        }
        result.removeCharacter(i - removed);
        ++removed;
        if (i + 1 >= length)
            break;
        if (text[i + 1] == marker) {
            // A doubled marker stands for itself.
            i += 2;
            continue;
        }
        int start = i + 1;
        int runLength = 1;
        int resume = start + 1;
        if (text[start] == u'{') {
            result.removeCharacter(start - removed);
            ++removed;
            // The first closing brace ends the run, so braces do not nest, and markers between
            // them stay plain characters because the scan resumes behind the brace.
            const int close = int(text.indexOf(u'}', start + 1));
            if (close >= 0) {
                runLength = close - start - 1;
                resume = close + 1;
                result.setScript(start + 1 - removed, runLength, script, marker == u'^' ? 1 : -1);
                result.removeCharacter(close - removed);
                ++removed;
            } else {
                runLength = length - start - 1;
                resume = length;
                result.setScript(start + 1 - removed, runLength, script, marker == u'^' ? 1 : -1);
            }
        } else {
            result.setScript(start - removed, runLength, script, marker == u'^' ? 1 : -1);
        }
        i = resume;
    }
    return result;
}

void PlotFontObject::getFontPanel()
{
    post(Wz::FontPanelForObject);
}

QString PlotFontObject::textRepresentation(int version, bool) const
{
    return QStringLiteral("#setFont\t%1,%2,%3\n").arg(fontName(), QString::number(fontStyle()), fileNumber(m_fontSize))
        + PlotObject::textRepresentation(version, false);
}

void PlotFontObject::setCommand(const QString &word, const QString &argument)
{
    if (word != u"#setFont") {
        PlotObject::setCommand(word, argument);
        return;
    }
    // "#setFont" family[,style],size: a style is present only with three fields.
    const QStringList fields = argument.split(u',');
    // The family comes first because an empty one resets the whole font to "Helvetica" 18, which
    // would wipe out a style or size set earlier. The size comes last and copies m_font with the
    // style already in it.
    setFontName(fields.value(0));
    if (fields.size() >= 3) {
        setFontStyle(fields[1].trimmed().toInt());
        setFontSize(fields[2].trimmed().toFloat());
    } else if (fields.size() == 2) {
        setFontSize(fields[1].trimmed().toFloat());
    }
}
