// The colour of a plotted value: a fraction of the current colour range turned into the
// colour of the scheme chosen in the preferences (SpectrumSettings).
#pragma once

#include <QColor>
#include <QtGlobal>

/// The colour for `fraction` (0 to 1 of the range; values outside are clamped) under the
/// process-wide scheme, inversion, brightness and number of contours. Alpha is 1.
QColor SpectrumColor(double fraction);
/// SpectrumColor((values[i] - minimum) * scale) as red, green and blue into colors[i] for each
/// of `count` values, the settings read once for all of them.
void SpectrumColors(const double *values, qsizetype count, double minimum, double scale, QColor *colors);
