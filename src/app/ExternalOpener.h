// What the application hands to the desktop: web pages, mail messages and folders to open, and
// the beep. Tests replace both so that nothing leaves the test run.
#pragma once

#include <QString>
#include <QUrl>

#include <functional>

namespace ExternalOpener {

/// Opens the address with the desktop's handler for it; false when none took it.
bool openUrl(const QUrl &url);
/// Shows a folder in the desktop's file manager; false when the desktop has none to show it.
bool openFolder(const QString &path);
/// True when the desktop names a program that opens folders (xdg-open and a default
/// handler of folders).
bool hasFileManager();
/// The alert sound of a request that has nothing to show.
void beep();

/// Replaces the opener; an empty function restores the desktop's.
void setOpener(std::function<bool(const QUrl &)> opener);
/// Replaces the beep; an empty function restores the default (the terminal bell).
void setBeeper(std::function<void()> beeper);

} // namespace ExternalOpener
