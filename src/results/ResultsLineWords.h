// The white-separated words of one line of a results table, as views into the line. Tables whose
// rows mix words with numbers (type lines, quantity rows, face-stress rows) are read by word.
#pragma once

#include "language/StringHelpers.h"

#include <QList>
#include <QStringView>

/// The words of `line`, separated by white space.
inline QList<QStringView> wordsOf(QStringView line)
{
    QList<QStringView> words;
    qsizetype i = 0;
    const qsizetype length = line.size();
    while (i < length) {
        while (i < length && zvq_isWhite(line[i]))
            ++i;
        const qsizetype start = i;
        while (i < length && !zvq_isWhite(line[i]))
            ++i;
        if (i > start)
            words.append(line.mid(start, i - start));
    }
    return words;
}

/// Word `n` (1-based), or the empty text when the line has fewer.
inline QStringView word(const QList<QStringView> &words, int n)
{
    return n >= 1 && n <= words.size() ? words[n - 1] : QStringView(u"");
}
