// One colour component of a syntax-colouring editor: a kind of token, how to find it, and the
// colour and name its characters get. An editor colours with an ordered list of these, each
// later component overriding an earlier one on the characters it finds.
#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

struct SyntaxComponent
{
    enum Type {
        /// From a start marker to the next end marker, both included.
        String,
        /// A keyword standing first on its line.
        Command,
        /// A keyword anywhere, between separators, outside strings.
        Keyword,
        /// A start marker and the longest run of characters from a set, outside strings.
        Expression,
        /// From a start marker to the end of its line, outside strings.
        OneLineComment,
        /// A type this editor does not know: it colours nothing.
        Unknown
    };

    Type type = Unknown;
    /// The value of the syntax attribute on every character this component colours.
    QString name;
    QColor color;
    QString start;
    QString end;
    /// For String: an end marker right after it does not end the string. For OneLineComment:
    /// the marker followed at once by this text starts no comment.
    QString escapeChar;
    QStringList keywords;
    QString charSet;
};
