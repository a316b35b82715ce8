// What every fuzz target needs before its first input: a headless application object, private
// settings and library folders, the built resources, and alerts answered without a person.
#pragma once

#include <QByteArray>
#include <QString>

namespace FuzzSupport {

/// Makes the application object and the private folders once; later calls do nothing.
void initialize();
/// A folder of this process for files an input is written to; it goes when the process ends.
const QString &workFolder();
/// Writes the bytes to the file (replacing it); false when it cannot be written.
bool writeFile(const QString &path, const QByteArray &bytes);

/// The stand-in's results set that fuzz/seeds.sh made beside the fuzz targets: its folder
/// (holding "run.mpm" and the archives under "data/"), found from the target's own path.
QString standinResults(const char *argv0);
/// Copies the stand-in's archives into "data/" of the work folder, so that a results text
/// listing them finds them.
void copyStandinArchives(const char *argv0);

} // namespace FuzzSupport
