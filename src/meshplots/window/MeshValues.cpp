/*
 * Passes both loads on to Element::loadPlotDataForElements(); a worker thread takes the one with
 * given options, since reading the user defaults belongs to the main thread.
 */
#include "meshplots/window/MeshValues.h"

#include "meshplots/window/MovieController.h"
#include "results/ResultsDocument.h"

namespace MeshValues {

void load(ResultsDocument &document, MovieController &window)
{
    Element::loadPlotDataForElements(document, window);
}

void load(ResultsDocument &document, MovieController &window, const Element::ContourOptions &options)
{
    Element::loadPlotDataForElements(document, window, options);
}

} // namespace MeshValues
