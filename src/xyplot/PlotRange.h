// The extent of a plot object in data units.
#pragma once

struct PlotRange
{
    /// Lowest x.
    double xmin = 0;
    /// Highest x; below xmin means the extent does not count.
    double xmax = 0;
    /// Lowest y.
    double ymin = 0;
    /// Highest y.
    double ymax = 0;
    /// Carried along with the extent; the data sets leave it 0.
    double symmax = 0;

    /// The range of an object that never widens the plot's data range.
    static PlotRange empty() { return PlotRange{1, 0, 0, 0, 0}; }
    /// The extent counts in the plot's data range.
    bool counts() const { return xmax >= xmin; }
};
