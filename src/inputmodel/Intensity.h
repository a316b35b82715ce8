// One gray-level range of an image region: the pixels from imin to imax become material points
// of a material with an initial state, or, without a material, map to a range of material
// angles read from the region's angle images.
#pragma once

#include <QtGlobal>

class XMLNode;

class Intensity
{
public:
    /// init: material 1, gray levels 0 to 255.
    Intensity() = default;
    /// initWithMat: material 0 makes an angle range.
    Intensity(qint32 matnum, qint32 imin, qint32 imax)
        : m_matnum(matnum)
        , m_imin(imin)
        , m_imax(imax)
    {
    }

    void setAngle(double angle) { m_angle = angle; }
    void setTemperature(double temperature) { m_temperature = temperature; }
    void setConcentration(double concentration) { m_concentration = concentration; }
    void setVelx(double velx) { m_velx = velx; }
    void setVely(double vely) { m_vely = vely; }
    void setVelz(double velz) { m_velz = velz; }
    void setThickness(double thickness) { m_thickness = thickness; }
    void setMinAngle(double minAngle, double maxAngle)
    {
        m_minAngle = minAngle;
        m_maxAngle = maxAngle;
    }

    qint32 matnum() const { return m_matnum; }
    qint32 imin() const { return m_imin; }
    qint32 imax() const { return m_imax; }

    /// Appends the Intensity element to the BMP element for analysis type `np` (12 is 3D).
    void addToNode(XMLNode *parent, int np) const;

private:
    qint32 m_matnum = 1;
    qint32 m_imin = 0;
    qint32 m_imax = 255;
    double m_angle = 0.0;
    double m_temperature = 0.0;
    double m_concentration = 0.0;
    double m_velx = 0.0;
    double m_vely = 0.0;
    double m_velz = 0.0;
    double m_thickness = 1.0;
    double m_minAngle = 0.0;
    double m_maxAngle = 0.0;
};
