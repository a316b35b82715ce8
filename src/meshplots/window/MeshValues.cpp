#include "meshplots/window/MeshValues.h"

#include "meshplots/window/MovieController.h"
#include "results/ResultsDocument.h"

namespace MeshValues {

void load(ResultsDocument &document, MovieController &window)
{
    // MP1: Element::loadPlotDataForElements
    window.setRangeComp(window.plotComp());
    window.setSpectrum(&document);
}

} // namespace MeshValues
