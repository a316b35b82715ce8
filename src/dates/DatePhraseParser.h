// Reads date phrases of the GEDCOM 5.5 date grammar: exact dates, qualifiers (ABT, BEF, AFT,
// EST, CAL, INT), ranges and periods (BET ... AND, FROM ... TO), a "(...)" comment, calendar
// escapes, months of four calendars, numeric dates, two-digit years, BC dates and double
// years (1749/50). The text is Mac Roman; failures leave their message in the phrase.
#pragma once

#include "dates/DatePhrase.h"

#include <QByteArrayView>

#include <span>

/// Parses the text into the phrase: 0 on success, 1 with the message in the phrase. The low
/// byte of the flags is the default calendar; ExactDateFlag demands one complete date.
int ParseDatePhrase(DatePhrase &phrase, QByteArrayView text, int flags);

/// Parses the word codes of one date into the part: 0 on success, 1 with the message in the
/// phrase. Era and calendar-escape words may be among the codes.
int ParseDatePart(DatePart &part, std::span<const int> codes, DatePhrase &phrase, int defaultCalendar);

/// Simplifies a range whose ends are the first and last days of months or years: BET 2 MAR
/// 1990 AND 30 MAR 1990 becomes MAR 1990, a range over the whole of 1990 the year 1990.
void CollapseDateRange(DatePhrase &phrase);
