/*
 * Builds the shared settings on first call, once even under concurrent calls.
 */
#include "mesh/SpectrumSettings.h"

SpectrumSettings &SpectrumSettings::shared()
{
    static SpectrumSettings settings;
    return settings;
}
