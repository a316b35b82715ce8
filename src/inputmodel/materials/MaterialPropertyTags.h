// The XML tags under which material properties that no class knows pass through to the solver.
#pragma once

#include <QString>

/// One class-wide table from a property keyword (lower case) to its tag: every tag under its own
/// name in lower case, and "a" for "alpha" and "cp" for "Cv".
class MaterialPropertyTags
{
public:
    /// The tag of `keyword`, or null when the table has none.
    static QString tagFor(const QString &keyword);
    /// Number of keywords and of distinct tags in the table.
    static qsizetype keywordCount();
    static qsizetype tagCount();
};
