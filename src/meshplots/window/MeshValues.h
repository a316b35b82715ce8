// The element value load of the two mesh windows, shared by the screen and the frame export.
#pragma once

class MovieController;
class ResultsDocument;

namespace MeshValues {

/// Computes the document's element values for the window's quantity and colours them.
void load(ResultsDocument &document, MovieController &window);

} // namespace MeshValues
