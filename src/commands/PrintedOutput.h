// What an analysis prints before its solver input (Write and WriteLine lines, warnings, echoed
// commands). The solver input's prolog is put in front of it and the document after it, so it
// ends up between the DOCTYPE and the root element, where XML allows nothing but comments: the
// solver input closes it into one comment, and everything printed is kept fit to stand there.
#pragma once

#include <QString>

class PrintedOutput
{
public:
    /// `text` as the window shows it: a character XML does not allow becomes U+FFFD, and a "-"
    /// that would follow another "-" (in this text or at the end of the one before) is set
    /// apart by a blank, since "--" may not occur inside a comment. Other texts are unchanged.
    QString commentSafe(const QString &text);

    /// Whether anything was printed in this run.
    bool any() const { return m_any; }
    /// What goes before the printed text so that it becomes one comment: "<!--\n", or an
    /// empty text when nothing was printed.
    QString opening() const;
    /// What closes that comment: "-->\n", on a line of its own; empty when nothing was printed.
    QString closing() const;

private:
    bool m_any = false;
    char16_t m_last = u'\n'; ///< the last character printed
};
