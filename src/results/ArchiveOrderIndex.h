// The positions of the two archive flag strings: each announces one block of every archive
// record (or, at positions 0 and 1, the byte order and the record layout).
#pragma once

/// Positions of `mpmOrder` (particle records) and of `crackOrder` (crack records).
struct ArchiveOrderIndex
{
    enum Particle : int {
        ByteOrderPos = 0,
        DefaultBlockPos = 1,
        VelocityPos = 2,
        StressPos = 3,
        StrainPos = 4,
        PlasticStrainPos = 5,
        OldOrigPositionPos = 6,
        WorkEnergyPos = 7,
        TemperaturePos = 8,
        PlasticEnergyPos = 9,
        /// One value the solver writes that nothing reads.
        UnusedValuePos = 10,
        ShearComponentsPos = 11,
        StrainEnergyPos = 12,
        /// Bit set of histories 1 to 4 (bits 1, 2, 4, 8).
        History1to4Pos = 13,
        ConcentrationPos = 14,
        HeatEnergyPos = 15,
        ElementCrossingsPos = 16,
        RotStrainPos = 17,
        DamageNormalPos = 18,
        SpinMomentumPos = 19,
        SpinVelocityPos = 20,
        /// Bit sets of histories 5 to 9, 10 to 14 and 15 to 19 (bits 1, 2, 4, 8, 16).
        History5to9Pos = 21,
        History10to14Pos = 22,
        History15to19Pos = 23,
        ParticleSizePos = 24,
        /// Positions known to this reader; beyond them a flag string must hold 'N'.
        ParticlePositions = 25
    };

    enum Crack : int {
        CrackByteOrderPos = 0,
        CrackDefaultBlockPos = 1,
        JIntegralPos = 2,
        StressIntensityPos = 3,
        CohesiveZonePos = 4,
        /// Bit sets of traction histories 1 to 5 and 6 to 10 (bits 1, 2, 4, 8, 16).
        Traction1to5Pos = 5,
        Traction6to10Pos = 6,
        CrackPositions = 7
    };
};
