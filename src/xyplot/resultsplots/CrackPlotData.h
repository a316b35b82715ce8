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
    /// The answer when the crack does not exist.
    static QString missingCrackMessage();
};
