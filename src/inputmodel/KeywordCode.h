// Keyword-to-code tables of the commands language: material type words, crack propagation words
// and the small option lists of the material properties.
#pragma once

#include <QStringView>

#include <optional>
#include <span>

/// One row of a table: a lower-case word and its code.
struct KeywordCode
{
    const char *word;
    int code;
};

/// The code of `word`: the entry of the lower-cased word; otherwise the integer the word begins
/// with, where 0 counts only when the word is exactly "0". With `allowAnyInt` every such integer is
/// the result; without it the integer must be one of the table's codes. None when not found.
std::optional<int> keywordCode(QStringView word, std::span<const KeywordCode> table, bool allowAnyInt);
