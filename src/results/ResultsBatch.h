// Results files on the command line (corvanta --batch FILE.mpm): opened and parsed as the Open
// command does, without a window.
#pragma once

#include <QString>

class QTextStream;

namespace ResultsBatch {

/// True for the extensions of results files, "mpm" and "fea" in any case.
bool isResultsFile(const QString &path);

/// Reads and parses the results file and prints the names of its sections to `out`, one a
/// line; a file that cannot be read or parsed prints "FILE: message" to `err`. Answers the exit
/// status: 0, or 1 on failure.
int listSections(const QString &path, QTextStream &out, QTextStream &err);

} // namespace ResultsBatch
