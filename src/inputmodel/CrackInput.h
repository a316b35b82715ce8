// One explicit crack of an MPM analysis, as the crack commands build it, and its CrackList content.
#pragma once

#include "inputmodel/RawXMLData.h"

#include <QHash>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class XMLElement;

/// A 2D crack is a start point followed by points, lines and arcs; a 3D crack is a set of labelled
/// keypoints with triangular facets between them, or one plane; a crack may also be verbatim XML.
/// Each crack holds the one made before it, so the newest crack holds the whole chain; releasing it
/// releases the chain one crack at a time, without recursion.
class CrackInput
{
public:
    /// A 2D crack at (0, 0) with nothing before it.
    CrackInput();
    /// A 2D crack starting at (x, y) after `previous` (may be null), whose thickness it takes.
    CrackInput(std::shared_ptr<CrackInput> previous, double x, double y);
    /// A crack that is only the given verbatim XML, after `previous` (may be null).
    CrackInput(std::shared_ptr<CrackInput> previous, const RawXMLData &xml);
    ~CrackInput();
    CrackInput(const CrackInput &) = delete;
    CrackInput &operator=(const CrackInput &) = delete;

    /// Makes the crack 3D: the start point with z becomes keypoint 1, named `label`.
    void setThreeDandZ(double z, const QString &label);
    /// A 2D entry: a point (res 0), a line to (x, y) with resolution res (res > 0), or the first
    /// half of an arc (-res: the box's xmin and ymin).
    void addCoordx_y_res(double x, double y, int res);
    /// The second half of an arc: xmax, ymax, start angle, end angle.
    void addCoordx_y_start_end(double a, double b, double c, double d);
    /// Adds a 3D keypoint; false (nothing added) when the crack is not 3D or the label is taken.
    bool addCoordx_y_z_label(double x, double y, double z, const QString &label);
    /// Adds a facet, or with `plane` the crack's one plane, between three keypoints; false (nothing
    /// added) when the crack is not 3D, a label is unknown, a plane is asked for while the crack
    /// has facets, or a facet while it has its plane.
    bool addCrackFacet(const QString &label1, const QString &label2, const QString &label3, double length, bool plane);
    /// The traction law of the latest point, segment, facet or plane.
    void setTractionMaterial(int mat);

    void setBeginMat(int mat) { m_beginMat = mat; }
    void setEndMat(int mat) { m_endMat = mat; }
    void setFixed(bool fixed) { m_fixed = fixed; }
    /// The crack's contact-law material number.
    void setCrackContact(int law) { m_contactLawNum = law; }
    /// The crack's own friction coefficient.
    void setCrackFriction(double friction);
    void setThickness(double thickness) { m_thickness = thickness; }
    void setTractionProp(int mat) { m_tractionProp = mat; }
    /// The crack's own imperfect-interface stiffnesses.
    void setCrackInterfaceDt(double Dt, double Dnt, double Dnc);

    int beginMat() const { return m_beginMat; }
    int endMat() const { return m_endMat; }
    bool fixed() const { return m_fixed; }
    bool customFriction() const { return m_customFriction; }
    double friction() const { return m_friction; }
    double thickness() const { return m_thickness; }
    int tractionProp() const { return m_tractionProp; }
    int contactLawNum() const { return m_contactLawNum; }
    bool customInterface() const { return m_customInterface; }
    bool is3D() const { return m_is3D; }
    bool isXML() const { return m_xmlDefinition.has_value(); }
    /// Number of 2D entries, the start point included.
    int entryCount() const { return int(m_shapes.size()); }
    const std::vector<int> &tractions() const { return m_tractions; }

    /// The crack made before this one; null for the first.
    CrackInput *prevCrk() const { return m_prevCrk.get(); }
    void setPrevCrk(std::shared_ptr<CrackInput> previous) { m_prevCrk = std::move(previous); }
    /// The crack made after this one, set by the writer before writing; null until then.
    CrackInput *nextCrk() const { return m_nextCrk; }
    void setNextCrk(CrackInput *next) { m_nextCrk = next; }

    /// The attributes of the crack's CrackList element.
    void addSettings(XMLElement *element) const;
    /// The children of the crack's CrackList element.
    void addToNode(XMLElement *element) const;

private:
    /// Three keypoint numbers (from 1) and a length (written when above 0).
    struct Facet
    {
        int keypoints[3];
        double length;
    };

    void add2DEntries(XMLElement *element) const;
    void addPlane(XMLElement *element) const;
    void addMesh(XMLElement *element) const;

    std::shared_ptr<CrackInput> m_prevCrk;
    CrackInput *m_nextCrk = nullptr;
    /// Material number at the start and end tips; 0 none, -2 exterior.
    int m_beginMat = 0;
    int m_endMat = 0;
    /// 2D: x, y of the start point, then the values of each entry; 3D: x, y, z per keypoint.
    std::vector<double> m_coords;
    /// 2D: one per entry: 0 a point, N > 0 a line of resolution N, -N an arc of resolution N.
    std::vector<int> m_shapes;
    /// Traction-law material number per 2D entry, or per 3D facet or plane; 0 none.
    std::vector<int> m_tractions;
    bool m_fixed = false;
    bool m_customFriction = false;
    int m_contactLawNum = -1;
    int m_tractionProp = -1;
    double m_friction = 0.0;
    /// 2D crack thickness; -1 none.
    double m_thickness = -1.0;
    bool m_customInterface = false;
    double m_Dt = 0.0;
    double m_Dnt = 0.0;
    double m_Dnc = 0.0;
    std::optional<RawXMLData> m_xmlDefinition;
    bool m_is3D = false;
    /// 3D: keypoint label to keypoint number (from 1).
    QHash<QString, int> m_ptIDs;
    std::vector<Facet> m_facets;
    /// The facets hold the crack's one plane.
    bool m_plane = false;
};
