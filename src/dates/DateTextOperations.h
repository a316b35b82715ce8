// Date phrases as texts in and out: each operation converts its text to Mac Roman (lossily),
// parses it with the default flags and answers a text, a number or a list. None raises;
// each has its own answer for a text that is no date, listed with it.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

/// The standard form ("%e %d %M %y %b" at style 2: "@#DJULIAN@ 1 MAR 1700", "0044 B.C.");
/// `ok` true. Not a date: the parse message, `ok` false.
QString DateTextToStandard(const QString &text, bool *ok);
/// In the current format and style. Not a date: the message.
QString DateTextNormalized(const QString &text);
/// The standard form when the standard-output flag is set, else the current format. Not a
/// date: the text itself.
QString DateTextReformatted(const QString &text);
/// In the format, the style unchanged. Not a date: the text itself.
QString DateTextWithFormat(const QString &text, const QString &format);
/// Qualifier word, first date, conjunction word, second date and comment. Not a date: a list
/// holding the message.
QStringList DateTextPieces(const QString &text);
/// In the Gregorian calendar: day, month and year (negative before the common era) of the
/// first date, then of the second for a range. Not a date or not convertible: empty.
QList<int> DateTextNumbers(const QString &text);
/// Converted to the calendar and written as DateTextReformatted does. Not a date or not
/// convertible: none (a null text).
QString DateTextInCalendar(const QString &text, int calendar);
/// "<1860", "c1749/50". Not a date: "?".
QString DateTextYearSummary(const QString &text);
/// 1 Sunday ... 7 Saturday of a single complete date, else 0.
int DateTextWeekday(const QString &text);

/// Day numbers: the earliest start, the start (a FROM date's start, else the middle), the
/// sort day (the start for BET phrases, else the earliest) and the latest end; 0 when the
/// text is no date.
qint64 DateTextEarliestDay(const QString &text);
qint64 DateTextStartDay(const QString &text);
qint64 DateTextSortDay(const QString &text);
qint64 DateTextLatestDay(const QString &text);
/// None (a null text) with the earliest and latest day numbers; the message when the text is
/// no date. An empty text is none with both 0.
QString DateTextDayRange(const QString &text, qint64 *earliest, qint64 *latest);
/// In days: second's earliest - first's latest and second's latest - first's earliest;
/// answers 0. When a text is no date (or has no day numbers) both are the largest 64-bit
/// value and the answer is 1 or 2, naming that text.
int DateTextDifference(const QString &first, const QString &second, qint64 *minimum, qint64 *maximum);

/// Today as "21 DEC 2024"; the time as "HH:mm:ss" into `time` when given.
QString TodayDateText(QString *time);
/// The Gregorian date of the day number in the current format, or in the given one.
QString JulianDayToDateText(qint64 dayNumber);
QString JulianDayToDateTextWithFormat(qint64 dayNumber, const QString &format);
/// The day number of today.
qint64 TodayJulianDay();
/// (second - first) / 365.2425, and its whole years into `wholeYears` when given.
double YearsBetweenDays(qint64 first, qint64 second, int *wholeYears);
/// The time span from the first day to the second, written in the time-span style.
QString TimeSpanTextForDays(qint64 first, qint64 second, int style);
