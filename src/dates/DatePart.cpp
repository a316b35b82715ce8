/*
 * Checks and compares single dates where the calendar or era matters: month and day limits,
 * double-year numbers and equality of fields.
 */
#include "dates/DatePart.h"

#include "dates/CalendarConversions.h"

void DatePart::setMonth(int newMonth)
{
    month = newMonth;
    if (newMonth == 0)
        day = 0;
}

bool DatePart::setMonthOfTwelve(int newMonth)
{
    if (newMonth < 1 || newMonth > 12)
        return false;
    month = newMonth;
    return true;
}

bool DoubleYearMatches(int year, int number, int eraSign)
{
    // Before the common era the later year has the smaller number: 45 with sign -1 gives 44,
    // matched by 44 or 4.
    const int later = year + eraSign;
    return number == later % 100 || number == later % 10;
}

bool IsValidDatePart(const DatePart &part, int number)
{
    const int calendar = part.effectiveCalendar();
    const bool thirteenMonths = calendar == HebrewCalendar || calendar == FrenchRepublicanCalendar;
    if (part.month > (thirteenMonths ? 13 : 12))
        return false;
    const int length = part.month == 0 ? 0 : (thirteenMonths ? 30 : DaysInMonth(part));
    if (part.day > length)
        return false;
    // Month 0 passes the first test too, so 1750 alone with number 50 is refused.
    if (part.month <= 3 && part.signedYear() <= 1752 && number == part.year % 100)
        return false;
    return true;
}

bool EqualDateParts(const DatePart &a, const DatePart &b)
{
    // The calendar is compared as stored, so the default and Gregorian count as different.
    return a.day == b.day && a.month == b.month && a.year == b.year && a.doubleYear == b.doubleYear
        && a.eraSign == b.eraSign && a.calendar == b.calendar;
}
