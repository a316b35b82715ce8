// The settings that apply to all cracks of an MPM analysis, and their Cracks element.
#pragma once

class XMLNode;

/// Propagation (main and alternate), propagation length, default crack contact, contact position,
/// J-integral contour and crack-plane movement. One per run; every setter marks it as given.
class MPMCracksInfo
{
public:
    MPMCracksInfo() = default;

    /// Index 0 the main propagation, 1 the alternate; other indices change nothing but the mark.
    void setPropagate(int criterion, int index);
    void setPropagateDirection(int direction, int index);
    void setPropagateTractionMaterial(int mat, int index);
    /// The J settings also switch the J contour on.
    void setJSize(int size);
    void setJTerms(int terms);
    void setUseGrid(int useGrid);
    /// 0 "cm", 1 "avg".
    void setMovePlane(int style);
    /// 1 yes, 0 no.
    void setMovePlanePreventCrossings(int prevent);
    void setContactPosition(double value);
    void setContactPositionCracks(double value);
    void setPropagateLength(double value);
    void setDefaultCrackContactLaw(int mat);
    void setDefaultCrackFriction(double friction);
    void setInterfaceDt(double Dt, double Dnt, double Dnc);

    bool hasInfo() const { return m_hasInfo; }
    /// -10 or less means not set.
    double contactPosition() const { return m_contactPosition; }
    double contactPositionCracks() const { return m_contactPositionCracks; }
    double propagateLength() const { return m_propagateLength; }

    /// Appends the Cracks element to `parent`; nothing when no setter was called.
    void addToNode(XMLNode *parent) const;

private:
    bool m_hasInfo = false;
    /// Criterion of the main [0] and alternate [1] propagation; negative not set.
    int m_propagate[2] = {-1, -1};
    int m_propDirection[2] = {0, 0};
    /// Traction-law material of new crack growth; 0 none.
    int m_propTractionMaterial[2] = {0, 0};
    /// 0 "cm", 1 "avg", -1 not set.
    int m_moveOnlySurfaces = -1;
    /// 1 yes, 0 no, -1 not set.
    int m_preventSurfaceCrossings = -1;
    /// Default crack contact-law material; below 1 not set.
    int m_contactLawNum = -1;
    double m_contactPosition = -1e12;
    /// 0 or less means not set.
    double m_propagateLength = -1.0;
    double m_contactPositionCracks = -1e12;
    /// -1 no J contour, 1 once any J setting is given.
    int m_jType = -1;
    int m_jSize = 2;
    /// -1 not set.
    int m_jTerms = -1;
    int m_jUseGrid = 0;
    /// Default crack friction coefficient; -90 or less not set.
    double m_friction = -100.0;
    bool m_hasInterface = false;
    double m_Dt = 0.0;
    double m_Dnt = 0.0;
    double m_Dnc = 0.0;
};
