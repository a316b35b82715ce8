// The background grid of an MPM analysis, as the grid commands describe it, and its Mesh element.
#pragma once

#include "inputmodel/geometry/Rect3.h"

#include <QString>

class RawXMLData;
class XMLNode;

/// Extent, cells and symmetry planes per axis, the 2D thickness and the optional tartan grid
/// (cells growing by a ratio away from areas of interest, inside a border). One per run.
class MPMGridInfo
{
public:
    /// The start values: no extent, one cell and no symmetry plane per axis, style 0 (geometric)
    /// and no ratio, no thickness, no tartan grid, the mesh written to a file.
    MPMGridInfo() = default;

    /// Stores the extent (already ordered by the caller) and marks the grid as given.
    void setGridArea(const Rect3 &area);
    /// Sets one axis (1 x, 2 y, 3 z; any other changes nothing): `cells`, and the symmetry planes
    /// chosen by the side codes (d0 < 0: s0 at the low end and, when d1 > 0, s1 at the high end;
    /// d0 > 0: s0 at the high end and, when d1 < 0, s1 at the low end; d0 == 0: none), which
    /// replace the axis's earlier planes. A ratio above 0 or a style of 0 or more makes the grid a
    /// tartan grid.
    void setAxis(int axis, qint32 cells, double s0, double s1, int d0, int d1, double ratio, qint32 style);
    /// 2D thickness; written only when above 0.
    void setThickness(double thickness) { m_thickness = thickness; }
    /// Replaces the ready-made Border element text.
    void setBorder(const QString &border) { m_tartanBorder = border; }
    /// Appends a ready-made AreaOfInterest element text.
    void appendAOI(const QString &aoi) { m_tartanAOIs += aoi; }

    /// Appends the Mesh element to `root` for analysis type `np` (above 8 MPM, 12 3D): the Grid
    /// with its axes and tartan texts, the verbatim `gridXML` inside Grid and `meshXML` inside Mesh.
    void addNode(XMLNode *root, int np, const RawXMLData &meshXML, const RawXMLData &gridXML) const;

    bool hasGrid() const { return m_hasGrid; }
    const Rect3 &gridArea() const { return m_gridArea; }
    qint32 nx() const { return m_nx; }
    qint32 ny() const { return m_ny; }
    qint32 nz() const { return m_nz; }
    double xsym() const { return m_xsym; }
    double ysym() const { return m_ysym; }
    double zsym() const { return m_zsym; }
    double xsymmax() const { return m_xsymmax; }
    double ysymmax() const { return m_ysymmax; }
    double zsymmax() const { return m_zsymmax; }
    bool hasXsym() const { return m_hasXsym; }
    bool hasYsym() const { return m_hasYsym; }
    bool hasZsym() const { return m_hasZsym; }
    bool hasXsymmax() const { return m_hasXsymmax; }
    bool hasYsymmax() const { return m_hasYsymmax; }
    bool hasZsymmax() const { return m_hasZsymmax; }
    bool mpmMeshToFile() const { return m_mpmMeshToFile; }
    double thickness() const { return m_thickness; }
    double rx() const { return m_rx; }
    double ry() const { return m_ry; }
    double rz() const { return m_rz; }
    qint32 xstyle() const { return m_xstyle; }
    qint32 ystyle() const { return m_ystyle; }
    qint32 zstyle() const { return m_zstyle; }
    bool isTartan() const { return m_isTartan; }
    /// Null until a border is given.
    const QString &tartanBorder() const { return m_tartanBorder; }
    const QString &tartanAOIs() const { return m_tartanAOIs; }

private:
    bool m_hasGrid = false;
    Rect3 m_gridArea;
    qint32 m_nx = 1;
    qint32 m_ny = 1;
    qint32 m_nz = 1;
    double m_xsym = 0.0;
    double m_ysym = 0.0;
    double m_zsym = 0.0;
    double m_xsymmax = 0.0;
    double m_ysymmax = 0.0;
    double m_zsymmax = 0.0;
    bool m_hasXsym = false;
    bool m_hasYsym = false;
    bool m_hasZsym = false;
    bool m_hasXsymmax = false;
    bool m_hasYsymmax = false;
    bool m_hasZsymmax = false;
    /// No command changes it; while set an MPM Mesh element carries output='file'.
    bool m_mpmMeshToFile = true;
    double m_thickness = -1.0;
    double m_rx = 0.0;
    double m_ry = 0.0;
    double m_rz = 0.0;
    /// 0 geometric, 1 linear, -1 none.
    qint32 m_xstyle = 0;
    qint32 m_ystyle = 0;
    qint32 m_zstyle = 0;
    bool m_isTartan = false;
    QString m_tartanBorder;
    QString m_tartanAOIs;
};
