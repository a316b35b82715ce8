// The crack-surface side file of one 3D archive step: for each crack of the step its number of
// triangular facets, then the three corner segments of every facet. Reading it gives the cracks
// their facets; a damaged file costs facets, never the step.
#pragma once

#include "results/MPMArchive.h"

class QIODevice;

class CrackSurfaceFile
{
public:
    /// Reads the facets of `cracks` from an open side file. A malformed crack line (also one
    /// naming a crack that is not there or a crack named before) or facet counts the file
    /// cannot hold remove every crack's facets; a malformed facet line (also one with a corner
    /// that is not a segment of its crack) removes the facets of its crack and of the later ones.
    static void readFacets(QIODevice &file, CrackList &cracks);
};
