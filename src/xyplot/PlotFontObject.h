// The base of every plot object that draws text: a font whose size is kept relative to the view
// diagonal, and the "^" / "_" script markup of labels turned into attributed text.
#pragma once

#include "xyplot/AttributedText.h"
#include "xyplot/PlotObject.h"

#include <QFont>

#include <optional>

class PlotFontObject : public PlotObject
{
public:
    /// The view diagonal at which a font is drawn at its stored size.
    static constexpr float ReferenceDiagonal = 700.0f;

    /// defaultInit: the base, then "Helvetica" at 18 points.
    explicit PlotFontObject(int kind);

    /// Colour and font from the user defaults named; the font's size becomes `fontSize`.
    void pickDefaultFont(const QString &fontKey, const QString &colorKey);

    /// The font; its own size is not the drawing size.
    const QFont &font() const { return m_font; }
    /// The size at a view diagonal of 700 points.
    float fontSize() const { return m_fontSize; }
    /// Undoable and posted; none stands for "Helvetica" at 18 points.
    void setFont(const std::optional<QFont> &font);
    /// Undoable: the size, then the font converted to it.
    void setFontSize(float size);
    /// The family name as requested, so that files round-trip whatever font the system substitutes.
    QString fontName() const { return m_font.family(); }
    /// The font of that family at the current size; an empty name gives "Helvetica" 18.
    void setFontName(const QString &name);
    /// 0 plain, 1 italic, 2 bold, 3 bold italic.
    int fontStyle() const;
    /// Adds the traits of 1 to 3 (never removes any); not undoable, not posted.
    void setFontStyle(int style);

    /// The font at drawing size: `fontSize` × view diagonal / 700.
    QFont getFont() const;
    /// The script font: 0.7 of the drawing size.
    QFont getScriptFont() const;
    /// The label markup of `text` as attributed runs.
    AttributedText attributedForm(const QString &text) const;
    /// Inspector font buttons: asks the document to show the font panel for this object.
    void getFontPanel();

    /// "#setFont" family, style and size, then the base's line.
    QString textRepresentation(int version, bool classLabel) const override;
    /// "#setFont" family[,style],size; others to the base.
    void setCommand(const QString &word, const QString &argument) override;

    /// "Helvetica" at 18 points.
    static QFont defaultFont();

private:
    /// The font at a point size.
    QFont fontOfSize(float size) const;
    /// The object's font; its own point size is not used for drawing.
    QFont m_font;
    /// The size in points at a view diagonal of 700 points.
    float m_fontSize = 18;
};
