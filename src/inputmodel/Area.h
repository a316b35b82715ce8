// An area of an FEA mesh description: bounded by four paths (solid elements) or by two facing
// paths (interface elements), meshed with one element type and one material.
#pragma once

#include "inputmodel/Path.h"

#include <QString>

#include <memory>
#include <vector>

class AreaCheckContext;
class XMLNode;

class Area
{
public:
    /// initMaterial: an area of material number `material` (1-based position in the material
    /// list, 0 for none), no paths, element type 0 and no flipping. `angle` is a number or an
    /// expression text; null when none.
    Area(qint32 material, double thickness, const QString &angle);

    void addPath(std::shared_ptr<Path> path);
    /// The ElementType of the area's elements.
    void setType(qint32 type) { m_type = type; }
    void setFlip(bool flip) { m_flip = flip; }
    void setAngle(const QString &angle) { m_angle = angle; }

    qint32 material() const { return m_material; }
    double thickness() const { return m_thickness; }
    const QString &angle() const { return m_angle; }
    qint32 type() const { return m_type; }
    bool flip() const { return m_flip; }
    const std::vector<std::shared_ptr<Path>> &paths() const { return m_paths; }

    /// Null when the area can be meshed, else the reason: the element and material must suit
    /// the number of paths, two paths must face each other, and the first and last of four
    /// must share an end keypoint.
    QString acceptableArea(const AreaCheckContext &context) const;

    /// Appends "\n    " and the Area element with one path child per path to `parent` (Mesh).
    void addToNode(XMLNode *parent) const;

private:
    QString interfaceAreaProblem(const AreaCheckContext &context) const;
    QString solidAreaProblem(const AreaCheckContext &context) const;

    qint32 m_material;
    double m_thickness;
    QString m_angle;
    std::vector<std::shared_ptr<Path>> m_paths;
    qint32 m_type = 0;
    bool m_flip = false;
};
