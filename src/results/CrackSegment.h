// One crack particle of an archive step: its position, the positions of the crack's two
// surfaces there, and the crack-tip and traction values the archive holds for it.
#pragma once

#include "inputmodel/geometry/Point3.h"

#include <QList>
#include <QPointF>
#include <QtGlobal>

class CrackSegment
{
public:
    /// Position and original position (0, 0, 0), element 0, no traction data.
    CrackSegment() = default;
    /// Position and original position `point`, element `inElem`.
    CrackSegment(const Point3 &point, int inElem);

    /// Starts over as an empty segment, for readers that reuse one.
    void init() { *this = CrackSegment(); }
    void initWithPt(const Point3 &point, int inElem) { *this = CrackSegment(point, inElem); }

    void setPt(const Point3 &pt) { m_pt = pt; }
    void setOrigpt(const Point3 &pt) { m_origpt = pt; }
    void setInElem(int n) { m_inElem = n; }
    void setStartFlag(qint16 flag) { m_startFlag = flag; }
    void setTractionMatnum(qint16 n) { m_tractionMatnum = n; }
    void setJintegral(const Point3 &j) { m_jIntegral = j; }
    void setKIandKII(const Point3 &k) { m_sif = k; }
    /// Surface n (1 above the crack, 2 below) gets a position and an element; other n are ignored.
    void setSurface(int n, const Point3 &pos, int inElem)
    {
        if (n == 1 || n == 2) {
            m_surf[n - 1] = pos;
            m_surfInElem[n - 1] = inElem;
        }
    }
    /// The cohesive-zone energies (x mode I, y mode II) and the count read with them.
    void setCZMDeltaG(const Point3 &values, int count)
    {
        m_czmGI = values.x;
        m_czmGII = values.y;
        m_czmHasDisp = count;
    }
    /// Traction history `number` (1-based), the list first growing with zeros to that length.
    void setTractionHistory(double value, int number);

    const Point3 &pt() const { return m_pt; }
    /// Position of surface n (1 or 2); the crack position for any other n.
    const Point3 &pt(int n) const { return n == 1 || n == 2 ? m_surf[n - 1] : m_pt; }
    const Point3 &origpt() const { return m_origpt; }
    int inElem() const { return m_inElem; }
    int surfaceInElem(int n) const { return n == 1 || n == 2 ? m_surfInElem[n - 1] : m_inElem; }
    /// The positions as 2D drawing points, rounded to single precision.
    QPointF ptNS() const { return FloatRoundedPoint(m_pt); }
    QPointF ptNS(int n) const { return FloatRoundedPoint(pt(n)); }
    /// Crack opening displacement: surface 2 less surface 1, in x and y.
    Point3 cod() const { return Vector3FromXY(m_surf[1].x - m_surf[0].x, m_surf[1].y - m_surf[0].y); }
    /// The mean of the two surface positions, in x and y.
    Point3 medianPosition() const
    {
        return Point3FromXY((m_surf[0].x + m_surf[1].x) / 2.0, (m_surf[0].y + m_surf[1].y) / 2.0);
    }
    /// J1 in x, J2 in y.
    const Point3 &Jintegral() const { return m_jIntegral; }
    /// KI in x, KII in y.
    const Point3 &KIandKII() const { return m_sif; }
    qint16 startFlag() const { return m_startFlag; }
    qint16 tractionMatnum() const { return m_tractionMatnum; }
    /// (GI, GII, 1) when the segment has cohesive-zone data; otherwise z is -1 and x, y carry
    /// nothing.
    Point3 CZMDeltaG() const
    {
        return m_czmHasDisp > 0 ? Point3FromXYZ(m_czmGI, m_czmGII, 1.0) : Point3FromXYZ(0.0, 0.0, -1.0);
    }
    /// Traction history `number` (1-based); 0 when there is no such entry.
    double getTractionHistory(int number) const;

private:
    Point3 m_pt;
    Point3 m_origpt;
    Point3 m_surf[2];
    qint32 m_inElem = 0;
    qint32 m_surfInElem[2] = {0, 0};
    Point3 m_jIntegral;
    Point3 m_sif;
    qint16 m_startFlag = 0;
    qint16 m_tractionMatnum = 0;
    qint32 m_czmHasDisp = 0;
    double m_czmGI = 0.0;
    double m_czmGII = 0.0;
    /// Empty until the first value is set.
    QList<double> m_tractionData;
};
