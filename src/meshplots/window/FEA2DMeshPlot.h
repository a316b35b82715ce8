// The FEA mesh window (plot type 2): FEA results on the FEA mesh, without archives, with the
// mesh control set and the "FEAToolBar".
#pragma once

#include "meshplots/window/MovieController.h"

class FEA2DMeshPlot : public MovieController
{
    Q_OBJECT
public:
    explicit FEA2DMeshPlot(ResultsDocument *document);

    void windowDidLoad() override;
    void setupToolBar() override;
    void loadMoviePlotData() override;
};
