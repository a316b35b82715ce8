/*
 * Computes the archived record of a material point or crack particle from closed formulas in its
 * original position and the time. Nothing is carried from one call to the next, so records can be
 * requested for any archive time in any order. Both methods scale time by the schedule's field
 * time and take the grid from the model, which is held by reference and must outlive the object.
 */
#include "standins/TarvekMPM/SyntheticField.h"

#include <cmath>

namespace standin {

namespace {
constexpr double kPi = 3.14159265358979323846;
} // namespace

// The field time is read once here and divides the time in both methods, so it has to be nonzero.
SyntheticField::SyntheticField(const MpmModel &model) : m_model(model), m_fieldTime(model.schedule().fieldTime()) {}

ParticleRecord SyntheticField::particle(const Particle &p, double time) const
{
    const MpmGrid &grid = m_model.grid();
    const double *g = m_model.gravity();
    const double s = time / m_fieldTime;
    // Axes the grid does not have stay 0, so on a 2D grid c is 0 and rotStrain[1] with it. With x
    // running from 0 to 50, a point that starts at 10 gets a = 0.2.
    double scaled[3] = {0.0, 0.0, 0.0};
    for (int a = 0; a < grid.dimensions(); ++a)
        scaled[a] = (p.origin[a] - grid.min()[a]) / (grid.max()[a] - grid.min()[a]);
    const double a = scaled[0], b = scaled[1], c = scaled[2];

    ParticleRecord r;
    r.mass = p.mass;
    r.material = p.material;
    r.angleZ = p.angle;
    r.thickness = p.thickness;
    for (int i = 0; i < 3; ++i) {
        r.position[i] = p.origin[i] + p.velocity[i] * time + 0.5 * g[i] * time * time;
        r.origPosition[i] = p.origin[i];
        r.oldOrigPosition[i] = p.origin[i];
        r.velocity[i] = p.velocity[i] + g[i] * time;
        r.size[i] = p.size[i];
    }
    r.element = grid.elementAt(r.position);
    // This uses the net displacement, not the cell boundaries passed: 2.7 cells along x and 1.2
    // along y add 2 + 1 = 3, and a point back at its origin counts 0.
    for (int i = 0; i < grid.dimensions(); ++i)
        r.elementCrossings += qint32(std::floor(std::abs(r.position[i] - p.origin[i]) / grid.cell()[i]));

    const double strain[6] = {a, b, 0.5 * (a + b), 0.5 * (a - b), 0.2 * a, 0.2 * b};
    const double plastic = std::max(0.0, s - 0.5);
    double energy = 0.0, plasticEnergy = 0.0;
    for (int i = 0; i < 6; ++i) {
        r.strain[i] = 0.01 * s * strain[i];
        r.stress[i] = 1000.0 * r.strain[i];
        r.plasticStrain[i] = plastic * r.strain[i];
        // Shear terms count twice in the double contraction.
        const double weight = i < 3 ? 1.0 : 2.0;
        // A normal strain of 0.01 has stress 10 and adds 0.05 here; a shear strain of the same
        // size adds 0.1.
        energy += 0.5 * weight * r.stress[i] * r.strain[i];
        plasticEnergy += weight * r.stress[i] * r.plasticStrain[i];
    }
    r.strainEnergy = energy;
    r.plasticEnergy = plasticEnergy;
    r.workEnergy = energy + plasticEnergy;
    r.heatEnergy = 0.1 * plasticEnergy;
    r.deltaTemp = 10.0 * s * a;
    r.concentration = s * b;
    // This is the y derivative of s * b, as b rises by 1 over the grid's height, so it must change
    // together with the concentration.
    r.concentrationGradient[1] = s / (grid.max()[1] - grid.min()[1]);
    r.dudy = 0.01 * s * b;
    r.dvdx = 0.01 * s * a;
    for (int n = 1; n < 20; ++n)
        r.history[n] = n * s * a;
    r.rotStrain[0] = 0.01 * s * b;
    r.rotStrain[1] = 0.01 * s * c;
    r.rotStrain[2] = 0.01 * s * (a - b);
    r.damageNormal[0] = std::cos(kPi * s * a);
    r.damageNormal[1] = std::sin(kPi * s * a);
    r.spinVelocity[2] = 0.01 * s;
    r.spinMomentum[2] = p.mass * r.spinVelocity[2];
    return r;
}

CrackRecord SyntheticField::crack(const CrackPoint &c, double time, int archiveIndex) const
{
    const MpmGrid &grid = m_model.grid();
    const double s = time / m_fieldTime;
    const double opening = 0.05 * grid.minCell() * s;

    CrackRecord r;
    r.startFlag = c.startFlag;
    r.tractionMaterial = c.tractionMaterial;
    for (int i = 0; i < 3; ++i) {
        r.position[i] = c.origin[i];
        r.origPosition[i] = c.origin[i];
        // The full gap is twice the opening: with a smallest cell side of 2 and s = 0.5 each
        // surface moves 0.05, so they stand 0.1 apart.
        r.surfacePosition[0][i] = c.origin[i] + opening * c.normal[i];
        r.surfacePosition[1][i] = c.origin[i] - opening * c.normal[i];
    }
    r.element = grid.elementAt(r.position);
    // An opened surface can lie in another element than the crack particle, so each side gets its
    // own lookup.
    r.surfaceElement[0] = grid.elementAt(r.surfacePosition[0]);
    r.surfaceElement[1] = grid.elementAt(r.surfacePosition[1]);
    r.jIntegral[0] = s;
    r.jIntegral[1] = 0.1 * s;
    r.stressIntensity[0] = std::sqrt(s);
    r.stressIntensity[1] = 0.1 * std::sqrt(s);
    r.czmCount = archiveIndex;
    r.czmEnergy[0] = s;
    r.czmEnergy[1] = 0.5 * s;
    for (int n = 1; n <= 10; ++n)
        r.traction[n] = n * s;
    return r;
}

} // namespace standin
