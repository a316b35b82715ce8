// The process-wide settings of the date phrase library: the output format and style, the
// century base of one- and two-digit years, the numeric date order and the standard-output
// flag. Formats are Mac Roman text, cut to 100 characters by every setter.
#pragma once

#include <QByteArray>
#include <QByteArrayView>

/// Sets all five; the century base becomes 100 x `centuries`.
void SetDateSettings(QByteArrayView format, bool dayBeforeMonth, int centuries, int style, bool standardOutput);
void SetDateFormat(QByteArrayView format);
/// 0 to 2 write qualifier words in lower case, capitalised or as stored; 3 to 5 use the
/// symbol forms ("<", "c", ">", dashes) the same three ways.
void SetDateStyle(int style);
/// The century base as 100 x `centuries`.
void SetDateCenturyBase(int centuries);
/// The century base itself (2000 at start).
void SetDateCenturyBaseYear(int base);
void SetDateStandardOutput(bool standardOutput);
/// The order of two numbers that could both be day or month: 5/6/1990 is the 5th of June
/// when set, the 6th of May when not (false at start).
void SetDayBeforeMonth(bool dayBeforeMonth);

/// Saves the format (and the style when asked) and installs `format` (and style 2).
void PushDateFormat(QByteArrayView format, bool alsoStyle);
/// Restores what the last PushDateFormat saved.
void PopDateFormat(bool alsoStyle);

QByteArray DateFormat();
int DateStyle();
int DateCenturyBase();
bool DayBeforeMonth();
bool DateStandardOutput();

/// The longest format the settings keep.
constexpr int MaxDateFormatLength = 100;
