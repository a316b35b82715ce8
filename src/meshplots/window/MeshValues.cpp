#include "meshplots/window/MeshValues.h"

#include "meshplots/window/MovieController.h"
#include "results/ResultsDocument.h"

namespace MeshValues {

void load(ResultsDocument &document, MovieController &window)
{
    Element::loadPlotDataForElements(document, window);
}

} // namespace MeshValues
