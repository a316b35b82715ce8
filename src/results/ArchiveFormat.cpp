/*
 * Gathers the conversion scales of the units object into one plain struct by value, a snapshot
 * that a later change of the units does not reach; without units it returns early.
 */
#include "results/ArchiveFormat.h"

#include "results/ZVUnits.h"

ArchiveFormat::Factors ArchiveFormat::factors() const
{
    Factors f;
    if (!units)
        return f;
    f.mass = units->massScale();
    f.length = units->lengthScale();
    f.velocity = units->velocityScale();
    f.mpmStress = units->mpmStressScale();
    f.strain = units->strainScale();
    f.energy = units->energyScale();
    f.time = units->timeScale();
    f.outputERR = units->outputERRScale();
    f.outputSI = units->outputSIScale();
    f.outputForce = units->outputForceScale();
    f.outputLength = units->outputLengthScale();
    return f;
}

