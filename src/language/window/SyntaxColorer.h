// Finds what an ordered list of colour components colours in one line of text. The keyword
// sets and character sets are prepared once per list, so colouring a line allocates little:
// the editor recolours only the lines an edit touches, but a whole file when it is set.
#pragma once

#include "language/window/SyntaxComponent.h"

#include <QList>
#include <QSet>
#include <QStringView>

#include <array>
#include <vector>

class SyntaxColorer
{
public:
    /// A run of characters coloured by one component (its index in the list).
    struct Span
    {
        int start;
        int length;
        int component;
        bool operator==(const Span &) const = default;
    };

    void setComponents(const QList<SyntaxComponent> &components);
    const QList<SyntaxComponent> &components() const { return m_components; }

    /// The coloured runs of one line (no line end inside), in text order; characters outside
    /// every run are plain text.
    std::vector<Span> colorLine(QStringView line) const;

private:
    /// What a component needs at colouring time, made once from it.
    struct Prepared
    {
        /// Lower-case keywords of one word, for a lookup of the word at hand.
        QSet<QString> words;
        /// Lower-case keywords holding a blank or a tab ("else if"), compared in place.
        QStringList phrases;
        std::array<bool, 128> asciiSet{};
    };

    bool inCharSet(const Prepared &prepared, const SyntaxComponent &component, QChar c) const;
    /// Length of the keyword of `component` that starts at `at` and is followed by a separator
    /// (or the end); 0 when none does.
    int keywordAt(QStringView line, qsizetype at, const Prepared &prepared, bool commandSeparators) const;

    QList<SyntaxComponent> m_components;
    std::vector<Prepared> m_prepared;
};
