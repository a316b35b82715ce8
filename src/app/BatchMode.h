// The command-line face of the application: corvanta --batch FILE...
#pragma once

#include <QStringList>

class QTextStream;

namespace BatchMode {

/// Exit statuses of a batch run.
enum Status { Success = 0, Failed = 1, Unreadable = 2 };

/// True when the arguments (without the program name) ask for batch mode.
bool isRequested(const QStringList &arguments);

/// The usage text printed for bad arguments.
QString usageText();

/// Runs the files of a batch command line (the arguments after the program name) and answers
/// the exit status. Output goes to `out`, messages to `err`.
int run(const QStringList &arguments, QTextStream &out, QTextStream &err);

} // namespace BatchMode
