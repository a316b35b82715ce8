// The colour of a plotted value: a fraction of the current colour range turned into the
// colour of the scheme chosen in the preferences (SpectrumSettings).
#pragma once

#include <QColor>

/// The colour for `fraction` (0 to 1 of the range; values outside are clamped) under the
/// process-wide scheme, inversion, brightness and number of contours. Alpha is 1.
QColor SpectrumColor(double fraction);
