// The 2D particle window (plot type 0): particle values through the parallel loader, with the
// particle size and elongation cap fields; particle shape preferences reload it.
#pragma once

#include "meshplots/window/MPMMovie.h"

class MPM2DParticleMovie : public MPMMovie
{
    Q_OBJECT
public:
    explicit MPM2DParticleMovie(ResultsDocument *document);

    void windowDidLoad() override;
    void loadMoviePlotData() override;
    /// The diameter field: a new size redraws without recomputing values.
    void changeDiameter();
    /// The elongation field: a new cap (not NearlyEqual to the stored one) reloads.
    void changeMaxElong();
    QLineEdit *diameterCell() const { return m_diameterCell; }
    QLineEdit *maxElongCell() const { return m_maxElongCell; }

protected:
    /// The 3D particle window shares this window's set-up under its own type.
    MPM2DParticleMovie(ResultsDocument *document, PlotType type);
    void addOptionControls(QFormLayout *form) override;
    ParticleLoadResult loadFrameValues() override;
    void takeFrameValues(const ParticleLoadResult &result) override;
};
