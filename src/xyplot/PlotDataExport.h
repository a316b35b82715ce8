// Every data set of a plot merged into one data table: the text Export Data writes and batch
// mode prints.
#pragma once

#include <QString>
#include <QStringList>

class PlotHeader;

class PlotDataExport
{
public:
    /// The merged table; none when the plot has no data set.
    static QString exportData(const PlotHeader &plot);
    /// Merges a row into the current cells when no position from the second on is filled in
    /// both; false, leaving the cells alone, otherwise.
    static bool combine(const QString &row, QStringList &cells);
};
