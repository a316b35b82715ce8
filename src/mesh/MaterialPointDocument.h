// What a material point asks of the results document it belongs to. The results document lives
// in the results library, above this one, so the particle calculators reach it through this
// interface; ResultsDocument implements it.
#pragma once

#include <QtGlobal>

#include <span>

class Material;

/// Read by the value loaders on several threads at once while a step stays loaded, so an
/// implementation answers from plain fields.
class MaterialPointDocument
{
public:
    virtual ~MaterialPointDocument() = default;

    /// The results are 3D (AnalysisType 12).
    virtual bool is3D() const = 0;
    /// AnalysisType 2 or 13.
    virtual bool isAxisymmetric() const = 0;
    /// Step number of the loaded archive; -1 when none.
    virtual int currentStep() const = 0;
    /// The size list of particle `index` (1-based) from the point-dimension side files: half
    /// sizes x, y, z, optionally followed by groups of a step limit and three more half sizes.
    /// Empty when there is none.
    virtual std::span<const double> pointDimsOf(qint64 index) const = 0;
    /// pointDimsOf of `count` particle numbers at once (an empty list for a number below 1):
    /// a pass over millions of particles asks once for a batch, not once for each.
    virtual void pointDimsOfMany(const qint64 *indices, qsizetype count, std::span<const double> *lists) const
    {
        for (qsizetype i = 0; i < count; ++i)
            lists[i] = indices[i] > 0 ? pointDimsOf(indices[i]) : std::span<const double>();
    }
    /// The material at a 0-based material number; null when there is none.
    virtual const Material *materialAt(int material) const = 0;
    /// The results file names its units (ZVUnits::newUnitsVersion).
    virtual bool newUnitsVersion() const = 0;
    /// Factor from absolute strain to the display strain unit (ZVUnits::strainScale).
    virtual double strainScale() const = 0;
    /// Turns mass times squared velocity, in display units, into display energy
    /// (ZVUnits::calcVelocityScale).
    virtual double calcVelocityScale() const = 0;
};
