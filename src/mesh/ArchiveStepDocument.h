// The results of a material point as seen from one archive step: everything as the document
// answers it except the step number, which picks the particles' size groups. A plot that
// reads an archive other than the one its results window shows (a time plot visiting every
// archive, a worker while the window moves on) asks through this.
#pragma once

#include "mesh/MaterialPointDocument.h"

class ArchiveStepDocument : public MaterialPointDocument
{
public:
    ArchiveStepDocument(const MaterialPointDocument &doc, int step) : m_doc(doc), m_step(step) {}

    bool is3D() const override { return m_doc.is3D(); }
    bool isAxisymmetric() const override { return m_doc.isAxisymmetric(); }
    int currentStep() const override { return m_step; }
    std::span<const double> pointDimsOf(qint64 index) const override { return m_doc.pointDimsOf(index); }
    void pointDimsOfMany(const qint64 *indices, qsizetype count, std::span<const double> *lists) const override
    {
        m_doc.pointDimsOfMany(indices, count, lists);
    }
    const Material *materialAt(int material) const override { return m_doc.materialAt(material); }
    bool newUnitsVersion() const override { return m_doc.newUnitsVersion(); }
    double strainScale() const override { return m_doc.strainScale(); }
    double calcVelocityScale() const override { return m_doc.calcVelocityScale(); }

private:
    const MaterialPointDocument &m_doc;
    int m_step;
};
