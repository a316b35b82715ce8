// Colour styles of the x-y plots: black and white, gray and the four perceptual maps, and the
// intensity and lightness measures used to turn a plot's colours into one of those styles.
#pragma once

#include <QColor>

class PlotColorOptions
{
public:
    /// Styles: 0 black and white, 1 gray, 2 viridis, 3 magma, 4 inferno, 5 plasma.
    enum Style { BlackAndWhite = 0, Gray = 1, Viridis = 2, Magma = 3, Inferno = 4, Plasma = 5 };

    /// The colour of the style at `position` (clamped to 0 to 1). Unknown styles give black.
    static QColor puColor(double position, int style);
    /// The colour of the style whose intensity equals `intensity` (clamped to 0 to 1), found by
    /// bisection to within 1/256 of the position; the ends of the style bound the answer.
    static QColor colorForIntensity(double intensity, int style);
    /// The mean of the colour's red, green and blue.
    static double colorIntensity(const QColor &color);
    /// The perceived lightness (CIE L*/100) of an sRGB colour.
    static float colorLightness(const QColor &color);
};

/// One sRGB channel value (0 to 1) in linear light.
float SrgbToLinear(float channel);
