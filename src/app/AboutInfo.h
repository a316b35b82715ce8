// What the about panel shows: the application's version and copyright and the versions the two
// solvers report of themselves.
#pragma once

#include <QString>

struct AboutInfo
{
    QString appVersion;    ///< "Version " and the short version text
    QString mpmVersion;    ///< the MPM solver's first output line, or "TarvekMPM not found"
    QString feaVersion;    ///< the FEA solver's first output line, or "TarvekFEA not found"
    QString xercesVersion; ///< the XML library a solver names on its second line; null: none did
    QString copyright;

    /// Runs each solver found by the preferences (blocking until it exits) and collects the texts.
    static AboutInfo read();

    /// The version lines of one solver's output: its first line, and its second line without
    /// the first word (null when there is no second line).
    static void versionLines(const QString &output, QString *version, QString *library);
};
