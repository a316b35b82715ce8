// Re-indents a commands text by its block words: every line inside a block gets one more
// indent than the block's opening line, else lines stand at the level of their if, and the
// lines of a verbatim block (xmldata, header) keep their own leading blanks.
#pragma once

#include <QHash>
#include <QString>

class CommandIndenter
{
public:
    /// What a line's first word does to the indentation.
    enum BlockCode {
        NotBlock = 0,
        Opens = 1,
        Else = 2,
        Closes = 3,
        /// The line's next word decides.
        NextWordDecides = 4,
        OpensVerbatim = 5,
        ClosesVerbatim = 6
    };
    /// Lower-case word to its BlockCode.
    using KeywordTable = QHash<QString, int>;

    /// The block words of the commands language: the one table the editor's indenting uses.
    static const KeywordTable &blockKeywords();

    /// The text re-indented with `indent` once per open block, the blocks found by `table`.
    /// Blank lines are left alone.
    static QString indent(const QString &text, const QString &indent, const KeywordTable &table = blockKeywords());
};
