/*
 * Converts colours to text and back, with one name table serving both directions. Writing compares
 * colours by their four-decimal text, so a colour that rounds to a named one gets the name.
 * Reading peels off quotes, then brackets, looks for a name and finally takes the words as
 * numbers; unreadable parts become 0 instead of an error.
 */
#include "xyplot/ColorStrings.h"

#include "language/StringHelpers.h"

#include <QHash>

#include <algorithm>
#include <cstdlib>

namespace {

// One row of the name table, with components from 0 to 1.
struct NamedColor
{
    const char *name;
    double r, g, b, a;
};

// The order in which names are tried when writing.
const NamedColor kNamedColors[] = {
    {"black", 0, 0, 0, 1},
    {"white", 1, 1, 1, 1},
    {"red", 1, 0, 0, 1},
    {"blue", 0, 0, 1, 1},
    {"green", 0, 1, 0, 1},
    {"brown", 0.6, 0.4, 0.2, 1},
    {"cyan", 0, 1, 1, 1},
    {"darkGray", 1.0 / 3, 1.0 / 3, 1.0 / 3, 1},
    {"gray", 0.5, 0.5, 0.5, 1},
    {"lightGray", 2.0 / 3, 2.0 / 3, 2.0 / 3, 1},
    {"magenta", 1, 0, 1, 1},
    {"orange", 1, 0.5, 0, 1},
    {"purple", 0.5, 0, 0.5, 1},
    {"yellow", 1, 1, 0, 1},
    {"clear", 0, 0, 0, 0},
    {"darkGreen", 0, 167.0 / 255, 0, 1},
    {"maroon", 0.502, 0, 0.251, 1},
};

// Holds each component within 0 to 1, as QColor::fromRgbF treats values outside that range
// differently: 1.5 becomes 1 and -0.2 becomes 0.
QColor componentsColor(double r, double g, double b, double a)
{
    // Written so that a component that is not a number ("nan") reads as 0, as other words do.
    auto unit = [](double v) { return v > 0 ? std::min(v, 1.0) : 0.0; };
    return QColor::fromRgbF(float(unit(r)), float(unit(g)), float(unit(b)), float(unit(a)));
}

// Keyed by the name as written and by its lower-case form, so any capitalisation is found.
const QHash<QString, QColor> &namedColorTable()
{
    // Built once, on the first lookup, and shared by later calls.
    static const QHash<QString, QColor> table = [] {
        QHash<QString, QColor> t;
        for (const NamedColor &c : kNamedColors) {
            const QColor color = componentsColor(c.r, c.g, c.b, c.a);
            t.insert(QString::fromLatin1(c.name), color);
            t.insert(QString::fromLatin1(c.name).toLower(), color);
        }
        return t;
    }();
    return table;
}

// A word's leading number, 0 when it starts with none (as a lenient reader of numbers does).
double leadingNumber(const QString &word)
{
    const QByteArray bytes = word.trimmed().toLatin1();
    // strtod stops at the first character that does not fit, so "0.5," reads as 0.5 and a word
    // such as "abc" as 0.
    return std::strtod(bytes.constData(), nullptr);
}

bool enclosedBy(const QString &text, QChar open, QChar close)
{
    // The length test keeps a single quote character from counting as both its opening and its
    // closing mark.
    return text.size() >= 2 && text.front() == open && text.back() == close;
}

} // namespace

QString ColorStrings::colorAsRGBAString(const QColor &color)
{
    const QColor rgb = color.toRgb();
    return QString::asprintf("(%.4f %.4f %.4f %.4f)", rgb.redF(), rgb.greenF(), rgb.blueF(), rgb.alphaF());
}

QString ColorStrings::colorAsString(const QColor &color)
{
    const QString tuple = colorAsRGBAString(color);
    for (const NamedColor &c : kNamedColors) {
        // The table's colour takes the same route through QColor and the rounding as the given
        // one, so equal colours give equal texts. The first matching row wins.
        if (colorAsRGBAString(componentsColor(c.r, c.g, c.b, c.a)) == tuple)
            return QString::fromLatin1(c.name);
    }
    return QStringLiteral("\"%1\"").arg(tuple);
}

QColor ColorStrings::colorFromString(const QString &input)
{
    QString text = input;
    // No name is this short, but a lone digit also ends here: "1" is black, while "1 0" is read as
    // components and gives red.
    if (text.size() < 2)
        return Qt::black;
    // Quotes come off before brackets because colorAsString writes them outermost. One layer of
    // each is removed.
    if (enclosedBy(text, u'"', u'"') || enclosedBy(text, u'\'', u'\'')) {
        text = text.mid(1, text.size() - 2);
        if (text.size() < 2)
            return Qt::black;
    }
    if (enclosedBy(text, u'(', u')') || enclosedBy(text, u'[', u']') || enclosedBy(text, u'{', u'}'))
        text = text.mid(1, text.size() - 2);

    const QStringList words = zvq_notWhiteArgs(text);
    // A single word that is no name falls through to the numbers, so "0.5" becomes a half-bright
    // red.
    if (words.size() == 1) {
        const auto &table = namedColorTable();
        auto found = table.constFind(words.front());
        if (found == table.constEnd())
            found = table.constFind(words.front().toLower());
        if (found != table.constEnd())
            return *found;
    }
    if (words.isEmpty())
        return Qt::black;
    // Missing components keep these defaults, so three numbers give an opaque colour; words after
    // the fourth are ignored.
    double components[4] = {0, 0, 0, 1};
    for (int i = 0; i < 4 && i < words.size(); ++i)
        components[i] = float(leadingNumber(words[i]));
    return componentsColor(components[0], components[1], components[2], components[3]);
}

QColor ColorStrings::colorFromStringWz(const QString &text)
{
    QString blanks = text;
    // "0_0_1_1" becomes "0 0 1 1", which is blue. The names hold no underscore and are unaffected.
    blanks.replace(u'_', u' ');
    return colorFromString(blanks);
}
