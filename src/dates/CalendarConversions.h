// Dates of the Gregorian, Julian, Hebrew and French Republican calendars converted through
// Julian day numbers: the count of days in which day 1 is 2 January 4713 BC (Julian calendar)
// and 0 stands for no valid date. Years are signed and there is no year 0 (-1 is 1 BC).
#pragma once

#include <QtGlobal>

struct DatePart;
struct DatePhrase;

/// A year, month and day of one calendar; all zero for no date.
struct CalendarDate
{
    int year = 0;
    int month = 0;
    int day = 0;

    bool isNull() const { return year == 0 && month == 0 && day == 0; }
    bool operator==(const CalendarDate &) const = default;
};

qint64 GregorianToJulianDay(int year, int month, int day);
CalendarDate JulianDayToGregorian(qint64 dayNumber);

qint64 JulianCalendarToJulianDay(int year, int month, int day);
CalendarDate JulianDayToJulianCalendar(qint64 dayNumber);

/// Months 1 Tishri ... 6 Adar (Adar I in a leap year), 7 Adar II, 8 Nisan ... 13 Elul.
qint64 HebrewToJulianDay(int year, int month, int day);
CalendarDate JulianDayToHebrew(qint64 dayNumber);

/// Years 1 to 14; months 1 to 12 of 30 days and month 13 of the complementary days.
qint64 FrenchRepublicanToJulianDay(int year, int month, int day);
CalendarDate JulianDayToFrenchRepublican(qint64 dayNumber);

/// The day number of a date in the calendar of that number (0 for calendars above 4).
qint64 CalendarToJulianDay(int calendar, int year, int month, int day);
/// The date of a day number in the calendar of that number (all zero above 4).
CalendarDate JulianDayToCalendar(int calendar, qint64 dayNumber);

/// Days of the part's month: 0 without a month; 29 or 30 for a Hebrew month (30 without a
/// Hebrew year); 30, or the five or six complementary days, in the French Republican
/// calendar; 31 for unknown calendars.
int DaysInMonth(const DatePart &part);

/// How DatePartJulianDay fills a missing day or month.
enum JulianDayMode : int { JulianDayStart = 0, JulianDayEnd = 1, JulianDayMiddle = 2 };

/// The day number of the part, a missing day or month read as the start, the end or the
/// middle of the period the part names.
qint64 DatePartJulianDay(const DatePart &part, int mode);

/// Moves the part to the calendar through the day number of its middle, keeping a missing
/// day or month missing; false (part unchanged) when that cannot be done.
bool ConvertDatePart(DatePart &part, int calendar);
/// Converts both dates of the phrase; true when every present one converted.
bool ConvertDatePhrase(DatePhrase &phrase, int calendar);

/// Sets the part to the date of the day number in the calendar, with the double-year flag.
void DatePartFromJulianDay(DatePart &part, qint64 dayNumber, int calendar, int doubleYear);

/// 1 Sunday ... 7 Saturday.
int WeekdayOfJulianDay(qint64 dayNumber);
