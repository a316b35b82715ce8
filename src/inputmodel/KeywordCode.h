// Keyword-to-code tables of the commands language: material type words, crack propagation words,
// the option lists of material properties and boundary conditions, and the back end's own tables.
#pragma once

#include <QLatin1StringView>
#include <QStringView>

#include <optional>
#include <span>

/// One row of a table: a lower-case word and its code.
struct KeywordCode
{
    constexpr KeywordCode(const char *w, int c) : word(w), code(c) {}
    constexpr KeywordCode(QLatin1StringView w, int c) : word(w), code(c) {}

    QLatin1StringView word;
    int code;
};

/// The code of `word`: the entry of the lower-cased word; otherwise the integer the word begins
/// with, where 0 counts only when the word is exactly "0". With `allowAnyInt` every such integer is
/// the result; without it the integer must be one of the table's codes. None when not found.
std::optional<int> keywordCode(QStringView word, std::span<const KeywordCode> table, bool allowAnyInt);
