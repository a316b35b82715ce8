/*
 * Turns the dates of a parsed phrase into day numbers and answers from two bounds, the earliest
 * start and the latest end, which also feed the middle day, the difference and the shift. Day
 * number 0 stands for an unknown day, so callers test for it before they calculate. A shift moves
 * the bounds, rebuilds the phrase from them and hands it to the parser's range collapse.
 * Relabelling a calendar or setting a date works on the fields alone.
 */
#include "dates/DatePhraseQueries.h"

#include "dates/CalendarConversions.h"
#include "dates/DatePhraseParser.h"

#include <algorithm>

namespace {

qint64 earliestDay(const DatePhrase &phrase)
{
    if (!phrase.first)
        return 0;
    const qint64 first = DatePartJulianDay(*phrase.first, JulianDayStart);
    if (!phrase.second)
        return first;
    const qint64 second = DatePartJulianDay(*phrase.second, JulianDayStart);
    // The dates may stand in either order, so both count. One unknown day makes the bound unknown.
    return first == 0 || second == 0 ? 0 : std::min(first, second);
}

qint64 latestDay(const DatePhrase &phrase)
{
    if (!phrase.first)
        return 0;
    const qint64 first = DatePartJulianDay(*phrase.first, JulianDayEnd);
    if (!phrase.second)
        return first;
    const qint64 second = DatePartJulianDay(*phrase.second, JulianDayEnd);
    // Without the zero test, max would pass over an unknown day and report the known one as the
    // latest.
    return first == 0 || second == 0 ? 0 : std::max(first, second);
}

DatePart dateOfDay(qint64 dayNumber, const DatePart &model)
{
    // The model lends its calendar and double-year setting, so a moved Julian date stays Julian.
    DatePart part;
    DatePartFromJulianDay(part, dayNumber, model.calendar, model.doubleYear);
    return part;
}

} // namespace

qint64 DatePhraseJulianDay(const DatePhrase &phrase, int mode)
{
    switch (mode) {
    case PhraseEarliestDay:
        return earliestDay(phrase);
    case PhraseLatestDay:
        return latestDay(phrase);
    case PhraseStartDay:
        // Only FROM is answered here; other qualifiers go on to the middle day.
        if (phrase.qualifier == DateWordFROM)
            return phrase.first ? DatePartJulianDay(*phrase.first, JulianDayStart) : 0;
        [[fallthrough]];
    case PhraseMiddleDay: {
        const qint64 earliest = earliestDay(phrase);
        const qint64 latest = latestDay(phrase);
        // For JAN 1990, starting on day d and ending on d + 30, this gives d + 15, the 16th.
        return earliest == 0 || latest == 0 ? 0 : (earliest + latest) / 2;
    }
    default:
        return 0;
    }
}

std::pair<qint64, qint64> DatePhraseDayRange(const DatePhrase &phrase)
{
    return {earliestDay(phrase), latestDay(phrase)};
}

std::optional<TimeSpan> DatePhraseDifference(const DatePhrase &a, const DatePhrase &b)
{
    const auto [aEarliest, aLatest] = DatePhraseDayRange(a);
    const auto [bEarliest, bLatest] = DatePhraseDayRange(b);
    if (aEarliest == 0 || aLatest == 0 || bEarliest == 0 || bLatest == 0)
        return std::nullopt;
    TimeSpan span;
    // The span is a minus b: with a on days 10 to 12 and b on days 1 to 3 it runs from 7 to 11.
    MakeTimeSpan(span, aEarliest - bLatest, aLatest - bEarliest);
    return span;
}

bool ShiftDatePhrase(DatePhrase &phrase, const TimeSpan &span, int flags)
{
    auto [lower, upper] = TimeSpanBounds(span);
    bool lowerOpen = lower <= -OpenTimeSpanBound;
    bool upperOpen = upper >= OpenTimeSpanBound;
    // Moving back mirrors the span: bounds 2 and 5 become -5 and -2, so the lower bound stays the
    // lower one, and the open marks change sides with them.
    if (flags & ShiftBackFlag) {
        std::swap(lower, upper);
        lower = -lower;
        upper = -upper;
        std::swap(lowerOpen, upperOpen);
    }
    const auto [start, end] = DatePhraseDayRange(phrase);
    if (start == 0 || end == 0)
        return false;

    qint64 newStart = start + lower;
    qint64 newEnd = end + upper;
    lowerOpen = lowerOpen || newStart < -(OpenTimeSpanBound - 1);
    // The refusals come before the first write to the phrase, which keeps it unchanged on false.
    // An open side is not checked because its day is not used; with both sides open no date would
    // be left.
    if ((lowerOpen && upperOpen) || (!lowerOpen && newStart <= 0) || (!upperOpen && newEnd <= 0))
        return false;

    const int qualifier = phrase.qualifier;
    // Copies, because the branches below overwrite the dates while still needing their calendars.
    // A nonzero start implies that the first date is present.
    const DatePart oldFirst = *phrase.first;
    const DatePart oldLast = phrase.second ? *phrase.second : oldFirst;
    // Shrinking the bounds to their middle sends an approximate phrase to the equal-bounds branch,
    // where it keeps its qualifier instead of turning into BET ... AND.
    if (IsApproximateQualifier(qualifier) && !lowerOpen && !upperOpen)
        newStart = newEnd = (newStart + newEnd) / 2;

    if (lowerOpen) {
        phrase.qualifier = qint16(qualifier == DateWordTO ? DateWordTO : DateWordBEF);
        phrase.conjunction = 0;
        phrase.first = dateOfDay(newEnd, oldLast);
        phrase.second.reset();
    } else if (upperOpen) {
        phrase.qualifier = qint16(qualifier == DateWordFROM ? DateWordFROM : DateWordAFT);
        phrase.conjunction = 0;
        phrase.first = dateOfDay(newStart, oldFirst);
        phrase.second.reset();
    } else if (newStart == newEnd) {
        // One day is no range, so FROM and BET are dropped; ABT and the other qualifiers stay.
        if (qualifier == DateWordFROM || qualifier == DateWordBET)
            phrase.qualifier = 0;
        phrase.conjunction = 0;
        phrase.first = dateOfDay(newStart, oldFirst);
        phrase.second.reset();
        // The day was calculated, so a phrase that named none does not gain one.
        if (IsApproximateQualifier(qualifier) && oldFirst.day == 0)
            phrase.first->day = 0;
    } else {
        // A moved range is a range of possible dates, whatever it was before.
        phrase.qualifier = DateWordBET;
        phrase.conjunction = DateWordAND;
        phrase.first = dateOfDay(newStart, oldFirst);
        phrase.second = dateOfDay(newEnd, oldLast);
    }
    // 1990 moved by 365 days runs from 1 JAN 1991 to 31 DEC 1991, which collapses to 1991.
    CollapseDateRange(phrase);
    return true;
}

int DatePhraseCalendar(const DatePhrase &phrase)
{
    if (!phrase.first)
        return 0;
    const int calendar = phrase.first->effectiveCalendar();
    if (phrase.second && phrase.second->effectiveCalendar() != calendar)
        return 0;
    return calendar;
}

int DatePhraseWeekday(const DatePhrase &phrase)
{
    if (!phrase.first || phrase.second)
        return 0;
    const DatePart &date = *phrase.first;
    if (date.day == 0 || date.month == 0 || date.year == 0)
        return 0;
    const qint64 day = DatePartJulianDay(date, JulianDayStart);
    return day == 0 ? 0 : WeekdayOfJulianDay(day);
}

void SwapJulianGregorian(DatePhrase &phrase)
{
    const int calendar = DatePhraseCalendar(phrase);
    if (calendar != JulianCalendar && calendar != GregorianCalendar)
        return;
    const qint16 swapped = calendar == JulianCalendar ? GregorianCalendar : JulianCalendar;
    // A nonzero shared calendar implies a first date.
    phrase.first->calendar = swapped;
    if (phrase.second)
        phrase.second->calendar = swapped;
}

int SetDatePhraseDate(DatePhrase &phrase, int day, int month, int year)
{
    phrase.reset();
    DatePart date;
    date.calendar = GregorianCalendar;
    date.day = day;
    date.setMonth(month);
    // The sign moves to eraSign: -44 is stored as year 44 with sign -1.
    date.year = year > 0 ? year : -year;
    date.eraSign = year > 0 ? 1 : -1;
    phrase.first = date;
    return year > 0 ? 1 : -1;
}

bool IsApproximateQualifier(int code)
{
    return code == DateWordABT || code == DateWordEST || code == DateWordCAL || code == DateWordINT;
}
