// One parsed date phrase: an optional qualifier, one date or a range of two, and a comment.
#pragma once

#include "dates/DatePart.h"

#include <QByteArray>
#include <QString>

#include <optional>

struct DatePhrase
{
    qint16 qualifier = 0;            ///< a word code FROM ... INT, 0 for none
    qint16 conjunction = 0;          ///< TO or AND for a range, 0 for none
    std::optional<DatePart> first;
    std::optional<DatePart> second; ///< only in a range
    QString message;                 ///< why the last parse failed
    QByteArray text;                 ///< the last text formatting made (Mac Roman)
    QByteArray comment;              ///< the "(...)" group as written (Mac Roman)

    /// Back to the state of a fresh phrase.
    void reset() { *this = DatePhrase(); }
};
