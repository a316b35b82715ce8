// Free functions on texts used throughout Corvanta: numbers as text, white space, words,
// argument lists with quotes, comments, lines and ":"-separated paths. None keeps state.
//
// White space here is blank, tab, line feed and carriage return only (a no-break space is not
// white). Indices count 16-bit text units; -1 means none where a function searches backwards.
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <climits>
#include <cstdint>

/// A location and a length in 16-bit text units.
struct TextRange
{
    /// The location of a search that found nothing.
    static constexpr int NotFound = INT_MAX;

    int location = 0;
    int length = 0;

    bool operator==(const TextRange &) const = default;
};

/// True for blank, tab, line feed and carriage return.
constexpr bool zvq_isWhite(QChar c)
{
    const char16_t u = c.unicode();
    return u == u' ' || u == u'\t' || u == u'\n' || u == u'\r';
}

// ---- numbers and white space

/// The number as "%.8g" text, the one rule for numbers held as text. Not-a-number is "nan"
/// (never "-nan"), infinities are "inf" and "-inf"; the locale plays no part.
QString zvq_DbleToString(double number);
/// Writes the "%.8g" text of the number into `buffer` (no terminator) and returns its length.
int zvq_formatDouble(double number, char (&buffer)[32]);
/// Replaces the contents of `target` by the "%.8g" text, reusing its buffer when it can.
void zvq_setDouble(QString &target, double number);
/// Replaces the contents of `target` by the 8-bit characters, reusing its buffer when it can.
void zvq_setLatin1(QString &target, const char *buffer, int length);

/// A number and the number its "%.8g" text reads back as, worked out when first needed.
struct zvq_RoundedDouble
{
    double number = 0;
    /// What zvq_numericStart reads from the text (a not-a-number reads as the positive one).
    double readBack = 0;
    /// Whether readBack is still to be worked out (zvq_completeReadBack).
    bool readBackPending = false;
};
zvq_RoundedDouble zvq_roundDouble(double number);
/// The same with the number read back still to be worked out, which the text alone does
/// not need.
zvq_RoundedDouble zvq_roundDigits(double number);
void zvq_completeReadBack(zvq_RoundedDouble &rounded);
/// Writes the "%.8g" text of the rounded number; the same text zvq_formatDouble writes.
int zvq_formatRounded(const zvq_RoundedDouble &rounded, char (&buffer)[32]);
void zvq_setRounded(QString &target, const zvq_RoundedDouble &rounded);
/// The number its "%.8g" text reads back as: eight significant digits, as a parenthesised value
/// keeps them.
double zvq_roundedAsText(double number);

/// The text without trailing white; a text that is empty or all white comes back unchanged.
QString zvq_removeWhiteTail(const QString &text);
int zvq_firstNotWhite(QStringView text);
int zvq_notWhiteFrom(QStringView text, int i);
int zvq_whiteFrom(QStringView text, int i);
bool zvq_isAllWhite(QStringView text);
int zvq_lastNotWhite(QStringView text);
int zvq_notWhiteBefore(QStringView text, int i);
int zvq_whiteBefore(QStringView text, int i);
/// From the first to the last non-white character; {NotFound, 0} when there is none.
TextRange zvq_notWhiteRange(QStringView text);

// ---- words (maximal runs of non-white characters)

QString zvq_getFirstWord(QStringView text);
QString zvq_getLastWord(QStringView text);
/// From the start of the second word to the end; "" when there is no second word.
QString zvq_deleteFirstWord(QStringView text);
/// From the start to the end of the second-to-last word; "" when there is none.
QString zvq_deleteLastWord(QStringView text);

// ---- arguments and comments

/// The first character other than a blank at or after i, with that character in `c`; at the
/// end the index (i or the length) with a blank in `c`.
int zvq_notSpaceFrom(QStringView text, int i, QChar *c);
/// The first blank, tab or comma at or after i outside quoted stretches, with it in `c`; the
/// length with "?" in `c` when there is none.
int zvq_argSeparatorFrom_onChar(QStringView text, int i, QChar *c);
/// The same with the characters of `delims` as separators.
int zvq_argSeparatorFrom_onChar_delims(QStringView text, int i, QChar *c, QStringView delims);
/// Trimmed of white, then every enclosing pair of equal single or double quotes removed.
QString zvq_unquote(QStringView text);
/// The arguments of the text: separated by blanks, tabs or commas, quoted stretches kept
/// whole and returned without their quotes.
QStringList zvq_notWhiteArgs(QStringView text);
QStringList zvq_notWhiteArgsWithDelims(QStringView text, QStringView delims);
/// The text written so that it reads back as one argument.
QString zvq_makeArg(const QString &text);
/// The text before its first "!" outside quoted stretches.
QString zvq_deleteComment(const QString &text);
QString zvq_replaceOccurrencesOfString(const QString &text, const QString &find, const QString &with);

// ---- lines and paths (lines end at LF, CR, CR LF, U+2028 and U+2029)

/// The contents of every line; a line end at the very end does not start an extra line.
QStringList zvq_linesToArray(QStringView text);
/// The contents of the first line; `more` tells whether text follows its line end.
QString zvq_getFirstLine(QStringView text, bool *more = nullptr);
/// True when the first line, with its line end, reaches the end of the text.
bool zvq_isOneLine(QStringView text);
/// The n-th line after the one holding location `from` (0: that line); `next` is the location
/// after its line end. "" with `next` at the length when the text ends first.
QString getLine(QStringView text, int n, int from, int *next = nullptr);
/// The start location of the line getLine would give; the length when the text ends first.
int getLineIndex(QStringView text, int n, int from);
/// The last line that holds anything but line feeds and carriage returns.
QString getLastLine(QStringView text);
/// Location of the first occurrence of `find` at or after `from`; NotFound when none.
int findLineWith(QStringView text, QStringView find, int from);
/// The contents of line n (from 1); out of range gives the last line with `last` true.
TextRange rangeOfLine(QStringView text, int n, bool *last = nullptr);
/// A ":"-separated path as a file-system path ("Disk:a" is "/Volumes/Disk/a", ":a:b" is "a/b").
QString zvq_macPathToUnix(const QString &text);
/// The path without the last extension of its file name ("a/run.1.mpm" is "a/run.1"); a file
/// name without a "." is kept whole.
QString zvq_pathWithoutExtension(const QString &path);
