// The one reader of "numeric starts": a text that begins with a number counts as that number
// wherever the commands language needs one (expressions, function parameters, the argument
// reader). It ignores the C library locale, which the application sets from the environment,
// so a decimal comma never creeps in.
#pragma once

#include <QLatin1StringView>
#include <QStringView>

/// Reads the number at the start of `text`: blanks, tabs, line feeds and carriage returns are
/// skipped, then an optional sign and digits with an optional fraction and an optional
/// exponent ("e" or "E"), or the words "inf" and "nan" (any case) as "%.8g" writes them when no
/// letter, digit or "_" follows. The rest of the text is ignored. Returns false, leaving the
/// out values alone, when the text does not begin with a number; `end` receives the index
/// just past the number. A number too large for a double reads as an infinity, one too small
/// as zero.
bool zvq_numericStart(QStringView text, double *value, qsizetype *end = nullptr);
/// The same for 8-bit text (numbers formatted into a character buffer).
bool zvq_numericStart(QLatin1StringView text, double *value, qsizetype *end = nullptr);

/// The number at the start of `text`, or 0 when it does not begin with one.
double zvq_numericStartOrZero(QStringView text);

/// The integer at the start of `text`: white skipped, an optional sign and decimal digits; 0
/// when there are no digits (then `found` is false). Values beyond the 32-bit range are
/// clamped to it.
int zvq_integerStart(QStringView text, bool *found = nullptr);

/// The whole part of a number as an int, toward zero; numbers beyond the 32-bit range give its
/// nearest end and NaN gives 0, where a plain conversion is undefined.
int zvq_integerPart(double value);
