// The MPM background-mesh window (plot type 1): particle results extrapolated to the mesh,
// loaded by the element value loader; density and displaced-contour preferences reload it.
#pragma once

#include "meshplots/window/MPMMovie.h"

class MPM2DMeshMovie : public MPMMovie
{
    Q_OBJECT
public:
    explicit MPM2DMeshMovie(ResultsDocument *document);

    void windowDidLoad() override;
    void loadMoviePlotData() override;

protected:
    ParticleLoadResult loadFrameValues() override;
};
