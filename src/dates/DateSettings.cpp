/*
 * Holds the defaults for reading and writing dates. The numbers and switches are separate atomics,
 * so setting several is not one step for a reader on another thread, while the format sits in a
 * function-local store. Push and pop exchange the format, and the style if asked, through a single
 * saved slot.
 */
#include "dates/DateSettings.h"

#include <atomic>

namespace {

// The parse settings are read by the table import, which may run off the main thread.
std::atomic<int> gCenturyBase{2000};
std::atomic<bool> gDayBeforeMonth{false};
std::atomic<int> gStyle{2};
std::atomic<bool> gStandardOutput{false};

// Built on first use, so it exists even for a caller that runs during static initialisation.
QByteArray &formatStore()
{
    static QByteArray format;
    return format;
}

QByteArray gSavedFormat;
int gSavedStyle = 2;

// The copy makes the stored format independent of the caller's buffer.
QByteArray cut(QByteArrayView format) { return format.first(qMin<qsizetype>(format.size(), MaxDateFormatLength)).toByteArray(); }

} // namespace

void SetDateSettings(QByteArrayView format, bool dayBeforeMonth, int centuries, int style, bool standardOutput)
{
    SetDateFormat(format);
    SetDayBeforeMonth(dayBeforeMonth);
    SetDateCenturyBase(centuries);
    SetDateStyle(style);
    SetDateStandardOutput(standardOutput);
}

void SetDateFormat(QByteArrayView format) { formatStore() = cut(format); }
void SetDateStyle(int style) { gStyle = style; }
// 19 gives the base 1900.
void SetDateCenturyBase(int centuries) { gCenturyBase = 100 * centuries; }
void SetDateCenturyBaseYear(int base) { gCenturyBase = base; }
void SetDateStandardOutput(bool standardOutput) { gStandardOutput = standardOutput; }
void SetDayBeforeMonth(bool dayBeforeMonth) { gDayBeforeMonth = dayBeforeMonth; }

void PushDateFormat(QByteArrayView format, bool alsoStyle)
{
    // There is one slot, so pushes do not nest: a second push before the pop overwrites what the
    // first saved.
    gSavedFormat = formatStore();
    if (alsoStyle) {
        gSavedStyle = gStyle;
        gStyle = 2;
    }
    SetDateFormat(format);
}

void PopDateFormat(bool alsoStyle)
{
    formatStore() = gSavedFormat;
    // Give the same flag as in the push, or the style comes from an earlier save.
    if (alsoStyle)
        gStyle = gSavedStyle;
}

QByteArray DateFormat() { return formatStore(); }
int DateStyle() { return gStyle; }
int DateCenturyBase() { return gCenturyBase; }
bool DayBeforeMonth() { return gDayBeforeMonth; }
bool DateStandardOutput() { return gStandardOutput; }
