/*
 * Turns a table cell into a decimal year by parsing it as a date phrase, moving it to the
 * Gregorian calendar and adding the elapsed days as a fraction. Numeric dates depend on a shared
 * day and month order. The other half derives that order from a locale's format, so it has to be
 * set before cells are read.
 */
#include "dates/DateCells.h"

#include "dates/CalendarConversions.h"
#include "dates/DatePhraseParser.h"
#include "dates/MacRomanText.h"

#include <QLocale>

namespace {

constexpr int kDaysBeforeMonth[13] = {0, 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

} // namespace

double DateCellToYears(QStringView cell, bool *isDate)
{
    if (isDate)
        *isDate = false;
    const QByteArray text = ToMacRoman(cell);
    DatePhrase phrase;
    if (ParseDatePhrase(phrase, text, 0) != 0)
        return 0.0;
    // A cell that holds only a comment parses without error but has no first date.
    if (!ConvertDatePhrase(phrase, GregorianCalendar) || !phrase.first)
        return 0.0;
    const DatePart &date = *phrase.first;
    // A date without a month counts from the start of its year, as one without a day counts
    // from the start of its month.
    const int month = date.month >= 1 && date.month <= 12 ? date.month : 0;
    if (isDate)
        *isDate = true;
    // 15 March 1850 gives 1850 + (59 + 15) / 365, about 1850.203. In 44 BC the fraction is added
    // to -44, so later days still give larger values.
    return date.signedYear() + (kDaysBeforeMonth[month] + date.day) / 365.0;
}

bool DayBeforeMonthInDateFormat(QStringView format)
{
    qsizetype dayAt = -1;
    qsizetype monthAt = -1;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format[i];
        if (c == u'\'') {
            // Quoted literal text; '' inside it is a quote.
            ++i;
            while (i < format.size()) {
                if (format[i] == u'\'' && (i + 1 >= format.size() || format[i + 1] != u'\''))
                    break;
                i += format[i] == u'\'' ? 2 : 1;
            }
            ++i;
            continue;
        }
        qsizetype run = 1;
        while (i + run < format.size() && format[i + run] == c)
            ++run;
        // Three or more d are a weekday name and must not set the position: in "dddd, d MMMM" the
        // day is found at index 6.
        if (c == u'd' && run <= 2 && dayAt < 0)
            dayAt = i;
        else if (c == u'M' && monthAt < 0)
            monthAt = i;
        i += run;
    }
    return dayAt >= 0 && monthAt >= 0 && dayAt < monthAt;
}

void SetDayBeforeMonth(const QLocale &locale)
{
    SetDayBeforeMonth(DayBeforeMonthInDateFormat(locale.dateFormat(QLocale::ShortFormat)));
}
