// The kinematics of a material point: deformation gradient, Biot, elastic and plastic strain
// tensors, deformed volume, half sizes, the rigid test and the material axes. They work in
// absolute strain, so the archived strains (in the display strain unit) are divided by the
// document's strain scale first.
#include "mesh/MaterialPoint.h"

#include "inputmodel/materials/Material.h"
#include "mesh/Matrix3.h"
#include "mesh/MaterialPointDocument.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double kDegrees = std::numbers::pi / 180.0;

void subtractIdentity(Matrix3 &m)
{
    for (int i = 0; i < 3; ++i)
        m.setRow(i, i, m.row(i, i) - 1.0);
}

/// Sets entry (i, j) and its mirror (j, i).
void setSymmetric(Matrix3 &m, int i, int j, double value)
{
    m.setRow(i, j, value);
    m.setRow(j, i, value);
}

} // namespace

bool MaterialPoint::isRigid(const MaterialPointDocument &doc) const
{
    const Material *material = doc.materialAt(m_material);
    if (!material)
        return false;
    const int type = material->matType();
    return type == 11 || type == 35 || type == 36;
}

Point3 MaterialPoint::particleRadius(const MaterialPointDocument &doc) const
{
    return radiusFrom(m_index > 0 ? doc.pointDimsOf(m_index) : std::span<const double>(), doc.currentStep());
}

Point3 MaterialPoint::radiusFrom(std::span<const double> sizes, int step)
{
    // The lists come from a side file: one without three numbers gives the default size
    // rather than being read past its end.
    if (sizes.size() < 3)
        return Point3FromXYZ(1.0, 1.0, 1.0);
    // Groups of (rx, ry, rz, until step): a group applies up to its step limit, after which
    // the next group takes over. A trailing group too short to hold three sizes never does.
    size_t group = 0;
    while (group + 3 < sizes.size() && group + 6 < sizes.size() && std::trunc(sizes[group + 3]) <= step)
        group += 4;
    return Point3FromXYZ(sizes[group], sizes[group + 1], sizes[group + 2]);
}

double MaterialPoint::deformedVolume(const MaterialPointDocument &doc) const
{
    Matrix3 f;
    deformationGradient(f, doc);
    const Point3 r = particleRadius(doc);
    double initial;
    if (doc.is3D())
        initial = 8.0 * r.x * r.y * r.z;
    else
        initial = 4.0 * r.x * r.y * (doc.isAxisymmetric() ? m_pt.x : m_thickness);
    return f.determinant() * initial;
}

const double *MaterialPoint::eplastForGradient(const MaterialPointDocument &doc) const
{
    const Material *material = doc.materialAt(m_material);
    if (!material || !material->hasPlasticStrainForGradient(doc.newUnitsVersion()))
        return nullptr;
    return values(Eplast);
}

void MaterialPoint::deformationGradient(Matrix3 &f, const MaterialPointDocument &doc) const
{
    const double *eps = values(Eps);
    if (!eps) {
        f.setM00(1.0, 0.0, 0.0, 1.0, 1.0);
        return;
    }
    const double k = 1.0 / doc.strainScale();
    const double *plastic = eplastForGradient(doc);
    double e[6];
    for (int i = 0; i < 6; ++i)
        e[i] = eps[i] + (plastic ? plastic[i] : 0.0);

    const double *erot = values(Erot);
    const double thetaZ = ((erot ? erot[0] : 0.0) - m_matAngle[0]) * kDegrees;
    const double thetaY = ((erot ? erot[1] : 0.0) - m_matAngle[1]) * kDegrees;
    const double thetaX = ((erot ? erot[2] : 0.0) - m_matAngle[2]) * kDegrees;

    // Identity plus the small strain (shear entries halved) plus the infinitesimal rotations.
    const double f00 = e[0] * k + 1.0;
    const double f01 = e[3] * k / 2.0 - thetaZ;
    const double f10 = e[3] * k / 2.0 + thetaZ;
    const double f11 = e[1] * k + 1.0;
    const double f22 = e[2] * k + 1.0;
    if (!doc.is3D()) {
        f.setM00(f00, f01, f10, f11, f22);
        return;
    }
    f.set3D(f00, f01, e[4] * k / 2.0 + thetaY,
            f10, f11, e[5] * k / 2.0 - thetaX,
            e[4] * k / 2.0 - thetaY, e[5] * k / 2.0 + thetaX, f22);
}

void MaterialPoint::biotStrain(Matrix3 &strain, const MaterialPointDocument &doc) const
{
    Matrix3 f;
    deformationGradient(f, doc);
    f.LeftDecompose(strain);
    subtractIdentity(strain);
}

void MaterialPoint::elasticStrain(Matrix3 &strain, const MaterialPointDocument &doc) const
{
    switch (altStrainContains(doc)) {
    case 2:
        elasticStrainFromB(strain, doc);
        return;
    case 1: {
        biotStrain(strain, doc);
        const double *eplast = values(Eplast);
        if (!eplast)
            return;
        const double k = 1.0 / doc.strainScale();
        for (int i = 0; i < 3; ++i)
            strain.setRow(i, i, strain.row(i, i) - eplast[i] * k);
        setSymmetric(strain, 0, 1, strain.row(0, 1) - eplast[3] * k / 2.0);
        if (doc.is3D()) {
            setSymmetric(strain, 0, 2, strain.row(0, 2) - eplast[4] * k / 2.0);
            setSymmetric(strain, 1, 2, strain.row(1, 2) - eplast[5] * k / 2.0);
        }
        return;
    }
    default:
        biotStrain(strain, doc);
    }
}

void MaterialPoint::plasticStrain(Matrix3 &strain, const MaterialPointDocument &doc) const
{
    switch (altStrainContains(doc)) {
    case 1: {
        const double *eplast = values(Eplast);
        if (!eplast)
            return;
        const double k = 1.0 / doc.strainScale();
        for (int i = 0; i < 3; ++i)
            strain.setRow(i, i, eplast[i] * k);
        setSymmetric(strain, 0, 1, eplast[3] * k / 2.0);
        if (doc.is3D()) {
            setSymmetric(strain, 0, 2, eplast[4] * k / 2.0);
            setSymmetric(strain, 1, 2, eplast[5] * k / 2.0);
            strain.setIs2D(false);
        }
        return;
    }
    case 2: {
        biotStrain(strain, doc);
        Matrix3 elastic;
        elasticStrainFromB(elastic, doc);
        strain.subtract(elastic);
        return;
    }
    default:
        return;
    }
}

void MaterialPoint::elasticStrainFromB(Matrix3 &strain, const MaterialPointDocument &doc) const
{
    const double *eplast = values(Eplast);
    if (!eplast)
        return;
    const double k = 1.0 / doc.strainScale();
    double b[6];
    for (int i = 0; i < 6; ++i)
        b[i] = eplast[i] * k;
    // The slots hold the tensor itself, so the off-diagonal entries are not halved.
    Matrix3 be;
    if (doc.is3D())
        be.set3D(b[0], b[3], b[4], b[3], b[1], b[5], b[4], b[5], b[2]);
    else
        be.setM00(b[0], b[3], b[3], b[1], b[2]);

    Point3 lambda = be.Eigenvalues();
    Matrix3 r;
    be.Eigenvectors(r, lambda);
    // The elastic stretch R·diag(√λ)·Rᵀ, less the identity.
    strain.setM00(std::sqrt(lambda.x), 0.0, 0.0, std::sqrt(lambda.y), std::sqrt(lambda.z));
    strain.RMRT(r);
    subtractIdentity(strain);
}

Point3 MaterialPoint::initialAxis(int axis, const MaterialPointDocument &doc) const
{
    const double *erot = values(Erot);
    const double a = (erot ? erot[0] : 0.0) * kDegrees;
    const double b = (erot ? erot[1] : 0.0) * kDegrees;
    const double c = (erot ? erot[2] : 0.0) * kDegrees;
    if (!doc.is3D()) {
        if (axis == 84)
            return Point3FromXYZ(std::cos(a), -std::sin(a), 0.0);
        return Point3FromXYZ(std::sin(a), std::cos(a), 0.0);
    }
    if (axis == 84)
        return Point3FromXYZ(std::cos(b) * std::cos(a), -std::cos(b) * std::sin(a), std::sin(b));
    if (axis == 85)
        return Point3FromXYZ(std::cos(c) * std::sin(a) + std::sin(b) * std::sin(c) * std::cos(a),
                             std::cos(c) * std::cos(a) - std::sin(a) * std::sin(b) * std::sin(c),
                             -std::cos(b) * std::sin(c));
    return Point3FromXYZ(std::sin(c) * std::sin(a) - std::sin(b) * std::cos(c) * std::cos(a),
                         std::sin(c) * std::cos(a) + std::sin(a) * std::sin(b) * std::cos(c),
                         std::cos(b) * std::cos(c));
}
