// The archived state of a material point or crack particle at one archive time.
#pragma once

#include "standins/TarvekMPM/MpmModel.h"
#include "standins/writer/CrackRecord.h"
#include "standins/writer/ParticleRecord.h"

namespace standin {

/// The stand-in computes no mechanics. Material points move with their initial velocity and
/// gravity, x = x0 + v0 t + g t^2 / 2, v = v0 + g t; every other archived quantity is a smooth
/// field of the original position and the time, so that every plot has something to show.
/// With s = t / T (T the last archive time) and (a, b, c) the original position scaled to
/// 0..1 over the grid:
///   strain (xx, yy, zz, xy, xz, yz) = 0.01 s (a, b, (a + b) / 2, (a - b) / 2, a / 5, b / 5)
///   stress = 1000 times the strain; plastic strain = the strain times max(0, s - 1/2)
///   strain energy = stress : strain / 2; plastic energy = stress : plastic strain;
///   work energy = their sum; heat energy = plastic energy / 10
///   temperature change = 10 s a; concentration = s b, its gradient (0, s / height, 0)
///   du/dy = 0.01 s b, dv/dx = 0.01 s a; history n = n s a
///   rotational strain (x, y, z) = 0.01 s (b, c, a - b); damage normal = (cos, sin, 0) of pi s a
///   angular velocity (0, 0, 0.01 s) and angular momentum the mass times it
///   element crossings = whole cells travelled along each axis, summed
/// Crack particles stay where they are; their surfaces open along the crack normal by
/// 5% of the smallest cell side times s on each side; J = (s, s / 10), K = (sqrt s, sqrt s / 10),
/// the cohesive count is the archive index with energies (s, s / 2), traction history n = n s.
class SyntheticField {
public:
    explicit SyntheticField(const MpmModel &model);

    ParticleRecord particle(const Particle &p, double time) const;
    CrackRecord crack(const CrackPoint &c, double time, int archiveIndex) const;

private:
    const MpmModel &m_model;
    double m_fieldTime;
};

} // namespace standin
