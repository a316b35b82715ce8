// What the about panel shows: the application's version and copyright and the versions the two
// solvers report of themselves.
#pragma once

#include <QString>

struct AboutInfo
{
    QString appVersion;    ///< "Version " and the short version text
    QString mpmVersion;    ///< the MPM solver's first output line, "TarvekMPM not found" or "... not responding"
    QString feaVersion;    ///< the FEA solver's first output line, "TarvekFEA not found" or "... not responding"
    QString xercesVersion; ///< the XML library a solver names on its second line; null: none did
    QString copyright;

    /// How long a solver gets to tell its version.
    static constexpr int VersionWaitMs = 5000;

    /// Runs each solver found by the preferences (blocking until it exits, or for at most
    /// `waitMs`, after which it is "not responding") and collects the texts.
    static AboutInfo read(int waitMs = VersionWaitMs);

    /// The version lines of one solver's output: its first line, and its second line without
    /// the first word (null when there is no second line).
    static void versionLines(const QString &output, QString *version, QString *library);
};
