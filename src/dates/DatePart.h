// One date of a date phrase: day, month and year in one of the four calendars.
#pragma once

#include "dates/DateWords.h"

#include <QByteArray>
#include <QtGlobal>

struct DatePart
{
    qint32 day = 0;          ///< 0: no day
    qint32 month = 0;        ///< 0: no month; 1-12, or 1-13 in the Hebrew and French Republican calendars
    qint32 year = 0;         ///< always positive; of a double year the later one
    qint16 doubleYear = 0;   ///< 1 for a double year such as 1749/50
    qint16 eraSign = 1;      ///< 1 common era, -1 before it
    qint16 calendar = DefaultCalendar;
    QByteArray text;         ///< the last text formatting made (Mac Roman)

    /// Sets the month; a month of 0 takes the day away too (a day needs its month).
    void setMonth(int newMonth);
    /// Sets the month only when it is 1 to 12; answers whether it did.
    bool setMonthOfTwelve(int newMonth);
    /// The year with its era sign (negative before the common era).
    int signedYear() const { return eraSign < 0 ? -year : year; }
    /// The calendar with 0 read as Gregorian.
    int effectiveCalendar() const { return calendar == DefaultCalendar ? int(GregorianCalendar) : int(calendar); }
};

/// True when `number` is year + era sign in its last two digits or its last digit, so that
/// "1749 50" or "1749 0" reads as the double year 1749/50.
bool DoubleYearMatches(int year, int number, int eraSign);

/// False when the month is beyond the calendar's last month or the day beyond the month (30
/// for the Hebrew and French Republican calendars, 0 without a month), and, for a date in
/// January to March or without a month up to 1752, when `number` equals the year's last two
/// digits (a date that could be a double year).
bool IsValidDatePart(const DatePart &part, int number);

/// Every field but the output text is equal.
bool EqualDateParts(const DatePart &a, const DatePart &b);
