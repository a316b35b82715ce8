// The values along one crack of the loaded step: its profile (top and bottom surfaces), its
// normal or shear opening, its mode fractions, or a per-segment traction history or released
// energy, against the distance along the crack's median line.
#pragma once

#include "results/MPMArchive.h"

#include <QPointF>
#include <QString>

#include <optional>
#include <vector>

struct CrackPlotData
{
    /// The curve; the top surface for the profile (63).
    std::vector<QPointF> first;
    /// The bottom surface of the profile; empty for the other codes.
    std::vector<QPointF> second;

    /// The data of crack `crackNumber` (1-based) for `code` (59, 60, 63, 64, 65, 131 to 142);
    /// none when the step has no such crack.
    static std::optional<CrackPlotData> compute(const CrackList &cracks, int crackNumber, int code);
    /// The y axis title of a crack quantity with the display units (the profile's is "Position").
    static QString yAxisTitle(int code, const QString &lengthUnits, const QString &forceUnits);
    /// The curve names: "Crack 1 Top" and "Crack 1 Bottom" for the profile, else the quantity's
    /// label and the crack.
    static QString profileName(int crackNumber, bool top);
    static QString curveName(const QString &label, int crackNumber);
    /// The answer when the crack does not exist.
    static QString missingCrackMessage();
};
