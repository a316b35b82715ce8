// Colours as text in plot files, data table rows and scripts: one of seventeen names, or a
// quoted tuple of four components; reading is lenient and never fails.
#pragma once

#include <QColor>
#include <QString>

class ColorStrings
{
public:
    /// "(r g b a)" with four decimals each, without quotes.
    static QString colorAsRGBAString(const QColor &color);
    /// The name of the first named colour with the same tuple text, else the tuple in double quotes.
    static QString colorAsString(const QColor &color);
    /// The colour of a name (any case) or of up to four numbers; black when nothing is readable.
    static QColor colorFromString(const QString &text);
    /// colorFromString after every underscore became a blank, so a tuple can be one word.
    static QColor colorFromStringWz(const QString &text);
};
