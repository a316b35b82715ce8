// Where the application's help book and its pages are: the resource folder "Corvanta_Help" with
// "index.html" and one page per command word in its folder "Commands".
#pragma once

#include <QString>
#include <QUrl>

namespace HelpBook {

/// The book's name in a help viewer.
inline constexpr const char *bookName = "Corvanta Help";

/// The book's folder among the application's resources.
QString folder();
/// The book's front page.
QString indexPath();
/// The page of a command word: the word in lower case with ".html" in the book's "Commands"
/// folder; null when there is no such page (or the word is no single file name).
QString commandPagePath(const QString &word);
/// The anchor of a command word on its page: the word in lower case followed by "Anchor".
QString commandAnchor(const QString &word);
/// The file address of a page, as a browser takes it (blanks written "%20").
QUrl fileUrl(const QString &path);

} // namespace HelpBook
