// The user's folders the application keeps files in.
#pragma once

#include <QString>

namespace Folders {

/// The user's Library folder (the generic data folder), under which "/Scripts/Corvanta Scripts"
/// and "/Corvanta/Expressions.plist" live. Tests point it elsewhere with setUserLibraryFolder.
QString userLibraryFolder();
void setUserLibraryFolder(const QString &path);

/// The user's caches folder; overridable the same way.
QString userCachesFolder();
void setUserCachesFolder(const QString &path);

/// The folder of the running executable; "$(bundle)" paths and the resources resolve from it,
/// never from the current folder.
QString applicationFolder();
/// Tests run from their own folder and point this at the application's build folder.
void setApplicationFolder(const QString &path);
/// applicationFolder() + "/resources".
QString resourcesFolder();
/// applicationFolder() + "/binaries": the solvers and their DTD files.
QString binariesFolder();

} // namespace Folders
