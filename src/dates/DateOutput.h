// Dates and phrases written as text in a format of "%" directives (Mac Roman):
//   %d %D  day, two-digit day          %n %N  month number, two digits
//   %M %m %l  month name: "MAR", "Mar", "mar" (%U %u %t the same)
//   %y %Y  year, four digits at least; a double year as "1749/50"
//   %B  "A.D." or "B.C."   %b  "B.C." only before the common era
//   %E  the calendar escape   %e  only for Julian dates   %g  for all but Gregorian dates
//   %c  writes the literal text collected so far   %% (or % and any other letter)  "%"
// Literal text between directives is written only between components that are present, so
// "%D.%N.%y" writes a date without a day as "03.1990".
#pragma once

#include "dates/DatePhrase.h"

#include <QByteArray>
#include <QByteArrayView>

#include <array>

/// The format of the standard form of a phrase, written at style 2.
constexpr const char *StandardDateFormat = "%e %d %M %y %b";

/// The part in the format; the text is also kept in the part.
QByteArray DatePartToText(DatePart &part, QByteArrayView format);
/// The phrase in the current format and style; the text is also kept in the phrase.
QByteArray DatePhraseToText(DatePhrase &phrase);
/// The phrase in the given format and style; the text is also kept in the phrase.
QByteArray DatePhraseToTextWithFormat(DatePhrase &phrase, QByteArrayView format, int style);
/// "<1860", ">1900", "c1749/50", "0044BC": the year of the (last) date with a sign of the
/// qualifier; "?" without a date.
QByteArray DatePhraseYearSummary(const DatePhrase &phrase);

/// The qualifier or conjunction word of the code in the style ("ABT", "Abt", "c", a dash).
QByteArray DateQualifierWord(int code, int style);

/// The five pieces of the phrase in the current format and style: qualifier word, first
/// date, conjunction word, second date and comment (empty where absent).
std::array<QByteArray, 5> DatePhrasePieces(DatePhrase &phrase);
