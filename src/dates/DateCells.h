// The two entries the x-y table import uses: a table cell read as a fractional year, and
// the numeric date order taken from the user's locale before a table is read.
#pragma once

#include "dates/DateSettings.h"

#include <QString>
#include <QStringView>

class QLocale;

/// The cell as a fractional year: year + (days before the month + day) / 365, every year
/// counting 365 days and a year before the common era negative. A range counts as its first
/// date; qualifiers and comments are ignored. Sets `isDate` (when given) to whether the cell
/// was a date; a cell that is not gives 0.
double DateCellToYears(QStringView cell, bool *isDate);

/// True when the day comes before the month in a date format of QLocale's pattern letters
/// ("dd.MM.yy", "d MMM yyyy"); quoted text and weekday names ("ddd") do not count.
bool DayBeforeMonthInDateFormat(QStringView format);
/// Sets the numeric date order from the order of day and month in the locale's date format.
void SetDayBeforeMonth(const QLocale &locale);
