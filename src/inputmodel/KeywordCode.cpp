/*
 * Tries the table words first and reads the word as an integer only when none matches, so the
 * first matching row decides.
 */
#include "inputmodel/KeywordCode.h"

#include "language/NumericStart.h"

#include <QString>

std::optional<int> keywordCode(QStringView word, std::span<const KeywordCode> table, bool allowAnyInt)
{
    const QString lower = word.toString().toLower();
    for (const KeywordCode &entry : table) {
        if (lower == entry.word)
            return entry.code;
    }
    const int number = zvq_integerStart(word);
    // Tells a real zero from a word without a number.
    if (number == 0 && word != u"0")
        return std::nullopt;
    if (allowAnyInt)
        return number;
    for (const KeywordCode &entry : table) {
        if (entry.code == number)
            return number;
    }
    return std::nullopt;
}
