/*
 * Offers the date library as functions on text: each text is parsed into a local phrase, which is
 * then queried, converted or written out again, with Mac Roman used inside and QString outside.
 * Day-number functions skip the parser when they are given numbers. Output follows the
 * process-wide format and style unless a function fixes its own. What a text that is no date
 * yields differs by function: the parser's message, the text itself, a question mark, an empty
 * answer or 0.
 */
#include "dates/DateTextOperations.h"

#include "dates/CalendarConversions.h"
#include "dates/DateOutput.h"
#include "dates/DatePhraseParser.h"
#include "dates/DatePhraseQueries.h"
#include "dates/DateSettings.h"
#include "dates/MacRomanText.h"
#include "dates/TimeSpan.h"

#include <QCoreApplication>
#include <QDate>
#include <QLocale>
#include <QTime>

#include <limits>

namespace {

QString unknownMark() { return QCoreApplication::translate("DatePhrase", "?"); }

// Parses the text; false with the message in the phrase when it is no date.
bool parse(const QString &text, DatePhrase &phrase)
{
    // Flags of 0 leave out ExactDateFlag, so ranges and incomplete dates are accepted too.
    return ParseDatePhrase(phrase, ToMacRoman(text), 0) == 0;
}

QString standardText(DatePhrase &phrase)
{
    // Format and style are both fixed here, so the result does not depend on the user's settings.
    return FromMacRoman(DatePhraseToTextWithFormat(phrase, StandardDateFormat, 2));
}

QString reformattedText(DatePhrase &phrase)
{
    return DateStandardOutput() ? standardText(phrase) : FromMacRoman(DatePhraseToText(phrase));
}

qint64 dayOfText(const QString &text, int mode)
{
    DatePhrase phrase;
    return parse(text, phrase) ? DatePhraseJulianDay(phrase, mode) : 0;
}

void appendNumbers(QList<int> &numbers, const DatePart &date)
{
    // Adds three numbers per date; a missing day or month appears as 0.
    numbers << date.day << date.month << date.signedYear();
}

} // namespace

QString DateTextToStandard(const QString &text, bool *ok)
{
    DatePhrase phrase;
    const bool parsed = parse(text, phrase);
    if (ok)
        *ok = parsed;
    // Without ok, a caller cannot tell the message from a date.
    return parsed ? standardText(phrase) : phrase.message;
}

QString DateTextNormalized(const QString &text)
{
    DatePhrase phrase;
    return parse(text, phrase) ? FromMacRoman(DatePhraseToText(phrase)) : phrase.message;
}

QString DateTextReformatted(const QString &text)
{
    DatePhrase phrase;
    // Unreadable text comes back as it was, so user input is not replaced by an error message.
    return parse(text, phrase) ? reformattedText(phrase) : text;
}

QString DateTextWithFormat(const QString &text, const QString &format)
{
    DatePhrase phrase;
    if (!parse(text, phrase))
        return text;
    // The cut follows the conversion, so the limit counts Mac Roman bytes, as in the settings.
    const QByteArray cut = ToMacRoman(format).left(MaxDateFormatLength);
    return FromMacRoman(DatePhraseToTextWithFormat(phrase, cut, DateStyle()));
}

QStringList DateTextPieces(const QString &text)
{
    DatePhrase phrase;
    if (!parse(text, phrase))
        return {phrase.message};
    QStringList pieces;
    for (const QByteArray &piece : DatePhrasePieces(phrase))
        pieces << FromMacRoman(piece);
    return pieces;
}

QList<int> DateTextNumbers(const QString &text)
{
    DatePhrase phrase;
    // Conversion comes first, so the numbers are Gregorian whatever calendar was written. 5 JUN
    // 1990 gives 5, 6, 1990; a phrase with two dates gives six numbers.
    if (!parse(text, phrase) || !ConvertDatePhrase(phrase, GregorianCalendar) || !phrase.first)
        return {};
    QList<int> numbers;
    appendNumbers(numbers, *phrase.first);
    if (phrase.second)
        appendNumbers(numbers, *phrase.second);
    return numbers;
}

QString DateTextInCalendar(const QString &text, int calendar)
{
    DatePhrase phrase;
    if (!parse(text, phrase) || !ConvertDatePhrase(phrase, calendar))
        return {};
    return reformattedText(phrase);
}

QString DateTextYearSummary(const QString &text)
{
    DatePhrase phrase;
    if (!parse(text, phrase))
        return unknownMark();
    const QByteArray summary = DatePhraseYearSummary(phrase);
    // The bare question mark of the summary is exchanged for the translated one, so both kinds of
    // failure look alike.
    return summary == "?" ? unknownMark() : FromMacRoman(summary);
}

int DateTextWeekday(const QString &text)
{
    DatePhrase phrase;
    return parse(text, phrase) ? DatePhraseWeekday(phrase) : 0;
}

qint64 DateTextEarliestDay(const QString &text) { return dayOfText(text, PhraseEarliestDay); }
qint64 DateTextStartDay(const QString &text) { return dayOfText(text, PhraseStartDay); }
qint64 DateTextLatestDay(const QString &text) { return dayOfText(text, PhraseLatestDay); }

qint64 DateTextSortDay(const QString &text)
{
    DatePhrase phrase;
    if (!parse(text, phrase))
        return 0;
    // For BET, PhraseStartDay falls through to the middle: BET 1 JAN 1990 AND 11 JAN 1990 sorts at
    // 6 JAN 1990. Other phrases, FROM included, sort at their earliest day.
    return DatePhraseJulianDay(phrase, phrase.qualifier == DateWordBET ? PhraseStartDay : PhraseEarliestDay);
}

QString DateTextDayRange(const QString &text, qint64 *earliest, qint64 *latest)
{
    // Cleared first, so the early returns leave defined values. Empty text counts as no error and
    // also answers with an empty message.
    if (earliest)
        *earliest = 0;
    if (latest)
        *latest = 0;
    if (text.isEmpty())
        return {};
    DatePhrase phrase;
    if (!parse(text, phrase))
        return phrase.message;
    const auto [first, last] = DatePhraseDayRange(phrase);
    if (earliest)
        *earliest = first;
    if (latest)
        *latest = last;
    return {};
}

int DateTextDifference(const QString &first, const QString &second, qint64 *minimum, qint64 *maximum)
{
    // The answer names the text that failed, 1 or 2, with both limits at the largest value; 0
    // means success. The first text is checked completely before the second, so 1 wins when both
    // are bad.
    const auto report = [&](qint64 low, qint64 high, int answer) {
        if (minimum)
            *minimum = low;
        if (maximum)
            *maximum = high;
        return answer;
    };
    constexpr qint64 largest = std::numeric_limits<qint64>::max();
    DatePhrase a;
    DatePhrase b;
    if (!parse(first, a))
        return report(largest, largest, 1);
    const auto [aEarliest, aLatest] = DatePhraseDayRange(a);
    if (aEarliest == 0 || aLatest == 0)
        return report(largest, largest, 1);
    if (!parse(second, b))
        return report(largest, largest, 2);
    const auto [bEarliest, bLatest] = DatePhraseDayRange(b);
    if (bEarliest == 0 || bLatest == 0)
        return report(largest, largest, 2);
    // Second minus first, the reverse of DatePhraseDifference: from JAN 1990 to 1 FEB 1990 is at
    // least 1 day and at most 31.
    return report(bEarliest - aLatest, bLatest - aEarliest, 0);
}

QString TodayDateText(QString *time)
{
    // The month name must be English whatever the system locale, because the parser has to read
    // this text back.
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QString today = english.toString(QDate::currentDate(), QStringLiteral("d MMM yyyy"));
    if (time)
        *time = QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
    DatePhrase phrase;
    if (!parse(today, phrase))
        return unknownMark();
    return FromMacRoman(DatePhraseToTextWithFormat(phrase, "%d %M %y", DateStyle()));
}

QString JulianDayToDateTextWithFormat(qint64 dayNumber, const QString &format)
{
    DatePart date;
    // The day number alone carries no calendar, so the date is written as Gregorian and without a
    // double year.
    DatePartFromJulianDay(date, dayNumber, GregorianCalendar, 0);
    return FromMacRoman(DatePartToText(date, ToMacRoman(format).left(MaxDateFormatLength)));
}

QString JulianDayToDateText(qint64 dayNumber)
{
    DatePart date;
    DatePartFromJulianDay(date, dayNumber, GregorianCalendar, 0);
    return FromMacRoman(DatePartToText(date, DateFormat()));
}

qint64 TodayJulianDay()
{
    const QDate today = QDate::currentDate();
    return GregorianToJulianDay(today.year(), today.month(), today.day());
}

double YearsBetweenDays(qint64 first, qint64 second, int *wholeYears)
{
    // 365.2425 days is the mean Gregorian year. The whole years are cut toward zero: 365 days give
    // 0, 366 give 1 and -400 give -1.
    const double years = double(second - first) / 365.2425;
    if (wholeYears)
        *wholeYears = int(years);
    return years;
}

QString TimeSpanTextForDays(qint64 first, qint64 second, int style)
{
    TimeSpan span;
    // Equal bounds make an exact span rather than a range; it is negative when the second day
    // comes earlier.
    MakeTimeSpan(span, second - first, second - first);
    return FromMacRoman(TimeSpanToText(span, style));
}
