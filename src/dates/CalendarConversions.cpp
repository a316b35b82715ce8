#include "dates/CalendarConversions.h"

#include "dates/DatePart.h"
#include "dates/DatePhrase.h"

#include <limits>

namespace {

// Day numbers beyond this have years that no DatePart holds; they count as no date.
constexpr qint64 kLastDayNumber = std::numeric_limits<qint32>::max();

qint64 checkedDayNumber(qint64 n) { return n > 0 && n <= kLastDayNumber ? n : 0; }

// The shifted year of the Gregorian and Julian formulas: March is the first month, so that
// the leap day ends the year. Negative years skip the missing year 0.
qint64 shiftedYear(int year, int month) { return qint64(year) + (year < 0 ? 4801 : 4800) - (month <= 2 ? 1 : 0); }
int shiftedMonth(int month) { return month <= 2 ? month + 9 : month - 3; }

// The end of the inverse formulas: the month index and the day from e, and the year without 0.
CalendarDate fromShifted(qint64 y, qint64 e)
{
    const qint64 m = e / 153;
    CalendarDate date;
    date.day = int((e % 153) / 5 + 1);
    if (m < 10) {
        date.month = int(m + 3);
    } else {
        y += 1;
        date.month = int(m - 9);
    }
    qint64 year = y - 4800;
    if (year <= 0)
        year -= 1;
    date.year = int(year);
    return date;
}

// ---- Hebrew: the arithmetic calendar counted in parts (1080 an hour, 25920 a day).

constexpr qint64 kPartsPerDay = 25920;
constexpr qint64 kPartsPerMonth = 765433;   // 29 days 12 hours 793 parts
constexpr qint64 kMoladOfCreation = 31524;  // day 1, 5 hours 204 parts (a Monday)
constexpr qint64 kHebrewEpochOffset = 347997;

bool hebrewLeapYear(qint64 year) { return (7 * year + 1) % 19 < 7; }

qint64 hebrewMonthsBefore(qint64 year)
{
    const qint64 cycles = (year - 1) / 19;
    const qint64 inCycle = (year - 1) % 19;
    return 235 * cycles + 12 * inCycle + (7 * inCycle + 1) / 19;
}

// Days from the epoch to 1 Tishri of the year, after the four postponements. Weekdays of
// this count: 0 Sunday, 1 Monday, 2 Tuesday ...
qint64 hebrewYearStart(qint64 year)
{
    const qint64 molad = kMoladOfCreation + hebrewMonthsBefore(year) * kPartsPerMonth;
    qint64 day = molad / kPartsPerDay;
    const qint64 parts = molad % kPartsPerDay;
    if (parts >= 19440)
        day += 1;                         // molad at or after noon
    else if (!hebrewLeapYear(year) && day % 7 == 2 && parts >= 9924)
        day += 2;                         // common year, Tuesday from 9h 204p: Thursday
    else if (hebrewLeapYear(year - 1) && day % 7 == 1 && parts >= 16789)
        day += 1;                         // after a leap year, Monday from 15h 589p: Tuesday
    const qint64 weekday = day % 7;
    if (weekday == 0 || weekday == 3 || weekday == 5)
        day += 1;                         // never Sunday, Wednesday or Friday
    return day;
}

// The first day of the month, in days from the epoch, given the starts of the year and the next.
qint64 hebrewMonthStart(int month, qint64 start, qint64 nextStart)
{
    const qint64 length = nextStart - start;
    const bool leap = length > 355;
    switch (month) {
    case 1: return start;
    case 2: return start + 30;
    case 3: return start + ((length == 355 || length == 385) ? 60 : 59);
    case 4: return nextStart - (leap ? 295 : 265);
    case 5: return nextStart - (leap ? 266 : 236);
    case 6: return nextStart - (leap ? 236 : 206);
    case 7: return nextStart - 206;
    case 8: return nextStart - 177;
    case 9: return nextStart - 147;
    case 10: return nextStart - 118;
    case 11: return nextStart - 88;
    case 12: return nextStart - 59;
    default: return nextStart - 29;
    }
}

// The real length of a Hebrew month (29 or 30 days, Heshvan and Kislev by the year's length),
// so that the end of Elul or of a year is its last day; 30 when the year is no Hebrew year.
int hebrewMonthLength(const DatePart &part)
{
    if (part.year <= 0 || part.eraSign < 0 || part.month < 1 || part.month > 13)
        return 30;
    const qint64 start = hebrewYearStart(part.year);
    const qint64 nextStart = hebrewYearStart(qint64(part.year) + 1);
    const bool leap = nextStart - start > 355;
    const int month = !leap && part.month == 7 ? 6 : part.month;
    const int following = !leap && month == 6 ? 8 : month + 1;
    const qint64 end = following > 13 ? nextStart : hebrewMonthStart(following, start, nextStart);
    return int(end - hebrewMonthStart(month, start, nextStart));
}

} // namespace

qint64 GregorianToJulianDay(int year, int month, int day)
{
    if (year == 0 || year < -4714 || month < 1 || month > 12 || day < 1 || day > 31)
        return 0;
    if (year == -4714 && (month < 11 || (month == 11 && day < 25)))
        return 0;
    const qint64 y = shiftedYear(year, month);
    const qint64 m = shiftedMonth(month);
    return checkedDayNumber((y / 100) * 146097 / 4 + (y % 100) * 1461 / 4 + (153 * m + 2) / 5 + day - 32045);
}

CalendarDate JulianDayToGregorian(qint64 n)
{
    if (checkedDayNumber(n) == 0)
        return {};
    const qint64 t = 4 * n + 128179;
    const qint64 c = t / 146097;
    const qint64 u = (t % 146097) / 4 * 4 + 3;
    const qint64 y = 100 * c + u / 1461;
    const qint64 e = ((u % 1461) / 4) * 5 + 2;
    return fromShifted(y, e);
}

qint64 JulianCalendarToJulianDay(int year, int month, int day)
{
    if (year == 0 || year < -4713 || month < 1 || month > 12 || day < 1 || day > 31)
        return 0;
    const qint64 y = shiftedYear(year, month);
    const qint64 m = shiftedMonth(month);
    // 1 January 4713 BC comes out as 0, which is no date.
    return checkedDayNumber(y * 1461 / 4 + (153 * m + 2) / 5 + day - 32083);
}

CalendarDate JulianDayToJulianCalendar(qint64 n)
{
    if (checkedDayNumber(n) == 0)
        return {};
    const qint64 t = 4 * n + 128331;
    const qint64 y = t / 1461;
    const qint64 e = ((t % 1461) / 4) * 5 + 2;
    return fromShifted(y, e);
}

qint64 HebrewToJulianDay(int year, int month, int day)
{
    if (year <= 0 || day < 1 || day > 30 || month < 1 || month > 13)
        return 0;
    const qint64 start = hebrewYearStart(year);
    const qint64 nextStart = hebrewYearStart(qint64(year) + 1);
    return checkedDayNumber(hebrewMonthStart(month, start, nextStart) + day - 1 + kHebrewEpochOffset);
}

CalendarDate JulianDayToHebrew(qint64 n)
{
    const qint64 days = n - kHebrewEpochOffset;
    if (checkedDayNumber(n) == 0 || days < hebrewYearStart(1))
        return {};
    // A mean year is 35975351 / 98496 days; the estimate is off by at most one year.
    qint64 year = days * 98496 / 35975351 + 1;
    while (year > 1 && hebrewYearStart(year) > days)
        --year;
    while (hebrewYearStart(year + 1) <= days)
        ++year;
    const qint64 start = hebrewYearStart(year);
    const qint64 nextStart = hebrewYearStart(year + 1);
    const bool leap = nextStart - start > 355;
    int month = 1;
    for (int m = 2; m <= 13; ++m) {
        if (m == 7 && !leap)
            continue;   // a common year has no Adar II
        if (hebrewMonthStart(m, start, nextStart) > days)
            break;
        month = m;
    }
    return {int(year), month, int(days - hebrewMonthStart(month, start, nextStart) + 1)};
}

qint64 FrenchRepublicanToJulianDay(int year, int month, int day)
{
    if (year < 1 || year > 14 || month < 1 || month > 13 || day < 1 || day > 30)
        return 0;
    return qint64(year) * 1461 / 4 + 30 * month + day + 2375444;
}

CalendarDate JulianDayToFrenchRepublican(qint64 n)
{
    if (n < 2375840 || n > 2380952)
        return {};
    const qint64 t = 4 * (n - 2375474) - 1;
    const qint64 d = (t % 1461) / 4;
    return {int(t / 1461), int(d / 30 + 1), int(d % 30 + 1)};
}

qint64 CalendarToJulianDay(int calendar, int year, int month, int day)
{
    switch (calendar) {
    case DefaultCalendar:
    case GregorianCalendar: return GregorianToJulianDay(year, month, day);
    case JulianCalendar: return JulianCalendarToJulianDay(year, month, day);
    case HebrewCalendar: return HebrewToJulianDay(year, month, day);
    case FrenchRepublicanCalendar: return FrenchRepublicanToJulianDay(year, month, day);
    default: return 0;
    }
}

CalendarDate JulianDayToCalendar(int calendar, qint64 dayNumber)
{
    switch (calendar) {
    case DefaultCalendar:
    case GregorianCalendar: return JulianDayToGregorian(dayNumber);
    case JulianCalendar: return JulianDayToJulianCalendar(dayNumber);
    case HebrewCalendar: return JulianDayToHebrew(dayNumber);
    case FrenchRepublicanCalendar: return JulianDayToFrenchRepublican(dayNumber);
    default: return {};
    }
}

int DaysInMonth(const DatePart &part)
{
    if (part.month == 0)
        return 0;
    const int calendar = part.effectiveCalendar();
    if (calendar == HebrewCalendar)
        return hebrewMonthLength(part);
    if (calendar == FrenchRepublicanCalendar)
        return part.month <= 12 ? 30 : ((part.year + 1) % 4 == 0 ? 6 : 5);
    if (calendar > FrenchRepublicanCalendar)
        return 31;
    switch (part.month) {
    case 4: case 6: case 9: case 11: return 30;
    case 2: break;
    default: return 31;
    }
    // Leap years are counted on the signed year the day numbers use, in which 1 BC, 5 BC ...
    // are the years divisible by 4 (there is no year 0).
    const int y = part.eraSign < 0 ? 1 - part.year : part.year;
    bool leap = y % 4 == 0;
    if (calendar == GregorianCalendar && y % 100 == 0)
        leap = y % 400 == 0;
    return leap ? 29 : 28;
}

qint64 DatePartJulianDay(const DatePart &part, int mode)
{
    const int calendar = part.effectiveCalendar();
    if (calendar > FrenchRepublicanCalendar)
        return 0;
    DatePart filled = part;
    if (filled.month == 0) {
        const int lastMonth = (calendar == HebrewCalendar || calendar == FrenchRepublicanCalendar) ? 13 : 12;
        filled.month = mode == JulianDayStart ? 1 : mode == JulianDayEnd ? lastMonth : 6;
    }
    // The length is that of the month just filled in, so that the end of a year is its last
    // day (31 December, not 30 December).
    if (filled.day == 0) {
        const int length = DaysInMonth(filled);
        filled.day = mode == JulianDayStart ? 1 : mode == JulianDayEnd ? length : (length + 1) / 2;
    }
    return CalendarToJulianDay(calendar, filled.signedYear(), filled.month, filled.day);
}

bool ConvertDatePart(DatePart &part, int calendar)
{
    const int target = calendar == DefaultCalendar ? GregorianCalendar : calendar;
    if (part.effectiveCalendar() == target)
        return true;
    const qint64 middle = DatePartJulianDay(part, JulianDayMiddle);
    if (middle == 0 || target > FrenchRepublicanCalendar)
        return false;
    const CalendarDate date = JulianDayToCalendar(target, middle);
    if (date.isNull())
        return false;
    part.year = date.year > 0 ? date.year : -date.year;
    part.eraSign = date.year > 0 ? 1 : -1;
    if (part.month != 0)
        part.month = date.month;
    if (part.day != 0)
        part.day = date.day;
    part.calendar = qint16(calendar);
    return true;
}

bool ConvertDatePhrase(DatePhrase &phrase, int calendar)
{
    bool converted = true;
    if (phrase.first)
        converted = ConvertDatePart(*phrase.first, calendar) && converted;
    if (phrase.second)
        converted = ConvertDatePart(*phrase.second, calendar) && converted;
    return converted;
}

void DatePartFromJulianDay(DatePart &part, qint64 dayNumber, int calendar, int doubleYear)
{
    if (calendar < 0 || calendar > FrenchRepublicanCalendar) {
        part = DatePart();
        part.eraSign = -1;
        part.calendar = qint16(calendar);
        return;
    }
    const CalendarDate date = JulianDayToCalendar(calendar, dayNumber);
    part.day = date.day;
    part.month = date.month;
    part.year = date.year > 0 ? date.year : -date.year;
    part.eraSign = date.year > 0 ? 1 : -1;
    part.doubleYear = qint16(doubleYear);
    part.calendar = qint16(calendar);
}

int WeekdayOfJulianDay(qint64 dayNumber)
{
    qint64 w = (dayNumber + 1) % 7;
    if (w < 0)
        w += 7;
    return int(w) + 1;
}
