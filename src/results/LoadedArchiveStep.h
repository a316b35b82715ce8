// The particles and cracks of one archive step, held together so that a plot computing on a
// worker thread can keep the step it reads alive while the document loads another.
#pragma once

#include "mesh/MaterialPointList.h"
#include "results/MPMArchive.h"

struct LoadedArchiveStep
{
    MaterialPointList points;
    CrackList cracks;
};
