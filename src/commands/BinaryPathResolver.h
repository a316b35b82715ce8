// Where the solver input finds the DTD files: the application resolves the paths from its
// preferences, and installs that resolution here at start-up, since the interpreter back end
// sits below the application and cannot ask it directly.
#pragma once

#include <QString>

class BinaryPathResolver
{
public:
    /// Answers the file path of a solver or DTD path key ("DTD File Path or URL", "FEA DTD File
    /// Path or URL", ...), null when the key gives none. Called on the main thread only, since
    /// it reads the user's settings.
    using Function = QString (*)(const QString &key);

    /// Installs the resolution; a null function takes it away. Done once, before any run.
    static void install(Function resolve);
    /// The path of `key` by the installed resolution; null when none is installed or it gives
    /// none.
    static QString pathForBinary(const QString &key);
};
