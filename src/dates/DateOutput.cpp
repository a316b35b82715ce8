/*
 * Writes dates and date phrases as Mac Roman text and gives a short year label for a phrase. A
 * phrase is first broken into five pieces (qualifier, first date, conjunction, second date,
 * comment), which are either joined into one text or handed out as they are. Each date runs
 * through a small format interpreter that holds literal text back until a component follows it.
 * The style decides between words and symbols and their letter case. Formatting also stores its
 * result in the date or phrase, so those arguments are changed; the year label changes nothing.
 */
#include "dates/DateOutput.h"

#include "dates/DateSettings.h"

#include <cstdio>

namespace {

// Both tables are indexed by code - DateWordFROM, so their order has to follow the word codes.
constexpr const char *kWords[10] = {"FROM", "TO", "BEF", "ABT", "AFT", "EST", "BET", "CAL", "INT", "AND"};
// 0xD0 and 0xD1 are the Mac Roman en and em dash. The parser reads them back as TO and AND, so the
// two sides must change together.
constexpr const char *kSymbols[10] = {"FROM", "\xD0", "<", "c", ">", "EST", "BET", "CAL", "INT", "\xD1"};

bool isUpper(char c) { return c >= 'A' && c <= 'Z'; }
char lower(char c) { return isUpper(c) ? char(c - 'A' + 'a') : c; }

bool isSymbolicStyle(int style) { return style >= 3 && style <= 5; }

QByteArray lowered(QByteArrayView word, qsizetype from)
{
    QByteArray out = word.toByteArray();
    for (qsizetype i = from; i < out.size(); ++i)
        out[i] = lower(out[i]);
    return out;
}

void appendNumber(QByteArray &out, int value, const char *format)
{
    char buffer[16];
    const int length = std::snprintf(buffer, sizeof buffer, format, value);
    out.append(buffer, length);
}

// The stored year of a double year is the later one, so the earlier is found by stepping back
// along the era: 1750 gives "1749/50", and 44 before the common era gives "0045/44".
void appendYear(QByteArray &out, const DatePart &part)
{
    if (part.doubleYear) {
        appendNumber(out, part.year - part.eraSign, "%04d");
        out += '/';
        appendNumber(out, part.year % 100, "%02d");
    } else {
        appendNumber(out, part.year, "%04d");
    }
}

QByteArrayView escapeOf(int calendar)
{
    switch (calendar) {
    case DefaultCalendar:
    case GregorianCalendar: return "@#DGREGORIAN@";
    case JulianCalendar: return "@#DJULIAN@";
    case HebrewCalendar: return "@#DHEBREW@";
    case FrenchRepublicanCalendar: return "@#DFRENCH R@";
    default: return "@#DUNKNOWN@";
    }
}

// A phrase in a format and a style, in its pieces.
std::array<QByteArray, 5> piecesOf(DatePhrase &phrase, QByteArrayView format, int style)
{
    std::array<QByteArray, 5> pieces;
    const bool range = phrase.second.has_value();
    // In symbolic styles the dash alone tells the range, and parsing it sets FROM or BET again. A
    // FROM without a second date has no dash, so its word stays.
    const bool silentPrefix = range && isSymbolicStyle(style)
        && (phrase.qualifier == DateWordFROM || phrase.qualifier == DateWordBET);
    if (phrase.qualifier != 0 && !silentPrefix)
        pieces[0] = DateQualifierWord(phrase.qualifier, style);
    if (phrase.first)
        pieces[1] = DatePartToText(*phrase.first, format);
    if (range) {
        pieces[2] = DateQualifierWord(phrase.conjunction, style);
        pieces[3] = DatePartToText(*phrase.second, format);
    }
    pieces[4] = phrase.comment;
    return pieces;
}

} // namespace

QByteArray DateQualifierWord(int code, int style)
{
    const int index = code - DateWordFROM;
    if (index < 0 || index > 9)
        return {};
    const QByteArrayView word = isSymbolicStyle(style) ? kSymbols[index] : kWords[index];
    // Styles 0, 1 and 2 give "bef", "Bef" and "BEF". Styles 3, 4 and 5 use the symbols and differ
    // only in words that have none: "EST", "est" and "Est".
    switch (style) {
    case 0:
        return lowered(word, 0);
    case 1:
        return lowered(word, 1);
    case 4:
        return isUpper(word[0]) ? lowered(word, 0) : word.toByteArray();
    case 5:
        return isUpper(word[0]) ? lowered(word, 1) : word.toByteArray();
    default:
        return word.toByteArray();
    }
}

QByteArray DatePartToText(DatePart &part, QByteArrayView format)
{
    QByteArray out;
    QByteArray pending;   // literal text waiting for the next component
    const auto write = [&](QByteArrayView piece) {
        if (piece.isEmpty())
            return;
        // Text ahead of the first component present is discarded, which is why the blank after an
        // absent %e does not open the standard form.
        if (!out.isEmpty())
            out += pending;
        pending.clear();
        out += piece;
    };
    const int calendar = part.effectiveCalendar();
    const QByteArrayView monthWord = DateMonthWord(calendar, part.month);
    QByteArray piece;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const char c = format[i];
        // A % in last place has no directive letter and is treated as literal text.
        if (c != '%' || i + 1 == format.size()) {
            pending += c;
            continue;
        }
        const char directive = format[++i];
        piece.clear();
        switch (directive) {
        case 'd':
        case 'D':
            if (part.day != 0)
                appendNumber(piece, part.day, directive == 'd' ? "%d" : "%02d");
            break;
        case 'n':
        case 'N':
            if (part.month != 0)
                appendNumber(piece, part.month, directive == 'n' ? "%d" : "%02d");
            break;
        case 'M':
        case 'U':
            piece = monthWord.toByteArray();
            break;
        case 'm':
        case 'u':
            piece = monthWord.isEmpty() ? QByteArray() : lowered(monthWord, 1);
            break;
        case 'l':
        case 't':
            piece = lowered(monthWord, 0);
            break;
        case 'y':
        case 'Y':
            appendYear(piece, part);
            break;
        case 'B':
            if (part.eraSign < 0)
                piece = "B.C.";
            else if (calendar != HebrewCalendar)
                piece = "A.D.";
            break;
        case 'b':
            if (part.eraSign < 0)
                piece = "B.C.";
            break;
        case 'E':
            piece = escapeOf(part.calendar).toByteArray();
            break;
        case 'e':
            if (calendar == JulianCalendar)
                piece = escapeOf(calendar).toByteArray();
            break;
        case 'g':
            if (calendar != GregorianCalendar)
                piece = escapeOf(calendar).toByteArray();
            break;
        case 'c':
            // Written even at the very start, and the continue skips write, so this keeps literal
            // text that no component precedes or follows.
            out += pending;
            pending.clear();
            continue;
        default:
            piece = "%";
            break;
        }
        write(piece);
    }
    // Literal text still pending here is dropped, so separators after the last component present
    // do not appear.
    part.text = out;
    return out;
}

QByteArray DatePhraseToTextWithFormat(DatePhrase &phrase, QByteArrayView format, int style)
{
    const std::array<QByteArray, 5> pieces = piecesOf(phrase, format, style);
    QByteArray text;
    if (!pieces[0].isEmpty())
        text = pieces[0] + ' ';
    text += pieces[1];
    if (phrase.second) {
        if (isSymbolicStyle(style))
            text += pieces[2];
        else
            text += ' ' + pieces[2] + ' ';
        text += pieces[3];
    }
    // A comment without a date leaves "INT " from the qualifier, and the inner check keeps that
    // blank from being doubled.
    if (!pieces[4].isEmpty()) {
        if (!text.isEmpty() && !text.endsWith(' '))
            text += ' ';
        text += pieces[4];
    }
    phrase.text = text;
    return text;
}

QByteArray DatePhraseToText(DatePhrase &phrase)
{
    return DatePhraseToTextWithFormat(phrase, DateFormat(), DateStyle());
}

std::array<QByteArray, 5> DatePhrasePieces(DatePhrase &phrase)
{
    return piecesOf(phrase, DateFormat(), DateStyle());
}

QByteArray DatePhraseYearSummary(const DatePhrase &phrase)
{
    const DatePart *date = phrase.second ? &*phrase.second : phrase.first ? &*phrase.first : nullptr;
    if (date == nullptr || date->year <= 0)
        return "?";
    QByteArray summary;
    switch (phrase.qualifier) {
    case DateWordBEF:
    case DateWordTO:
    case DateWordBET:
        summary = "<";
        break;
    case DateWordFROM:
        // With a second date the year shown is the end of the range, hence "<"; an open FROM 1900
        // gives ">1900".
        summary = phrase.second ? "<" : ">";
        break;
    case DateWordAFT:
        summary = ">";
        break;
    case DateWordABT:
    case DateWordEST:
    case DateWordCAL:
    case DateWordINT:
        summary = "c";
        break;
    default:
        break;
    }
    appendYear(summary, *date);
    if (date->eraSign < 0)
        summary += "BC";
    return summary;
}
