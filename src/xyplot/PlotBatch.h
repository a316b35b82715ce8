// Plot documents and data table files on the command line (corvanta --batch FILE.wzltj,
// corvanta --batch --table FILE): read into a plot without a window and printed as Export Data
// writes them.
#pragma once

#include <QString>

class PlotHeader;
class QTextStream;

namespace PlotBatch {

/// True for the extensions of plot documents, "wzltj" and the older "wzplt", in any case.
bool isPlotFile(const QString &path);

/// Reads a plot document and prints its data; "FILE: message" on `err` and 1 when it cannot
/// be read, else 0.
int printPlotFile(const QString &path, QTextStream &out, QTextStream &err);

/// Imports a data table file into a new plot and prints its data; "FILE: message" on `err`
/// and 1 when it holds no table, else 0. Cells left out are named on `err`.
int printTableFile(const QString &path, QTextStream &out, QTextStream &err);

/// Reads the text of a plot document into a plot that holds its basic objects; false with
/// the reason in `error` when the bytes are not UTF-8 text.
bool readPlotText(const QByteArray &bytes, PlotHeader &plot, QString *error, QByteArray *printArchive);

} // namespace PlotBatch
