// Questions about a parsed phrase (its day numbers, calendar, weekday) and the operations
// that change one: moving it by a time span, relabelling Julian and Gregorian dates, making
// it one given date.
#pragma once

#include "dates/DatePhrase.h"
#include "dates/TimeSpan.h"

#include <optional>
#include <utility>

/// How DatePhraseJulianDay reads a phrase.
enum PhraseDayMode : int {
    PhraseEarliestDay = 0,   ///< the earlier of the dates' starts
    PhraseLatestDay = 1,     ///< the later of the dates' ends
    PhraseMiddleDay = 2,     ///< between the two
    PhraseStartDay = 3,      ///< the first date's start for FROM, else the middle
};

/// The day number of the phrase in the mode; 0 when it has none.
qint64 DatePhraseJulianDay(const DatePhrase &phrase, int mode);
/// The earliest start and the latest end.
std::pair<qint64, qint64> DatePhraseDayRange(const DatePhrase &phrase);
/// The span from (a's earliest - b's latest) to (a's latest - b's earliest); none when a day
/// number is missing.
std::optional<TimeSpan> DatePhraseDifference(const DatePhrase &a, const DatePhrase &b);

/// Flag of ShiftDatePhrase: move back by the span instead of forward.
constexpr int ShiftBackFlag = 0x8000;
/// Moves the phrase by the span (the bounds of a span range widen it); false, with the
/// phrase unchanged, when a day falls outside the calendars.
bool ShiftDatePhrase(DatePhrase &phrase, const TimeSpan &span, int flags);

/// The calendar both dates share (0 read as Gregorian), or 0.
int DatePhraseCalendar(const DatePhrase &phrase);
/// The weekday (1 Sunday ... 7 Saturday) of a single complete date, else 0.
int DatePhraseWeekday(const DatePhrase &phrase);
/// Julian dates become Gregorian and Gregorian ones Julian, numbers unchanged, when both
/// dates share the calendar.
void SwapJulianGregorian(DatePhrase &phrase);
/// Makes the phrase the one Gregorian date; a year of 0 or below is a year before the common
/// era (answer -1), else the answer is 1. A month of 0 takes the day away.
int SetDatePhraseDate(DatePhrase &phrase, int day, int month, int year);

/// True for ABT, EST, CAL and INT.
bool IsApproximateQualifier(int code);
