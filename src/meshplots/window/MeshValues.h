// The element value load of the two mesh windows, shared by the screen and the frame export.
#pragma once

#include "mesh/Element.h"

class MovieController;
class ResultsDocument;

namespace MeshValues {

/// Computes the document's element values for the window's quantity and colours them, with
/// the contour options of the user defaults (main thread) or those given.
void load(ResultsDocument &document, MovieController &window);
void load(ResultsDocument &document, MovieController &window, const Element::ContourOptions &options);

} // namespace MeshValues
