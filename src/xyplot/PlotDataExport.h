// Every data set of a plot merged into one data table: the text Export Data writes and batch
// mode prints.
#pragma once

#include <QString>
#include <QStringList>

class PlotHeader;

class PlotDataExport
{
public:
    /// The merged table; none when the plot has no data set. Rows of one x (one bar label)
    /// merge while no set has a point in both, so the table reads back as the same sets.
    static QString exportData(const PlotHeader &plot);
};
