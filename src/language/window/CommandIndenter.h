// Re-indents a commands text by its block words: every line inside a block gets one more
// indent than the block's opening line, else lines stand at the level of their if, and the
// lines of a verbatim block (xmldata, header) keep their own leading blanks.
#pragma once

#include <QString>

class CommandIndenter
{
public:
    /// The text re-indented with `indent` once per open block. Blank lines are left alone.
    static QString indent(const QString &text, const QString &indent);
};
