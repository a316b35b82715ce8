// A results document for particle and mesh plot tests: plain fields behind the interfaces that
// material points and the plot value loaders ask.
#pragma once

#include "inputmodel/materials/Material.h"
#include "mesh/MaterialPointDocument.h"
#include "mesh/MeshPlotDocument.h"
#include "results/ArchiveFormat.h"

#include <QByteArray>
#include <QList>

#include <algorithm>
#include <initializer_list>

#include <memory>
#include <vector>

class MaterialPointTestDocument : public MeshPlotDocument
{
public:
    bool threeD = false;
    bool axisymmetric = false;
    int step = 0;
    /// Size lists by 1-based particle number (entry 0 for particle 1).
    QList<QList<double>> dims;
    std::vector<std::unique_ptr<Material>> materials;
    bool namedUnits = true;
    double strain = 100.0;
    double velocityEnergy = 1.0;
    /// The mesh and the loaded step of the plot loaders.
    qint32 analysisType = 11;
    NodeList nodeList;
    ElementList elementList;
    MaterialPointList points;
    ArchiveFormat format;
    double time = 0.0;
    /// 0-based materials whose particles are hidden.
    std::vector<int> hidden;
    bool subDisplacedFlag = false;

    /// Adds a material of the type code; answers its 0-based number.
    int addMaterial(int type)
    {
        materials.push_back(std::make_unique<Material>(QStringLiteral("m"), QStringLiteral("m"), type));
        return int(materials.size()) - 1;
    }

    bool is3D() const override { return threeD; }
    bool isAxisymmetric() const override { return axisymmetric; }
    int currentStep() const override { return step; }
    std::span<const double> pointDimsOf(qint64 index) const override
    {
        if (index < 1 || index > dims.size())
            return {};
        const QList<double> &list = dims.at(index - 1);
        return std::span<const double>(list.constData(), size_t(list.size()));
    }
    const Material *materialAt(int material) const override
    {
        return material >= 0 && size_t(material) < materials.size() ? materials[material].get() : nullptr;
    }
    bool newUnitsVersion() const override { return namedUnits; }
    double strainScale() const override { return strain; }
    double calcVelocityScale() const override { return velocityEnergy; }

    qint32 np() const override { return analysisType; }
    const NodeList &nodes() const override { return nodeList; }
    NodeList &plotNodes() override { return nodeList; }
    const ElementList &elements() const override { return elementList; }
    MaterialPointList &plotPoints() override { return points; }
    const ArchiveFormat &arch() const override { return format; }
    double loadedTime() const override { return time; }
    bool drawMaterial(int material) const override
    {
        return std::find(hidden.begin(), hidden.end(), material) == hidden.end();
    }
    bool subDisplaced() const override { return subDisplacedFlag; }
    void setSubDisplaced(bool displaced) override { subDisplacedFlag = displaced; }
    ResultsDocument *resultsDocument() override { return nullptr; }
    double lengthScale() const override { return 1.0; }
    double altTimeScale() const override { return 1.0; }
};

/// A format whose particle flag string holds `order` (2D unless `threeD`).
inline ArchiveFormat particleFormat(QByteArrayView order, bool threeD = false)
{
    ArchiveFormat format;
    format.setMpmOrder(order);
    format.setCrackOrder("iY");
    format.is3D = threeD;
    return format;
}

/// A 25-position particle flag string with 'Y' at the given positions (and the current layout).
inline QByteArray orderWith(std::initializer_list<int> positions)
{
    QByteArray order(25, 'N');
    order[0] = 'i';
    order[1] = 'Y';
    for (int p : positions)
        order[p] = 'Y';
    return order;
}

/// Every optional array of the particle model.
inline constexpr char kAllArrays[] = "iYYYYYNNNNNYNNYNNYYYYNNNN";
