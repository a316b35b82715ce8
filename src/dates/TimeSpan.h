// Lengths of time in years, months and days ("3y 2m 10d"), possibly negative, a range
// ("2y TO 3y") or open at one end ("FROM 10y", "TO 5y"). A year counts 365.2425 days and a
// month 30.436875; every term is cut to whole days. Texts are Mac Roman.
#pragma once

#include "dates/DateWords.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>
#include <utility>

/// Range code of a span open below ("up to" its one part).
constexpr int TimeSpanToCode = DateWordAND;
/// Range code of a span open above ("from" its one part on).
constexpr int TimeSpanFromCode = DateWordBET;
/// The magnitude of an open bound: -10000000 below, 10000000 above.
constexpr qint64 OpenTimeSpanBound = 10000000;

struct TimeSpanPart
{
    qint64 days = 0;
    QByteArray text;   ///< the last text formatting made
};

struct TimeSpan
{
    qint16 rangeCode = 0;                ///< 0, TimeSpanToCode or TimeSpanFromCode
    std::optional<TimeSpanPart> first;
    std::optional<TimeSpanPart> second;  ///< only in a closed range
    QString message;                     ///< why the last parse failed
    QByteArray text;                     ///< the last text formatting made
};

/// 0 on success, 1 with the message in the span.
int ParseTimeSpan(TimeSpan &span, QByteArrayView text);
/// The span from the smaller to the larger count: one part when they are equal, open below
/// or above when a count passes an open bound.
void MakeTimeSpan(TimeSpan &span, qint64 firstDays, qint64 secondDays);

/// Styles: 0 the default (SetTimeSpanStyle), 1 "400d", 2 "1y 1m 5d", 3 "1y 35d", 4 "13m 4d",
/// 5 "400"; negative counts as "-(...)" (style 5 "-400").
QByteArray TimeSpanToText(TimeSpan &span, int style);
QByteArray TimeSpanPartToText(TimeSpanPart &part, int style);

/// Lower and upper day bound; an open bound is -OpenTimeSpanBound or OpenTimeSpanBound.
std::pair<qint64, qint64> TimeSpanBounds(const TimeSpan &span);

/// Bound by bound; none when both bounds of the result would be open.
std::optional<TimeSpan> AddTimeSpans(const TimeSpan &a, const TimeSpan &b);
/// a - b: from a's lower - b's upper to a's upper - b's lower; none when both would be open.
std::optional<TimeSpan> SubtractTimeSpans(const TimeSpan &a, const TimeSpan &b);
void NegateTimeSpan(TimeSpan &span);

/// The style that style 0 stands for (1 at start).
void SetTimeSpanStyle(int style);
int TimeSpanStyle();
